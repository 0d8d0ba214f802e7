// SPDX-License-Identifier: GPL-3.0-or-later
#include "avahibrowse.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QNetworkInterface>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Follows the journals announced through Avahi by asynchronous D-Bus calls and signals. browse()
// makes a browser, whose signals reach browserSignal(); that keeps in `seen` where each name is
// announced and has resolve() ask for its address. resolved() checks the answer, puts the name in
// `shown` and emits found(). A name leaves `shown` with lost(), when its last sighting goes or
// when avahiGone() clears everything. Answers may come after the journal has gone, so each step
// looks at these sets again.
const QString Avahi = u"org.freedesktop.Avahi"_s;
const QString Server = u"org.freedesktop.Avahi.Server"_s;
// Avahi 0.8's own interface, with the browser made before it starts.
const QString Server2 = u"org.freedesktop.Avahi.Server2"_s;
const QString Browser = u"org.freedesktop.Avahi.ServiceBrowser"_s;
// One list serves connecting and disconnecting, so the two stay matched.
const QStringList Signals{u"ItemNew"_s, u"ItemRemove"_s, u"Failure"_s, u"AllForNow"_s};
constexpr int AnyInterface = -1;
constexpr int AnyProtocol = -1;
constexpr int IPv4 = 0;

QDBusMessage serverCall(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Avahi, u"/"_s, interface, method);
    call.setArguments(arguments);
    return call;
}

// The TXT record as Avahi hands it: one byte array for each "key=value".
bool speaksOurForm(const QDBusMessage& reply)
{
    const QList<QByteArray> txt = qdbus_cast<QList<QByteArray>>(reply.arguments().value(9));
    // Whole entries are compared: "v=10" does not pass, while further entries beside "v=1" do no
    // harm.
    return txt.contains("v=1");
}

} // namespace

TAvahiBrowser::TAvahiBrowser(QObject* parent) : QObject(parent), bus(QDBusConnection::systemBus())
{
}

TAvahiBrowser::~TAvahiBrowser() = default;

// Each call that reaches the bus makes another watcher, so this is called once. Connect to off()
// beforehand: it can be emitted before this returns.
void TAvahiBrowser::start()
{
    if (!bus.isConnected()) {
        failed(u"системна шина D-Bus недоступна (%1)"_s.arg(bus.lastError().message().trimmed()));
        return;
    }
    watcher = new QDBusServiceWatcher(Avahi, bus,
                                      QDBusServiceWatcher::WatchForRegistration |
                                          QDBusServiceWatcher::WatchForUnregistration,
                                      this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { browse(); });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { avahiGone(u"Avahi (avahi-daemon) зупинився"_s); });
    // Avahi need not be running yet: an error reply emits off(), and the watcher browses again
    // once the service registers.
    browse();
}

// The browser is made, its signals connected, and only then started, so that no journal is announced
// before this end listens.
void TAvahiBrowser::browse()
{
    // The number types matter, as D-Bus matches them with the method's signature: int goes as a
    // signed number, 0u as an unsigned one.
    const QDBusMessage call =
        serverCall(Server2, u"ServiceBrowserPrepare"_s,
                   {AnyInterface, AnyProtocol, ServiceType.toString(), QString(), 0u});
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError()) {
            failed(u"Avahi (avahi-daemon) не відповідає (%1)"_s.arg(reply.error().message().trimmed()));
            return;
        }
        // Two calls of browse() may overlap; the later reply wins, and the earlier browser is no
        // longer listened to.
        if (!browserPath.isEmpty())
            for (const QString& signal : Signals)
                bus.disconnect(Avahi, browserPath, Browser, signal, this, SLOT(browserSignal(QDBusMessage)));
        browserPath = reply.value().path();
        for (const QString& signal : Signals)
            bus.connect(Avahi, browserPath, Browser, signal, this, SLOT(browserSignal(QDBusMessage)));
        bus.asyncCall(QDBusMessage::createMethodCall(Avahi, browserPath, Browser, u"Start"_s));
        QTimer::singleShot(ListedAtTheLatestMs, this, [this] {
            allForNow = true;
            sayListed();
        });
        if (isOff) {
            isOff = false;
            emit on();
        }
    });
}

