// SPDX-License-Identifier: GPL-3.0-or-later
// The journals found through Windows' own DNS-SD (DnsServiceBrowse, DnsServiceResolve), found in
// dnsapi.dll when the program runs (dnssd_windows.h). Windows answers on threads of its own: each answer
// is copied there and handed, queued, to the browser's thread.
#include "avahibrowse.h"

#include "dnssd_windows.h"

#include <QNetworkInterface>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Windows tells no "all for now": the journals that answer the first query do so within this.
constexpr int AllForNowMs = 2'000;

const QString Type = TAvahiBrowser::ServiceType.toString();

QString failure(DWORD status)
{
    return u"Windows не може шукати журнали (%1)"_s.arg(qt_error_string(int(status)).trimmed());
}

} // namespace

// One browse, from DnsServiceBrowse to its cancelling; Windows holds it until its last answer.
struct TAvahiBrowser::Browse {
    TDnsSd dnsSd;
    std::shared_ptr<TDnsSdChannel> channel;
    std::wstring query;
    DNS_SERVICE_CANCEL cancel{};

    // Each answer is a list of PTR records, one for each journal seen; a record that lives no longer
    // (a time to live of 0) says the journal has gone.
    static void WINAPI answer(DWORD status, void* context, PDNS_RECORD records)
    {
        if (status == ERROR_CANCELLED) {
            takeBack<Browse>(context);
            return;
        }
        // After a failure the browse is left to Windows, and a new one made: this one may still be
        // answered, or cancelled, so it stays Windows' own.
        Browse& browse = borrow<Browse>(context);
        QList<std::pair<QString, bool>> seen;
        for (PDNS_RECORD record = records; record; record = record->pNext)
            if (record->wType == DNS_TYPE_PTR && record->Data.PTR.pNameHost)
                seen.append({QString::fromWCharArray(record->Data.PTR.pNameHost), record->dwTtl == 0});
        if (records)
            browse.dnsSd.free(records, DnsFreeRecordList);
        browse.channel->post<TAvahiBrowser>([status, seen](TAvahiBrowser* browser) {
            if (status != ERROR_SUCCESS) {
                // As when Avahi fails: every journal is lost until a new browse finds it again.
                browser->seen.clear();
                browser->resolving.clear();
                for (const QString& name : std::exchange(browser->shown, {}))
                    emit browser->lost(name);
                browser->failed(failure(status));
                QTimer::singleShot(ResolveAgainMs, browser, &TAvahiBrowser::start);
                return;
            }
            for (const auto& [instance, gone] : seen) {
                const QString name = journalName(instance, Type);
                if (!name.isEmpty())
                    browser->seenOnWindows(name, gone);
            }
        });
    }
};

namespace {

// One resolution, answered once.
struct Resolution {
    TDnsSd dnsSd;
    std::shared_ptr<TDnsSdChannel> channel;
    QString name;
    std::wstring query;
    DNS_SERVICE_CANCEL cancel{};
};

bool speaksOurForm(const DNS_SERVICE_INSTANCE& instance)
{
    for (DWORD i = 0; i < instance.dwPropertyCount; ++i)
        if (instance.keys[i] && instance.values[i] && QString::fromWCharArray(instance.keys[i]) == u"v" &&
            QString::fromWCharArray(instance.values[i]) == u"1")
            return true;
    return false;
}

// Over IPv4 where the journal has it: a link-local IPv6 address needs its interface too.
QHostAddress addressOf(const DNS_SERVICE_INSTANCE& instance)
{
    if (instance.ip4Address)
        return QHostAddress(qFromBigEndian<quint32>(*instance.ip4Address));
    if (!instance.ip6Address)
        return {};
    QHostAddress address(reinterpret_cast<const quint8*>(instance.ip6Address->IP6Byte));
    if (address.isLinkLocal())
        address.setScopeId(QNetworkInterface::interfaceNameFromIndex(int(instance.dwInterfaceIndex)));
    return address;
}

} // namespace

TAvahiBrowser::TAvahiBrowser(QObject* parent) : QObject(parent)
{
}

