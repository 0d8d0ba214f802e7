// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <utility>

#include <winsock2.h>
#include <windows.h>
#include <windns.h>

// Windows' own DNS-SD (Windows 10 and later), taken from dnsapi.dll when the program runs rather than
// linked: an older Windows, or Wine, lacks it, and the programs start all the same and say so.
struct TDnsSd {
    decltype(&DnsServiceConstructInstance) constructInstance = nullptr;
    decltype(&DnsServiceFreeInstance) freeInstance = nullptr;
    decltype(&DnsServiceRegister) registerService = nullptr;
    decltype(&DnsServiceDeRegister) deregisterService = nullptr;
    decltype(&DnsServiceRegisterCancel) registerCancel = nullptr;
    decltype(&DnsServiceBrowse) browse = nullptr;
    decltype(&DnsServiceBrowseCancel) browseCancel = nullptr;
    decltype(&DnsServiceResolve) resolve = nullptr;
    decltype(&DnsServiceResolveCancel) resolveCancel = nullptr;
    decltype(&DnsFree) free = nullptr;
    // Why DNS-SD cannot be used here, in the teacher's words; empty when every function was found.
    QString missing;

    static TDnsSd load();
};

// What the calls' answers say when they are on their way: the answer comes later, on a thread of Windows'.
constexpr DWORD DnsRequestPending = 9506; // DNS_REQUEST_PENDING, which mingw-w64's headers lack

// The names Windows speaks in: "Name._storyquiz._tcp.local".
QString instanceName(const QString& name, const QString& serviceType);
// The journal's own name out of an instance's, empty when it is not of that service.
QString journalName(const QString& instance, const QString& serviceType);

// Where Windows' callbacks, on threads of its own, meet an object: each is handed, queued, to the
// object's own thread while the object lives, and dropped once it has gone. Nothing of the object is
// touched on Windows' thread.
class TDnsSdChannel
{
public:
    explicit TDnsSdChannel(QObject* target) : target(target) {}

    // `function` is called with the object, as a T.
    template <typename T, typename Function>
    void post(Function&& function)
    {
        const std::lock_guard lock(mutex);
        if (target)
            QMetaObject::invokeMethod(
                target, [object = target, function = std::forward<Function>(function)]() mutable {
                    function(static_cast<T*>(object));
                },
                Qt::QueuedConnection);
    }
    // Called by the object as it goes, before any of it is gone.
    void close()
    {
        const std::lock_guard lock(mutex);
        target = nullptr;
    }

private:
    std::mutex mutex;
    QObject* target;
};

// The context a call hands Windows: held by Windows from the moment the call is on its way until its
// last answer, which takes it back.
template <typename T>
void* lend(std::shared_ptr<T>& held)
{
    return std::make_unique<std::shared_ptr<T>>(held).release();
}
template <typename T>
std::shared_ptr<T> takeBack(void* context)
{
    return std::move(*std::unique_ptr<std::shared_ptr<T>>(static_cast<std::shared_ptr<T>*>(context)));
}
template <typename T>
T& borrow(void* context)
{
    return **static_cast<std::shared_ptr<T>*>(context);
}