void TAvahiBrowser::avahiGone(const QString& why)
{
    // Cleared first, so that signals still on their way from the old browser fail the path check
    // in browserSignal().
    browserPath.clear();
    seen.clear();
    resolving.clear();
    // `shown` is emptied before the first lost(), so a slot that calls back finds no stale names.
    for (const QString& name : std::exchange(shown, {}))
        emit lost(name);
    failed(why);
}

void TAvahiBrowser::browserSignal(const QDBusMessage& message)
{
    if (message.path() != browserPath)
        return; // a browser this program made before Avahi went
    const QVariantList args = message.arguments();
    if (message.member() == u"AllForNow") {
        allForNow = true;
        sayListed();
        return;
    }
    if (message.member() == u"Failure") {
        avahiGone(u"Avahi не може шукати журнали (%1)"_s.arg(args.value(0).toString()));
        // The Avahi service may still be registered after this, so the watcher would not start a
        // new browse; the timer does.
        QTimer::singleShot(ResolveAgainMs, this, [this] { browse(); });
        return;
    }
    if (args.size() < 5)
        return;
    const QString name = args[2].toString();
    const Sighting sighting{args[0].toInt(), args[1].toInt(), args[3].toString(), args[4].toString()};
    // This adds an empty list for a name not seen before; a removal takes it out again below.
    QList<Sighting>& where = seen[name];
    if (message.member() == u"ItemNew") {
        if (!where.contains(sighting))
            where << sighting;
        if (!shown.contains(name))
            resolve(name);
        return;
    }
    where.removeAll(sighting);
    // A journal seen on one interface over IPv4 and IPv6 has two sightings: the first removal
    // leaves one and ends here, the second empties the list and goes on.
    if (!where.isEmpty())
        return;
    seen.remove(name);
    // Lost is said only of a name that was found, not of one that never resolved.
    if (shown.remove(name))
        emit lost(name);
}

// Over IPv4 where the journal is seen on it: a link-local IPv6 address would need its interface too.
void TAvahiBrowser::resolve(const QString& name)
{
    // The retry timer comes here too, perhaps after the journal has gone; then the list is empty
    // and nothing is asked.
    const QList<Sighting> where = seen.value(name);
    if (where.isEmpty() || resolving.contains(name))
        return;
    const auto v4 = std::find_if(where.begin(), where.end(), [](const Sighting& s) { return s.protocol == IPv4; });
    const Sighting& at = v4 != where.end() ? *v4 : where.first();
    resolving << name;
    // The protocol is given twice: the one to ask over and the one the address should be of.
    const QDBusMessage call = serverCall(
        Server, u"ResolveService"_s, {at.interface, at.protocol, name, at.type, at.domain, at.protocol, 0u});
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // Taken out first, so that a retry is not turned away and sayListed() sees the set without
        // it. As sayListed() comes after resolved(), found() is emitted before listed().
        resolving.remove(name);
        resolved(name, call->reply());
        sayListed();
    });
}

void TAvahiBrowser::resolved(const QString& name, const QDBusMessage& reply)
{
    if (!seen.contains(name) || shown.contains(name))
        return;
    const QVariantList args = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || args.size() < 11) {
        QTimer::singleShot(ResolveAgainMs, this, [this, name] { resolve(name); });
        return;
    }
    // Left out of `shown`, so no lost() follows; a new sighting has it resolved again.
    if (!speaksOurForm(reply))
        return;
    QHostAddress address(args[7].toString());
    if (address.isLinkLocal())
        address.setScopeId(QNetworkInterface::interfaceNameFromIndex(args[0].toInt()));
    shown << name;
    emit found({name, address, static_cast<quint16>(args[8].toUInt())});
}
