// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#ifndef Q_OS_WIN
#include <QDBusObjectPath>

class QDBusPendingCallWatcher;
#endif

// The journal announced on the classroom network by DNS-SD (_storyquiz._tcp, TXT v=1) through Avahi's
// D-Bus API on the system bus (DBUS_SYSTEM_BUS_ADDRESS where set). Every call is asynchronous: the window
// never waits for Avahi. A name another machine already announces is changed the way Avahi suggests
// ("Name #2"), and announced() tells the name the pupils' machines see. On Windows the same goes through
// Windows' own DNS-SD (avahipublish_windows.cpp), which renames a name taken by itself.
class TAvahiPublish : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* ServiceType = "_storyquiz._tcp";

    explicit TAvahiPublish(QObject* parent = nullptr);
    ~TAvahiPublish() override;

    void publish(const QString& name, quint16 port);
    void withdraw();

signals:
    void announced(const QString& name, quint16 port);
    // Avahi (on Windows, its DNS-SD) is not there or refused: the reports can still be sent here by address.
    void failed(const QString& reason);

private:
#ifdef Q_OS_WIN
    struct Registration;
    void registered(unsigned long status, const QString& announcedName);

    std::shared_ptr<Registration> registration;
#else
    Q_SLOT void groupStateChanged(int state, const QString& error);
    void addService();
    void call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
              void (TAvahiPublish::*then)(QDBusPendingCallWatcher*));
    void groupMade(QDBusPendingCallWatcher* call);
    void committed(QDBusPendingCallWatcher* call);
    void renamed(QDBusPendingCallWatcher* call);

    QDBusObjectPath group;
#endif
    QString name;
    quint16 port = 0;
    bool wanted = false;
};
