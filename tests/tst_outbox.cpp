// SPDX-License-Identifier: GPL-3.0-or-later
// The outbox of reports on the pupil's machine: a report waits there until its class folder has stored
// it, whole and once, whether the folder answers at once, is missing, fails with an I/O error or holds
// every call (a share whose server stopped answering, through FUSE); at the program's next start too,
// and when a try is repeated. A report older than 30 days is dropped.
#include "classfolder.h"
#include "enginesupport.h"
#include "outbox.h"
#include "reportcourier.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Generous: a busy machine, and a FUSE server written in Python.
constexpr int Ceiling = 60'000;
// A retry soon after a try that could not deliver, so that a folder back shows at once.
constexpr TReportCourier::Timing QuickRetry{TReportCourier::UsualTiming.answerMs, 50};

const QString Pupil = u"Коваленко Іван.rtf"_s;

TOutboxLetter letterTo(const QString& folder, const QDateTime& created = QDateTime::currentDateTimeUtc(),
                       bool toJournal = false)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces),
            folder,
            u"Коваленко"_s,
            u"Іван"_s,
            created,
            Report::compose({u"Коваленко"_s, u"Іван"_s, u"4"_s, u"8"_s, u"17.12.26"_s, u"16:05:00"_s}),
            {},
            toJournal};
}

// What the journal's side does with an entry when the journal answers that it has stored the report.
bool takenByTheJournal(const QString& entry)
{
    const std::optional<TOutbox::JournalTry> taken = TOutbox::takeForJournal(entry, QDateTime::currentDateTimeUtc());
    if (!taken)
        return false;
    TOutbox::takenByJournal(entry);
    return true;
}

QString outOfReachText(const QString& folder, const QString& why)
{
    return u"Папка для звітів класу %1 недоступна: %2. Покличте, будь ласка, вчителя."_s.arg(folder, why);
}

// The files a folder holds.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool mounted(const QString& mountPoint)
{
    const QByteArray table = readFile(u"/proc/self/mountinfo"_s);
    return table.contains(' ' + QFile::encodeName(mountPoint) + ' ');
}

// A class folder on a file server seen through FUSE (e2e/slowfs.py): while `held` exists every call on it
// waits, while `failing` exists every call fails with an I/O error. The mount point is never looked at
// here; the files are looked at in `source`, the server's side.
class TShare
{
public:
    explicit TShare(const QString& base)
        : source(base + u"/server"_s), mountPoint(base + u"/share"_s), held(base + u"/held"_s),
          failing(base + u"/failing"_s)
    {
        QDir().mkpath(source);
        QDir().mkpath(mountPoint);
        if (!QFile::exists(u"/dev/fuse"_s) ||
            QProcess::execute(u"/usr/bin/python3"_s, {u"-c"_s, u"import fusepy"_s}) != 0)
            return;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(u"/usr/bin/python3"_s, {QFINDTESTDATA("e2e/slowfs.py"), source, mountPoint, u"--hold"_s,
                                             held, u"--fail"_s, failing});
        const QDeadlineTimer ceiling(Ceiling);
        while (!mounted(mountPoint) && server.state() != QProcess::NotRunning && !ceiling.hasExpired())
            QThread::msleep(20);
    }
    // The server is killed first: that fails every call it holds, so that no thread stays held.
    ~TShare()
    {
        server.kill();
        server.waitForFinished();
        QProcess::execute(u"umount"_s, {u"-l"_s, mountPoint});
    }
    bool up() const { return mounted(mountPoint); }
    void set(const QString& flag, bool on) const
    {
        if (on)
            QFile(flag).open(QIODevice::WriteOnly);
        else
            QFile::remove(flag);
    }

    const QString source;
    const QString mountPoint;
    const QString held;
    const QString failing;

private:
    QProcess server;
};

