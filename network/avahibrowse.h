// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>
#include <utility>
#ifndef Q_OS_WIN
#include <QDBusConnection>

class QDBusMessage;
class QDBusServiceWatcher;
#endif

// A teacher's journal on the network: its name, chosen by the teacher, and where it takes messages.
struct TJournal {
    QString name;
    QHostAddress address;
    quint16 port = 0;
};

// Finds the journals on the local network (DNS-SD service _storyquiz._tcp) for as long as it lives,
// through Avahi's D-Bus API on the system bus ($DBUS_SYSTEM_BUS_ADDRESS when set). Every call is
// asynchronous: the thread it lives on never waits for Avahi. Avahi started, stopped or started again
// while the program runs is followed: a stop loses every journal, a start looks for them anew.
//
// One journal is announced once for each network interface and protocol it is seen on; it is found
// when it is first seen and resolved to an address (IPv4 where it has one), and lost when the last of
// its announcements goes. A journal that does not speak this program's form (TXT record v=1) is passed
// over.
//
// On Windows the same goes through Windows' own DNS-SD (avahibrowse_windows.cpp), which sees a journal
// once, whatever the interfaces it is announced on, and tells no "all for now": listed() follows the
// first answers.
class TAvahiBrowser : public QObject
{
    Q_OBJECT

public:
    explicit TAvahiBrowser(QObject* parent = nullptr);
    ~TAvahiBrowser() override;

    void start();

    static constexpr QStringView ServiceType = u"_storyquiz._tcp";

signals:
    void found(const TJournal& journal);
    void lost(const QString& name);
    // The journals announced when the browser started have all been found (Avahi's "all for now", and
    // each resolved): until then one journal found may be the first of several.
    void listed();
    // Why no journal can be found now; said again only after Avahi has been back.
    void off(const QString& why);
    // Avahi answers again after it was off.
    void on();

#ifdef Q_OS_WIN
private:
    struct Browse;
    void seenOnWindows(const QString& name, bool gone);
    void resolvedOnWindows(const QString& name, const TJournal& journal, bool ours);

    std::shared_ptr<Browse> browsing;
    QSet<QString> seen; // announced, by the journal's name
#else
private slots:
    // QtDBus delivers a bus's signals only to slots named by their signature.
    void browserSignal(const QDBusMessage& message);

private:
    struct Sighting {
        int interface;
        int protocol;
        QString type;
        QString domain;
        bool operator==(const Sighting&) const = default;
    };
    void browse();
    void avahiGone(const QString& why);
    void resolved(const QString& name, const QDBusMessage& reply);

    QDBusConnection bus;
    QDBusServiceWatcher* watcher = nullptr;
    QString browserPath;
    QHash<QString, QList<Sighting>> seen; // by the journal's name
#endif
    // A resolution that failed is tried again after this, and so is a browser that failed (Avahi gives
    // up a resolution itself after a few seconds).
    static constexpr int ResolveAgainMs = 10'000;
    // A journal that has not resolved by "all for now" (Avahi says it a second or so after it started
    // looking) is not waited for longer than this.
    static constexpr int ListedAtTheLatestMs = 8'000;

    void resolve(const QString& name);
    // Said once, until the browser is on again.
    void failed(const QString& why)
    {
        if (!std::exchange(isOff, true))
            emit off(why);
    }
    void sayListed()
    {
        if (allForNow && resolving.isEmpty() && !std::exchange(saidListed, true))
            emit listed();
    }

    QSet<QString> resolving;
    QSet<QString> shown; // found, not lost since
    bool isOff = false;
    bool allForNow = false;
    bool saidListed = false;
};
