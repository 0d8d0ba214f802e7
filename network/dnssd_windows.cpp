// SPDX-License-Identifier: GPL-3.0-or-later
#include "dnssd_windows.h"

using namespace Qt::StringLiterals;

namespace {

// GetProcAddress's answer as the function it is: through void (*)(), the one cast between function
// types that says it knows the type.
template <typename Function>
bool take(HMODULE dll, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
    return function != nullptr;
}

} // namespace

TDnsSd TDnsSd::load()
{
    TDnsSd dnsSd;
    // From the system's own folder only, never from beside the program.
    const HMODULE dll = LoadLibraryExW(L"dnsapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dll) {
        dnsSd.missing = u"у Windows немає dnsapi.dll"_s;
        return dnsSd;
    }
    // The library stays loaded to the program's end: its threads call back into it.
    const std::pair<const char*, bool> found[] = {
        {"DnsServiceConstructInstance", take(dll, "DnsServiceConstructInstance", dnsSd.constructInstance)},
        {"DnsServiceFreeInstance", take(dll, "DnsServiceFreeInstance", dnsSd.freeInstance)},
        {"DnsServiceRegister", take(dll, "DnsServiceRegister", dnsSd.registerService)},
        {"DnsServiceDeRegister", take(dll, "DnsServiceDeRegister", dnsSd.deregisterService)},
        {"DnsServiceRegisterCancel", take(dll, "DnsServiceRegisterCancel", dnsSd.registerCancel)},
        {"DnsServiceBrowse", take(dll, "DnsServiceBrowse", dnsSd.browse)},
        {"DnsServiceBrowseCancel", take(dll, "DnsServiceBrowseCancel", dnsSd.browseCancel)},
        {"DnsServiceResolve", take(dll, "DnsServiceResolve", dnsSd.resolve)},
        {"DnsServiceResolveCancel", take(dll, "DnsServiceResolveCancel", dnsSd.resolveCancel)},
        {"DnsFree", take(dll, "DnsFree", dnsSd.free)},
    };
    for (const auto& [name, there] : found)
        if (!there) {
            dnsSd.missing =
                u"ця версія Windows не має DNS-SD (у dnsapi.dll немає %1)"_s.arg(QLatin1StringView(name));
            break;
        }
    return dnsSd;
}

QString instanceName(const QString& name, const QString& serviceType)
{
    return name + u'.' + serviceType + u".local"_s;
}

QString journalName(const QString& instance, const QString& serviceType)
{
    const QString suffix = u'.' + serviceType + u'.';
    const qsizetype at = instance.indexOf(suffix, 0, Qt::CaseInsensitive);
    return at > 0 ? instance.first(at) : QString();
}