// A class folder of one of these kinds: "answers", "missing", "I/O error", "stuck"; `back()` makes it
// answer.
class TClassFolder
{
public:
    TClassFolder(const QString& base, const QString& kind) : local(base + u"/7-А"_s)
    {
        if (kind == u"answers")
            QDir().mkpath(local);
        if (kind == u"I/O error" || kind == u"stuck") {
            share = std::make_unique<TShare>(base);
            share->set(kind == u"stuck" ? share->held : share->failing, true);
        }
    }
    bool usable() const { return !share || share->up(); }
    QString path() const { return share ? share->mountPoint : local; }
    // Where its files are looked at.
    QString files() const { return share ? share->source : local; }
    void back() const
    {
        if (!share)
            QDir().mkpath(local);
        else
            for (const QString& flag : {share->held, share->failing})
                share->set(flag, false);
    }

private:
    QString local;
    std::unique_ptr<TShare> share;
};

} // namespace

class TestOutbox : public QObject
{
    Q_OBJECT

private slots:
    void theOutboxIsInTheStateFolder_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("outbox");
#ifdef Q_OS_WIN
        const QString byDefault = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
#else
        const QString byDefault = QDir::homePath() + u"/.local/state"_s;
#endif
        QTest::newRow("XDG_STATE_HOME")
            << QByteArray("/var/lib/pupil/state") << u"/var/lib/pupil/state/storyquiz/outbox"_s;
        QTest::newRow("not set") << QByteArray() << byDefault + u"/storyquiz/outbox"_s;
        QTest::newRow("relative, no base folder") << QByteArray("state") << byDefault + u"/storyquiz/outbox"_s;
    }
    void theOutboxIsInTheStateFolder()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, outbox);
        const QByteArray before = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", stateHome);
        const QString folder = TOutbox::defaultFolder();
        qputenv("XDG_STATE_HOME", before);
        QCOMPARE(folder, outbox);
    }

    // The report is in the class folder once it answers, whole and once, while the program runs; until
    // then it waits in the outbox, and the pupil is told once why.
    void aReportWaitsUntilItsFolderAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why"); // empty: stored at once
        QTest::newRow("answers") << u"answers"_s << QString();
        QTest::newRow("missing") << u"missing"_s << u"її немає"_s;
        QTest::newRow("I/O error") << u"I/O error"_s << u"помилка введення-виведення"_s;
        QTest::newRow("stuck") << u"stuck"_s << u"не відповідає"_s;
    }
    void aReportWaitsUntilItsFolderAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir base;
        const TClassFolder folder(base.path(), kind);
        if (!folder.usable())
            QSKIP("FUSE cannot be mounted here (scripts/setup installs python3-fusepy fuse3)");
        const TOutbox outbox(base.filePath(u"outbox"_s));
        TReportCourier courier(outbox, QuickRetry);
        QSignalSpy told(&courier, &TReportCourier::notDelivered);
        QSignalSpy delivered(&courier, &TReportCourier::delivered);
        const TOutboxLetter letter = letterTo(folder.path());
        courier.send(letter);
        if (!why.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, Ceiling);
            QCOMPARE(told.first().first().toString(), outOfReachText(QDir::toNativeSeparators(folder.path()), why));
            QCOMPARE(delivered.size(), 0);
            const QStringList waiting = outbox.waiting();
            QCOMPARE(waiting.size(), 1);
            QCOMPARE(TOutbox::read(waiting.first())->report, letter.report);
            folder.back();
        }
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
        QCOMPARE(delivered.first(), (QVariantList{letter.id, Pupil}));
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(outbox.folder()).isEmpty(), Ceiling);
        QCOMPARE(filesIn(folder.files()), QStringList{Pupil});
        QCOMPARE(readFile(folder.files() + u'/' + Pupil), letter.report);
        QCOMPARE(told.size(), why.isEmpty() ? 0 : 1);
    }

    // The results window tells the pupil in a modal box, whose event loop runs on while the pass that
    // could not deliver ends and is let go: the courier must not be in that pass's signal meanwhile.
    void aListenerMayWaitInAModalLoop()
    {
        QTemporaryDir base;
        const TOutbox outbox(base.filePath(u"outbox"_s));
        TReportCourier courier(outbox, QuickRetry);
        bool told = false;
        connect(&courier, &TReportCourier::notDelivered, this, [&] {
            told = true;
            QEventLoop box;
            connect(&courier, &TReportCourier::idle, &box, &QEventLoop::quit);
            if (courier.delivering())
                box.exec();
            // What the box's loop let go of is gone before the box closes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        courier.send(letterTo(base.filePath(u"missing"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(told, Ceiling);
        QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
    }

    // A program ended while its report waited leaves it in the outbox; the next start stores it, once,
    // even when the ended program's try, held by the share, goes on as the share answers again.
    void aWaitingReportIsStoredOnceAtTheNextStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("stuck") << u"stuck"_s;
    }
    void aWaitingReportIsStoredOnceAtTheNextStart()
    {
        QFETCH(QString, kind);
        QTemporaryDir base;
        const TClassFolder folder(base.path(), kind);
        if (!folder.usable())
            QSKIP("FUSE cannot be mounted here (scripts/setup installs python3-fusepy fuse3)");
        const TOutbox outbox(base.filePath(u"outbox"_s));
        const TOutboxLetter letter = letterTo(folder.path());
        {
            TReportCourier ended(outbox, QuickRetry);
            QSignalSpy told(&ended, &TReportCourier::notDelivered);
            ended.send(letter);
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, Ceiling);
        }
        folder.back();
        TReportCourier next(outbox, QuickRetry);
        next.deliverWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(outbox.folder()).isEmpty(), Ceiling);
        QTRY_VERIFY_WITH_TIMEOUT(!next.delivering(), Ceiling);
        QCOMPARE(filesIn(folder.files()), QStringList{Pupil});
        QCOMPARE(readFile(folder.files() + u'/' + Pupil), letter.report);
    }

    // A try repeated after one that wrote the report but did not live to clear its entry stores nothing
    // more; a name another report took meanwhile is passed by for a fresh one; an entry another try has
    // is left to it.
    void aRepeatedTryStoresTheReportOnce_data()
    {
        QTest::addColumn<QString>("there"); // in "Коваленко Іван.rtf" before: "nothing", "ours", "another's"
        QTest::addColumn<bool>("sentBefore"); // the entry names that file as its last try's
        QTest::addColumn<bool>("locked");     // another try holds the entry at first
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("ours");

        const QString second = u"Коваленко Іван 2.rtf"_s;
        QTest::newRow("stored by the last try") << u"ours"_s << true << false << QStringList{Pupil} << Pupil;
        QTest::newRow("its name taken meanwhile")
            << u"another's"_s << true << false << QStringList{second, Pupil} << second;
        QTest::newRow("its file removed meanwhile")
            << u"nothing"_s << true << false << QStringList{Pupil} << Pupil;
        QTest::newRow("never tried, the name taken")
            << u"another's"_s << false << false << QStringList{second, Pupil} << second;
        QTest::newRow("held by another try") << u"nothing"_s << false << true << QStringList{Pupil} << Pupil;
    }
    void aRepeatedTryStoresTheReportOnce()
    {
        QFETCH(QString, there);
        QFETCH(bool, sentBefore);
        QFETCH(bool, locked);
        QFETCH(QStringList, files);
        QFETCH(QString, ours);
        QTemporaryDir base;
        const QString folder = base.filePath(u"7-А"_s);
        QVERIFY(QDir().mkpath(folder));
        const TOutbox outbox(base.filePath(u"outbox"_s));
        TOutboxLetter letter = letterTo(folder);
        if (sentBefore)
            letter.sentAs = Pupil;
        outbox.put(letter);
        const QByteArray another =
            Report::compose({u"Коваленко"_s, u"Іван"_s, u"11"_s, u"1"_s, u"16.12.26"_s, u"10:00:00"_s});
        if (there != u"nothing")
            Report::write(QDir(folder).filePath(Pupil), there == u"ours" ? letter.report : another);
        QLockFile otherTry(outbox.entryFor(letter) + u".lock"_s);
        if (locked)
            QVERIFY(otherTry.tryLock(0));

        TReportCourier courier(outbox, QuickRetry);
        QSignalSpy delivered(&courier, &TReportCourier::delivered);
        courier.deliverWaiting();
        if (locked) {
            QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
            QCOMPARE(filesIn(folder), QStringList());
            QCOMPARE(outbox.waiting().size(), 1);
            otherTry.unlock();
        }
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
        QCOMPARE(delivered.first(), (QVariantList{letter.id, ours}));
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(outbox.folder()).isEmpty(), Ceiling);
        QCOMPARE(filesIn(folder), files);
        QCOMPARE(readFile(QDir(folder).filePath(ours)), letter.report);
        if (ours != Pupil)
            QCOMPARE(readFile(QDir(folder).filePath(Pupil)), another);
    }

    // A report waits 30 days at most; one older is dropped, also when its class folder answers or a
    // journal is found, whichever looks at it first.
    void anOldReportIsDropped_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("to"); // "class folder", "journal", "both"
        QTest::addColumn<bool>("stored");
        for (const QString& to : {u"class folder"_s, u"journal"_s, u"both"_s}) {
            QTest::addRow("29 days, %s", qPrintable(to)) << 29 << to << true;
            QTest::addRow("31 days, %s", qPrintable(to)) << 31 << to << false;
        }
    }
    void anOldReportIsDropped()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, to);
        QFETCH(bool, stored);
        QTemporaryDir base;
        const QString folder = base.filePath(u"7-А"_s);
        QVERIFY(QDir().mkpath(folder));
        const TOutbox outbox(base.filePath(u"outbox"_s));
        const TOutboxLetter letter = letterTo(to == u"journal" ? QString() : folder,
                                              QDateTime::currentDateTimeUtc().addDays(-daysAgo), to != u"class folder");
        outbox.put(letter);
        if (to != u"class folder")
            QCOMPARE(takenByTheJournal(outbox.entryFor(letter)), stored);
        TReportCourier courier(outbox, QuickRetry);
        courier.deliverWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
        QCOMPARE(filesIn(outbox.folder()), QStringList());
        QCOMPARE(filesIn(folder), stored && to != u"journal" ? QStringList{Pupil} : QStringList());
    }

    // A report for the class folder and the journal waits for each on its own: either may take it
    // first, also while the other's try is held (a class folder on a share that holds every call); it
    // leaves the outbox when both have it, and neither gets it twice.
    void aReportForBothIsTickedOffOneByOne_data()
    {
        QTest::addColumn<bool>("journalFirst");
        QTest::addColumn<bool>("folderHeld"); // the class folder's try holds the entry meanwhile
        QTest::newRow("the class folder first") << false << false;
        QTest::newRow("the journal first") << true << false;
        QTest::newRow("the journal while the class folder's try is held") << true << true;
    }
    void aReportForBothIsTickedOffOneByOne()
    {
        QFETCH(bool, journalFirst);
        QFETCH(bool, folderHeld);
        QTemporaryDir base;
        const QString folder = base.filePath(u"7-А"_s);
        QVERIFY(QDir().mkpath(folder));
        const TOutbox outbox(base.filePath(u"outbox"_s));
        const TOutboxLetter letter = letterTo(folder, QDateTime::currentDateTimeUtc(), true);
        const QString entry = outbox.entryFor(letter);
        TReportCourier courier(outbox, QuickRetry);
        QSignalSpy kept(&courier, &TReportCourier::kept);
        QSignalSpy delivered(&courier, &TReportCourier::delivered);
        QLockFile folderTry(entry + u".lock"_s);
        if (journalFirst) {
            outbox.put(letter);
            if (folderHeld)
                QVERIFY(folderTry.tryLock(0));
            {
                // One try of the journal at a time, as of the class folder.
                const auto first = TOutbox::takeForJournal(entry, QDateTime::currentDateTimeUtc());
                QVERIFY(first);
                QCOMPARE(first->letter.report, letter.report);
                QVERIFY(!TOutbox::takeForJournal(entry, QDateTime::currentDateTimeUtc()));
            }
            QVERIFY(takenByTheJournal(entry));
            const std::optional<TOutboxLetter> waiting = TOutbox::read(entry);
            QVERIFY(waiting);
            QCOMPARE(waiting->classFolder, folder);
            QVERIFY(!waiting->toJournal);
            QVERIFY(!takenByTheJournal(entry)); // never sent it again
            folderTry.unlock();
            courier.deliverWaiting();
        } else {
            courier.send(letter);
            QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
            QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
            QCOMPARE(kept.size(), 1);
            QCOMPARE(kept.first().first().toString(), entry);
            const std::optional<TOutboxLetter> waiting = TOutbox::read(entry);
            QVERIFY(waiting);
            QVERIFY(waiting->classFolder.isEmpty());
            QVERIFY(waiting->toJournal);
            // Another pass does not store it again.
            courier.deliverWaiting();
            QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
            QVERIFY(takenByTheJournal(entry));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
        QCOMPARE(filesIn(outbox.folder()), QStringList());
        QCOMPARE(filesIn(folder), QStringList{Pupil});
        QCOMPARE(readFile(QDir(folder).filePath(Pupil)), letter.report);
        QCOMPARE(delivered.size(), 1);
    }

    // An entry is read as it was written, also one of the first form, from before the journal: that one
    // waits for its class folder and goes into it. A form to come, or an entry that waits for nothing,
    // is not read.
    void entriesOfEachFormAreRead_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("toFolder");
        QTest::addColumn<bool>("toJournal");
        const QByteArray common = R"("id":"5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34","surname":"Коваленко",)"
                                  R"("givenName":"Іван","created":"CREATED","sentAs":"")";
        QTest::newRow("first form") << R"({"storyquiz-outbox":1,"to":"FOLDER",)" + common + '}' << true << true
                                    << false;
        QTest::newRow("class folder") << R"({"storyquiz-outbox":2,"to":"FOLDER","journal":false,)" + common + '}'
                                      << true << true << false;
        QTest::newRow("journal") << R"({"storyquiz-outbox":2,"to":"","journal":true,)" + common + '}' << true
                                 << false << true;
        QTest::newRow("both") << R"({"storyquiz-outbox":2,"to":"FOLDER","journal":true,)" + common + '}' << true
                              << true << true;
        QTest::newRow("nothing") << R"({"storyquiz-outbox":2,"to":"","journal":false,)" + common + '}' << false
                                 << false << false;
        QTest::newRow("a form to come") << R"({"storyquiz-outbox":3,"to":"FOLDER","journal":true,)" + common + '}'
                                        << false << false << false;
    }
    void entriesOfEachFormAreRead()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, readable);
        QFETCH(bool, toFolder);
        QFETCH(bool, toJournal);
        QTemporaryDir base;
        const QString folder = base.filePath(u"7-А"_s);
        QVERIFY(QDir().mkpath(folder));
        const TOutbox outbox(base.filePath(u"outbox"_s));
        QVERIFY(QDir().mkpath(outbox.folder()));
        const QByteArray report =
            Report::compose({u"Коваленко"_s, u"Іван"_s, u"4"_s, u"8"_s, u"17.12.26"_s, u"16:05:00"_s});
        header.replace("FOLDER", folder.toUtf8());
        header.replace("CREATED", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8());
        const QString entry = outbox.folder() + u"/20261217-160500000-5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34.report"_s;
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header + '\n' + report);
        file.close();

        const std::optional<TOutboxLetter> letter = TOutbox::read(entry);
        QCOMPARE(bool(letter), readable);
        if (!letter)
            return;
        QCOMPARE(letter->id, u"5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34"_s);
        QCOMPARE(letter->classFolder, toFolder ? folder : QString());
        QCOMPARE(letter->toJournal, toJournal);
        QCOMPARE(letter->surname, u"Коваленко"_s);
        QCOMPARE(letter->report, report);
        TReportCourier courier(outbox, QuickRetry);
        courier.deliverWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(!courier.delivering(), Ceiling);
        QCOMPARE(filesIn(folder), toFolder ? QStringList{Pupil} : QStringList());
        QCOMPARE(QFile::exists(entry), toJournal);
    }
};

QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