TAvahiBrowser::~TAvahiBrowser()
{
    if (!browsing)
        return;
    browsing->channel->close();
    browsing->dnsSd.browseCancel(&browsing->cancel);
}

void TAvahiBrowser::start()
{
    auto made = std::make_shared<Browse>();
    made->dnsSd = TDnsSd::load();
    if (!made->dnsSd.missing.isEmpty())
        return failed(made->dnsSd.missing);
    made->channel = std::make_shared<TDnsSdChannel>(this);
    made->query = (Type + u".local"_s).toStdWString();
    DNS_SERVICE_BROWSE_REQUEST request{};
    request.Version = DNS_QUERY_REQUEST_VERSION1;
    request.InterfaceIndex = 0; // every interface
    request.QueryName = made->query.c_str();
    request.pBrowseCallback = &Browse::answer;
    request.pQueryContext = lend(made);
    const DWORD status = made->dnsSd.browse(&request, &made->cancel);
    if (status != DnsRequestPending) {
        takeBack<Browse>(request.pQueryContext);
        failed(failure(status));
        QTimer::singleShot(ResolveAgainMs, this, &TAvahiBrowser::start);
        return;
    }
    if (browsing) {
        browsing->channel->close();
        browsing->dnsSd.browseCancel(&browsing->cancel);
    }
    browsing = std::move(made);
    if (std::exchange(isOff, false))
        emit on();
    QTimer::singleShot(AllForNowMs, this, [this] {
        allForNow = true;
        sayListed();
    });
    QTimer::singleShot(ListedAtTheLatestMs, this, [this] {
        if (!std::exchange(saidListed, true))
            emit listed();
    });
}

void TAvahiBrowser::seenOnWindows(const QString& name, bool gone)
{
    if (!gone) {
        seen << name;
        if (!shown.contains(name))
            resolve(name);
        return;
    }
    seen.remove(name);
    if (shown.remove(name))
        emit lost(name);
}

void TAvahiBrowser::resolve(const QString& name)
{
    if (!browsing || !seen.contains(name) || resolving.contains(name))
        return;
    auto made = std::make_shared<Resolution>();
    made->dnsSd = browsing->dnsSd;
    made->channel = browsing->channel;
    made->name = name;
    made->query = instanceName(name, Type).toStdWString();
    DNS_SERVICE_RESOLVE_REQUEST request{};
    request.Version = DNS_QUERY_REQUEST_VERSION1;
    request.InterfaceIndex = 0;
    request.QueryName = made->query.data();
    request.pQueryContext = lend(made);
    request.pResolveCompletionCallback = [](DWORD status, void* context, PDNS_SERVICE_INSTANCE instance) {
        const std::shared_ptr<Resolution> resolution = takeBack<Resolution>(context);
        TJournal journal{resolution->name, {}, 0};
        bool ours = false;
        if (status == ERROR_SUCCESS && instance) {
            journal.address = addressOf(*instance);
            journal.port = instance->wPort;
            ours = speaksOurForm(*instance);
        }
        if (instance)
            resolution->dnsSd.freeInstance(instance);
        resolution->channel->post<TAvahiBrowser>([journal, ours](TAvahiBrowser* browser) {
            browser->resolvedOnWindows(journal.name, journal, ours);
        });
    };
    if (made->dnsSd.resolve(&request, &made->cancel) != DnsRequestPending) {
        takeBack<Resolution>(request.pQueryContext);
        QTimer::singleShot(ResolveAgainMs, this, [this, name] { resolve(name); });
        return;
    }
    resolving << name;
}

void TAvahiBrowser::resolvedOnWindows(const QString& name, const TJournal& journal, bool ours)
{
    resolving.remove(name);
    if (seen.contains(name) && !shown.contains(name)) {
        if (journal.address.isNull() || journal.port == 0)
            QTimer::singleShot(ResolveAgainMs, this, [this, name] { resolve(name); });
        else if (ours) {
            shown << name;
            emit found(journal);
        }
    }
    sayListed();
}
