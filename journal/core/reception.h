// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "avahipublish.h"
#include "lessonnow.h"
#include "receiving.h"

#include <QHash>
#include <QObject>
#include <QTimer>

// The journal receiving the pupils' reports over the classroom network, without a window: the receiver
// on its own thread (TReceiving) writing into the reception folder, the announcement by DNS-SD
// (TAvahiPublish), the lesson as the machines tell it (TLessonNow), and who sent which report. The
// window shows the reception folder as its folder while this is on.
//
// Tells stderr one line when it is announced and when it stops, for whoever runs the classroom.
class TReception : public QObject
{
    Q_OBJECT

public:
    explicit TReception(QObject* parent = nullptr);
    ~TReception() override;

    // A folder "Звіти з мережі" in the user's documents; the machine's host name.
    static QString defaultFolder();
    static QString defaultName();

    void start(const QString& folder, const QString& name, const QHostAddress& address = QHostAddress::Any,
               quint16 port = TReceiver::DefaultPort);
    void stop();
    // Announced anew under this name while receiving.
    void rename(const QString& name);

    bool isOn() const { return on; }
    const QString& folder() const { return receptionFolder; }
    const QString& name() const { return journalName; }
    quint16 port() const { return listeningPort; }

    const QHash<QString, TSender>& senders() const { return sent; }
    TLessonNow& lesson() const { return *lessonRows; }
    // "Приймаю звіти з мережі: сьогодні звітували 14 комп’ютерів", and what went wrong.
    QString stateText() const;

signals:
    void listening(quint16 port); // 0: not receiving after all (stateText says why)
    void sendersChanged();
    void stateChanged();

private:
    void take(const QList<TReceived>& received);

    TReceiving receiving;
    TAvahiPublish avahi;
    TLessonNow* lessonRows;
    QTimer ticking;
    bool on = false;
    QString receptionFolder;
    QString journalName;
    QString announcedName;
    quint16 listeningPort = 0;
    QList<TReceived> received;
    QHash<QString, TSender> sent;
    QString problem;   // the folder, or Avahi
    QString floodNote; // the last machine refused for flooding
};
