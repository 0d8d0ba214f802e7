// SPDX-License-Identifier: GPL-3.0-or-later
// The journal announced through Windows' own DNS-SD (DnsServiceRegister), found in dnsapi.dll when the
// program runs (dnssd_windows.h). Windows answers on a thread of its own: the answer is handed to the
// publisher's thread, and the registration it answers for is told by its own object, so that an answer
// for one withdrawn meanwhile changes nothing.
#include "avahipublish.h"

#include "dnssd_windows.h"

#include <QHostInfo>

using namespace Qt::StringLiterals;

namespace {

QString notAnnounced(unsigned long status)
{
    return u"Windows не оголосив журнал (%1)"_s.arg(qt_error_string(int(status)));
}

} // namespace

// One announcement, from DnsServiceRegister to DnsServiceDeRegister. What Windows was given lives here
// until its last answer.
struct TAvahiPublish::Registration {
    TDnsSd dnsSd;
    std::shared_ptr<TDnsSdChannel> channel;
    PDNS_SERVICE_INSTANCE instance = nullptr;
    DNS_SERVICE_REGISTER_REQUEST request{};
    DNS_SERVICE_CANCEL cancel{};
    std::mutex mutex; // over the two below, which Windows' thread sets
    bool answered = false;
    bool announced = false;
    bool withdrawn = false;

    ~Registration()
    {
        if (instance)
            dnsSd.freeInstance(instance);
    }

    void deregister(std::shared_ptr<Registration>& self)
    {
        request.pRegisterCompletionCallback = &Registration::deregistered;
        request.pQueryContext = lend(self);
        if (dnsSd.deregisterService(&request, nullptr) != DnsRequestPending)
            takeBack<Registration>(request.pQueryContext);
    }

    static void WINAPI answer(DWORD status, void* context, PDNS_SERVICE_INSTANCE instance)
    {
        std::shared_ptr<Registration> self = takeBack<Registration>(context);
        const QString name = instance && instance->pszInstanceName
                                 ? QString::fromWCharArray(instance->pszInstanceName)
                                 : QString();
        if (instance)
            self->dnsSd.freeInstance(instance);
        {
            const std::lock_guard lock(self->mutex);
            self->answered = true;
            self->announced = status == ERROR_SUCCESS;
            if (self->withdrawn) {
                // Withdrawn while Windows was announcing it: taken back as soon as it is there.
                if (status == ERROR_SUCCESS)
                    self->deregister(self);
                return;
            }
        }
        const Registration* which = self.get();
        self->channel->post<TAvahiPublish>([which, status, name](TAvahiPublish* publisher) {
            if (publisher->registration.get() == which)
                publisher->registered(status, name);
        });
    }

    static void WINAPI deregistered(DWORD, void* context, PDNS_SERVICE_INSTANCE instance)
    {
        const std::shared_ptr<Registration> self = takeBack<Registration>(context);
        if (instance)
            self->dnsSd.freeInstance(instance);
    }
};

TAvahiPublish::TAvahiPublish(QObject* parent) : QObject(parent)
{
}

TAvahiPublish::~TAvahiPublish()
{
    withdraw();
}

void TAvahiPublish::publish(const QString& serviceName, quint16 servicePort)
{
    withdraw();
    name = serviceName;
    port = servicePort;
    wanted = true;
    auto made = std::make_shared<Registration>();
    made->dnsSd = TDnsSd::load();
    if (!made->dnsSd.missing.isEmpty())
        return emit failed(made->dnsSd.missing);
    made->channel = std::make_shared<TDnsSdChannel>(this);

    const std::wstring instance = instanceName(name, QString::fromLatin1(ServiceType)).toStdWString();
    const std::wstring host = (QHostInfo::localHostName() + u".local"_s).toStdWString();
    const wchar_t* keys[] = {L"v"};
    const wchar_t* values[] = {L"1"};
    made->instance = made->dnsSd.constructInstance(instance.c_str(), host.c_str(), nullptr, nullptr, port, 0,
                                                   0, 1, keys, values);
    if (!made->instance)
        return emit failed(notAnnounced(GetLastError()));
    made->request.Version = DNS_QUERY_REQUEST_VERSION1;
    made->request.InterfaceIndex = 0; // every interface
    made->request.pServiceInstance = made->instance;
    made->request.pRegisterCompletionCallback = &Registration::answer;
    made->request.pQueryContext = lend(made);
    const DWORD status = made->dnsSd.registerService(&made->request, &made->cancel);
    if (status != DnsRequestPending) {
        takeBack<Registration>(made->request.pQueryContext);
        return emit failed(notAnnounced(status));
    }
    registration = std::move(made);
}

void TAvahiPublish::registered(unsigned long status, const QString& announcedName)
{
    if (!wanted)
        return;
    if (status != ERROR_SUCCESS) {
        registration.reset();
        return emit failed(notAnnounced(status));
    }
    const QString seen = journalName(announcedName, QString::fromLatin1(ServiceType));
    if (!seen.isEmpty())
        name = seen;
    emit announced(name, port);
}

void TAvahiPublish::withdraw()
{
    wanted = false;
    const std::shared_ptr<Registration> going = std::exchange(registration, {});
    if (!going)
        return;
    going->channel->close();
    std::shared_ptr<Registration> held = going;
    const std::lock_guard lock(going->mutex);
    going->withdrawn = true;
    // Not waited for: the program may be ending. Still being announced, it is cancelled, or taken back
    // once Windows has announced it.
    if (!going->answered)
        going->dnsSd.registerCancel(&going->cancel);
    else if (going->announced)
        going->deregister(held);
}
