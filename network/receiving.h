// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receiver.h"

#include <QHostAddress>
#include <QObject>

class QThread;

// The receiver on a thread of its own, with its own event loop: requests are read and reports written
// there, and this object's signals reach the window (or a test) queued, on its own thread.
class TReceiving : public QObject
{
    Q_OBJECT

public:
    explicit TReceiving(QObject* parent = nullptr);
    ~TReceiving() override;

    // Starts receiving into the folder; listening() tells the port. Stops what ran before.
    void start(const QString& folder, TReceiver::Limits limits = {},
               const QHostAddress& address = QHostAddress::Any, quint16 port = TReceiver::DefaultPort);
    // Stops listening, once the request being answered is.
    void stop();
    bool isRunning() const { return thread != nullptr; }

signals:
    void listening(quint16 port); // 0: no port could be had, or the folder could not be made
    void indexRead(const QList<TReceived>& received);
    void reportStored(const QString& fileName, const QList<TReceived>& received);
    void stateReceived(const Message::TMessage& state, const QString& address);
    void flooded(const QString& machine);
    void storeFailed(const QString& reason);

private:
    QThread* thread = nullptr;
};
