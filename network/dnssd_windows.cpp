// SPDX-License-Identifier: GPL-3.0-or-later
#include "dnssd_windows.h"

#include <type_traits>

using namespace Qt::StringLiterals;

TDnsSd TDnsSd::load()
{
    TDnsSd dnsSd;
    // From the system's own folder only, never from beside the program.
    const HMODULE dll = LoadLibraryExW(L"dnsapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dll) {
        dnsSd.missing = u"у Windows немає dnsapi.dll"_s;
        return dnsSd;
    }
    // GetProcAddress's answer as the function it is: through void (*)(), the one cast between function
    // types that says it knows the type. The first function missing is named.
    const auto take = [&](const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
        if (!function && dnsSd.missing.isEmpty())
            dnsSd.missing =
                u"ця версія Windows не має DNS-SD (у dnsapi.dll немає %1)"_s.arg(QLatin1StringView(name));
    };
    // The library stays loaded to the program's end: its threads call back into it.
    take("DnsServiceConstructInstance", dnsSd.constructInstance);
    take("DnsServiceFreeInstance", dnsSd.freeInstance);
    take("DnsServiceRegister", dnsSd.registerService);
    take("DnsServiceDeRegister", dnsSd.deregisterService);
    take("DnsServiceRegisterCancel", dnsSd.registerCancel);
    take("DnsServiceBrowse", dnsSd.browse);
    take("DnsServiceBrowseCancel", dnsSd.browseCancel);
    take("DnsServiceResolve", dnsSd.resolve);
    take("DnsServiceResolveCancel", dnsSd.resolveCancel);
    take("DnsFree", dnsSd.free);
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
