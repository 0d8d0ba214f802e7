// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own DNS-SD where Windows lacks it (before Windows 10; Wine's dnsapi.dll): the functions are
// looked for when the programs run, so both start all the same and say why the journals are not
// announced or looked for, in the words and through the signals Linux's side uses without Avahi. The
// journal then reads its folder and takes reports by address as ever.

#include "avahibrowse.h"
#include "avahipublish.h"
#include "journalwindow.h"
#include "receptionpanel.h"
#include "reception.h"
#include "report.h"

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Ceiling = 60'000;

// What a reason names: the function Windows lacks, in the teacher's words around it.
const QString Missing = u"ця версія Windows не має DNS-SD (у dnsapi.dll немає DnsService"_s;

} // namespace

class TestDnsSd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const HMODULE dnsapi = LoadLibraryExW(L"dnsapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (dnsapi && GetProcAddress(dnsapi, "DnsServiceRegister") && GetProcAddress(dnsapi, "DnsServiceBrowse"))
            QSKIP("this Windows has DNS-SD: these are for one without it");
    }

    void publishingSaysItFailed()
    {
        TAvahiPublish publisher;
        QSignalSpy failed(&publisher, &TAvahiPublish::failed);
        QSignalSpy announced(&publisher, &TAvahiPublish::announced);
        publisher.publish(u"Журнал 7-А"_s, 8421);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().first().toString().startsWith(Missing), qPrintable(failed.first().first().toString()));
        // Asked again, as when the teacher turns receiving off and on: told again, nothing left behind.
        publisher.withdraw();
        publisher.publish(u"Журнал 7-А"_s, 8421);
        QCOMPARE(failed.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(announced.size(), 0);
    }

    void browsingSaysItIsOff()
    {
        TAvahiBrowser browser;
        QSignalSpy off(&browser, &TAvahiBrowser::off);
        QSignalSpy on(&browser, &TAvahiBrowser::on);
        QSignalSpy found(&browser, &TAvahiBrowser::found);
        browser.start();
        QCOMPARE(off.size(), 1);
        QVERIFY2(off.first().first().toString().startsWith(Missing), qPrintable(off.first().first().toString()));
        QCoreApplication::processEvents();
        QCOMPARE(on.size(), 0);
        QCOMPARE(found.size(), 0);
    }

    // The journal on its class folder, told to receive: its rows are read, the panel says the journal is
    // not announced and why, and a report sent to its address is taken.
    void theJournalStartsAndReadsItsFolder()
    {
        QTemporaryDir classFolder;
        QTemporaryDir receptionFolder;
        Report::write(QDir(classFolder.path()).filePath(u"Шевченко Тарас.rtf"_s),
                      Report::compose({u"Шевченко"_s, u"Тарас"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:03"_s}));
        TReceptionPanel::setFolder(receptionFolder.path());
        TJournalWindow journal({classFolder.path(), false});
        journal.show();
        QTRY_COMPARE_WITH_TIMEOUT(journal.shownRows().rowCount(), 1, Ceiling);
        QCOMPARE(journal.shownRows().index(0, TReportTable::Pupil).data().toString(), u"Шевченко Тарас"_s);

        TReception& reception = journal.reception().reception();
        QSignalSpy listening(&reception, &TReception::listening);
        journal.reception().receiveAction()->trigger();
        QVERIFY(listening.wait(Ceiling));
        QVERIFY(listening.first().first().value<quint16>() != 0);
        QTRY_VERIFY_WITH_TIMEOUT(reception.stateText().contains(u"не оголошено в мережі: "_s + Missing), Ceiling);
    }
};

QTEST_MAIN(TestDnsSd)
#include "tst_dnssd.moc"
