// SPDX-License-Identifier: GPL-3.0-or-later
#include "avahipublish.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {

const QString Service = u"org.freedesktop.Avahi"_s;
const QString ServerInterface = u"org.freedesktop.Avahi.Server"_s;
const QString GroupInterface = u"org.freedesktop.Avahi.EntryGroup"_s;

// Avahi's entry group states.
enum GroupState { Uncommitted, Registering, Established, Collision, Failure };

} // namespace

TAvahiPublish::TAvahiPublish(QObject* parent) : QObject(parent)
{
    // The TXT record goes as D-Bus "aay", which QtDBus marshals only for a registered type.
    qDBusRegisterMetaType<QList<QByteArray>>();
}

TAvahiPublish::~TAvahiPublish()
{
    // Calls still unanswered have their watchers as children of this object, so those go with it
    // and none of the handlers runs afterwards.
    withdraw();
}

// Sends one call and hands its finished watcher to the member function given, which must read the
// reply before it returns, as the watcher is already due for deletion. With nullptr the reply, an
// error included, is dropped.
void TAvahiPublish::call(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments, void (TAvahiPublish::*then)(QDBusPendingCallWatcher*))
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, then](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (then)
            (this->*then)(w);
    });
}

void TAvahiPublish::publish(const QString& serviceName, quint16 servicePort)
{
    // Kept in members because the service is added only after later replies, and renamed() may
    // change the name in between.
    name = serviceName;
    port = servicePort;
    wanted = true;
    if (!QDBusConnection::systemBus().isConnected())
        return emit failed(u"системна шина D-Bus недоступна"_s);
    // A path means the group exists already and is used again. Reset and AddService are sent one
    // after the other without waiting: D-Bus keeps the order of messages from one sender to one
    // receiver.
    if (!group.path().isEmpty()) {
        call(group.path(), GroupInterface, u"Reset"_s, {}, nullptr);
        return addService();
    }
    call(u"/"_s, ServerInterface, u"EntryGroupNew"_s, {}, &TAvahiPublish::groupMade);
}

void TAvahiPublish::groupMade(QDBusPendingCallWatcher* watcher)
{
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError())
        return emit failed(u"Avahi не відповідає (%1)"_s.arg(reply.error().message()));
    group = reply.value();
    // Connected before the service is added and committed, so that no state of the announcement is
    // missed.
    QDBusConnection::systemBus().connect(Service, group.path(), GroupInterface, u"StateChanged"_s, this,
                                         SLOT(groupStateChanged(int, QString)));
    // withdraw() may have come while the group was being made, when there was no path to free yet;
    // the group is freed now instead.
    if (wanted)
        addService();
    else
        withdraw();
}

void TAvahiPublish::addService()
{
    const QList<QByteArray> txt{"v=1"};
    // Avahi checks the argument types: the flags must go as an unsigned 32-bit number and the port
    // as a 16-bit one, which fromValue keeps.
    call(group.path(), GroupInterface, u"AddService"_s,
         {-1 /* every interface */, -1 /* IPv4 and IPv6 */, 0u, name, QString::fromLatin1(ServiceType), QString(),
          QString(), QVariant::fromValue(port), QVariant::fromValue(txt)},
         &TAvahiPublish::committed);
}

void TAvahiPublish::committed(QDBusPendingCallWatcher* watcher)
{
    const QDBusPendingReply<> reply = *watcher;
    if (reply.isError()) {
        // Another service of this machine by that name: Avahi's next name for it.
        if (reply.error().name() == u"org.freedesktop.Avahi.CollisionError"_s)
            return call(u"/"_s, ServerInterface, u"GetAlternativeServiceName"_s, {name}, &TAvahiPublish::renamed);
        return emit failed(u"Avahi не оголосив журнал (%1)"_s.arg(reply.error().message()));
    }
    // AddService only fills the group; Commit starts the announcement, and its outcome comes
    // through groupStateChanged().
    call(group.path(), GroupInterface, u"Commit"_s, {}, nullptr);
}

void TAvahiPublish::renamed(QDBusPendingCallWatcher* watcher)
{
    const QDBusPendingReply<QString> reply = *watcher;
    if (reply.isError())
        return emit failed(u"Avahi не оголосив журнал (%1)"_s.arg(reply.error().message()));
    // The new name replaces the old, so a further collision asks for the name after it: "Name"
    // becomes "Name #2", then "Name #3".
    name = reply.value();
    // After a collision on the network the group still holds the entry under the old name, so it
    // is emptied first.
    call(group.path(), GroupInterface, u"Reset"_s, {}, nullptr);
    addService();
}

void TAvahiPublish::groupStateChanged(int state, const QString& error)
{
    if (!wanted)
        return;
    switch (state) {
    case Established:
        emit announced(name, port);
        break;
    // This collision is found on the network after Commit; one within this machine shows up
    // earlier, as an error in committed(). Both go on to renamed().
    case Collision:
        call(u"/"_s, ServerInterface, u"GetAlternativeServiceName"_s, {name}, &TAvahiPublish::renamed);
        break;
    case Failure:
        emit failed(u"Avahi не оголосив журнал (%1)"_s.arg(error));
        break;
    default:
        break;
    }
}

void TAvahiPublish::withdraw()
{
    // Cleared before the path is looked at, so that groupMade() sees it even when no group exists
    // yet.
    wanted = false;
    if (group.path().isEmpty())
        return;
    QDBusConnection::systemBus().disconnect(Service, group.path(), GroupInterface, u"StateChanged"_s, this,
                                            SLOT(groupStateChanged(int, QString)));
    // Sent without waiting: the program may be ending.
    QDBusMessage message = QDBusMessage::createMethodCall(Service, group.path(), GroupInterface, u"Free"_s);
    QDBusConnection::systemBus().send(message);
    // With the path empty, a second withdraw(), such as the destructor's, does nothing, and a
    // later publish() asks for a new group.
    group = {};
}
