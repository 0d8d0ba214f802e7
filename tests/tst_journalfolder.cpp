// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's folder without a window: reports added, renamed, removed, changed in place and the
// folder itself taken away and brought back, found by watching the file system, by listing the folder
// (as on a network share) and by the slower look at every file; and how the status tells of it.
#include "enginesupport.h"
#include "folderlisting.h"
#include "journalfolder.h"
#include "reporttable.h"
#include "slowshare.h"
#include "unreadfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QPromise>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <climits>
#include <cstdio>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every wait is for a condition; this is only the ceiling, for a busy machine.
constexpr int Ceiling = 60'000;

void writeReport(const QString& path, const QString& surname, const QString& givenName, int correct)
{
    Report::write(path, Report::compose({surname, givenName, QString::number(correct),
                                         QString::number(12 - correct), u"15.12.26"_s, u"09:05:00"_s}));
}

// Writes over the file where it stands (no new file renamed over it), keeping its size.
void writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "pupil|correct|file" of every report, sorted.
QStringList rowsOf(const TJournalFolder& folder)
{
    QStringList rows;
    const TReportTable& table = folder.reports();
    for (int row = 0; row < table.rowCount(); ++row)
        rows << table.index(row, TReportTable::Pupil).data().toString() + u'|' +
                    table.index(row, TReportTable::Correct).data().toString() + u'|' +
                    table.index(row, TReportTable::File).data().toString();
    rows.sort();
    return rows;
}

bool allEnabled(const QAbstractItemModel& model, bool enabled)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).flags().testFlag(Qt::ItemIsEnabled) != enabled)
            return false;
    return true;
}

// The user and group id of nobody, whom no permission of a file made here lets in.
constexpr int Nobody = 65534;

#ifndef Q_OS_WIN
// A chain of folders below `under` whose path runs past PATH_MAX, a report at its foot; made and
// removed one level at a time, by folder descriptors, as no call takes the whole path.
class TDeepFolder
{
public:
    explicit TDeepFolder(const QString& under)
    {
        int at = open(QFile::encodeName(under).constData(), O_DIRECTORY | O_RDONLY);
        for (int length = int(under.size()); at >= 0 && length <= PATH_MAX; length += Segment.size() + 1) {
            levels.push_back(at);
            if (mkdirat(at, Segment.constData(), 0755) != 0)
                return;
            at = openat(at, Segment.constData(), O_DIRECTORY | O_RDONLY);
        }
        if (at < 0)
            return;
        levels.push_back(at);
        const QByteArray report =
            Report::compose({u"Франко"_s, u"Іван"_s, u"4"_s, u"8"_s, u"15.12.26"_s, u"09:09:00"_s});
        const int file = openat(at, "Франко Іван.rtf", O_WRONLY | O_CREAT | O_EXCL, 0644);
        complete = file >= 0 && write(file, report.constData(), size_t(report.size())) == report.size();
        if (file >= 0)
            close(file);
    }
    ~TDeepFolder()
    {
        if (levels.empty())
            return;
        unlinkat(levels.back(), "Франко Іван.rtf", 0);
        for (size_t i = levels.size() - 1; i > 0; --i) {
            close(levels[i]);
            unlinkat(levels[i - 1], Segment.constData(), AT_REMOVEDIR);
        }
        close(levels.front());
    }
    TDeepFolder(const TDeepFolder&) = delete;
    TDeepFolder& operator=(const TDeepFolder&) = delete;

    bool made() const { return complete; }

private:
    inline static const QByteArray Segment = QByteArray(200, 'a');
    std::vector<int> levels;
    bool complete = false;
};
#endif

enum class Change { Added, Renamed, Removed, ChangedInPlace, SavedOver, FolderAway };
enum class Mode { Watched, Listed, Swept };

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Mode)

class TestJournalFolder : public QObject
{
    Q_OBJECT

private slots:
#ifdef Q_OS_WIN
    // Qt's watcher hears of a change on a network share only when this machine makes it: a share, told
    // by its UNC path (or by a drive letter Windows maps to one, which Wine does not make), is listed.
    void aShareIsNeverTrustedToReportChanges_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("reports");
        QTest::newRow("a UNC path") << u"\\\\server\\клас\\7-А"_s << false;
        QTest::newRow("a UNC path, written with slashes") << u"//server/клас/7-А"_s << false;
        QTest::newRow("the temporary folder") << QDir::tempPath() << true;
        QTest::newRow("a folder relative to this one") << u"7-А"_s << true;
    }
    void aShareIsNeverTrustedToReportChanges()
    {
        QFETCH(QString, folder);
        QFETCH(bool, reports);
        QCOMPARE(FolderListing::reportsChanges(folder), reports);
    }
#endif
    // Each change, each way of finding it: the rows afterwards. A change the listing cannot see (a
    // report written over in place on a share) is not shown by the listings before the sweep finds it.
    void findsEachChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QStringList>("rows");
        const QString taras = u"Шевченко Тарас|7|Шевченко Тарас.rtf"_s;
        const QString lesya = u"Косач Леся|12|Косач Леся.rtf"_s;
        const QStringList added{lesya, u"Франко Іван|4|Франко Іван.rtf"_s, taras};
        const QStringList renamed{u"Косач Леся|12|Леся.rtf"_s, taras};
        const QStringList changed{lesya, u"Шевченко Тарас|8|Шевченко Тарас.rtf"_s};
        const QStringList savedOver{u"Косач Леся|11|Косач Леся.rtf"_s, taras};
        for (const auto& [mode, name] : {std::pair{Mode::Watched, "watched"}, std::pair{Mode::Listed, "listed"}}) {
            QTest::addRow("added, %s", name) << Change::Added << mode << added;
            QTest::addRow("renamed, %s", name) << Change::Renamed << mode << renamed;
            QTest::addRow("removed, %s", name) << Change::Removed << mode << QStringList{taras};
            QTest::addRow("saved over under its name, %s", name) << Change::SavedOver << mode << savedOver;
            QTest::addRow("folder away and back, %s", name) << Change::FolderAway << mode << QStringList{lesya, taras};
        }
        QTest::newRow("changed in place, watched") << Change::ChangedInPlace << Mode::Watched << changed;
        QTest::newRow("changed in place, swept") << Change::ChangedInPlace << Mode::Swept << changed;
    }
    void findsEachChange()
    {
        QFETCH(Change, change);
        QFETCH(Mode, mode);
        QFETCH(QStringList, rows);
        QTemporaryDir parent;
        const QString path = QDir(parent.path()).filePath(u"7-А"_s);
        QVERIFY(QDir().mkdir(path));
        const QDir dir(path);
        writeReport(dir.filePath(u"Шевченко Тарас.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7);
        writeReport(dir.filePath(u"Косач Леся.rtf"_s), u"Косач"_s, u"Леся"_s, 12);

        // A report changed in place on a share waits for the look at every file: sooner here than the
        // journal's 20 seconds, with the listings still coming several times before it.
        if (mode == Mode::Swept)
            qputenv("STORYQUIZ_JOURNAL_WATCH_MS", "list=200,sweep=2000");
        const auto usual = qScopeGuard([] { qunsetenv("STORYQUIZ_JOURNAL_WATCH_MS"); });
        TJournalFolder folder;
        QCOMPARE(folder.watch().intervals().sweepMs, mode == Mode::Swept ? 2000 : 20'000);
        folder.setAlwaysReread(mode != Mode::Watched);
        QList<TReportFolder::Kind> looks;
        connect(&folder, &TJournalFolder::looked, this, [&](TReportFolder::Kind kind) { looks << kind; });
        folder.open(path, false);
        QTRY_VERIFY_WITH_TIMEOUT(!folder.isLooking() && !folder.isReading(), Ceiling);
        QCOMPARE(folder.watch().mode(), mode == Mode::Watched ? TFolderWatch::Mode::Watching
                                                               : TFolderWatch::Mode::Listing);
        const QStringList before = rowsOf(folder);
        QCOMPARE(before.size(), 2);
        looks.clear();

        switch (change) {
        case Change::Added:
            writeReport(dir.filePath(u"Франко Іван.rtf"_s), u"Франко"_s, u"Іван"_s, 4);
            break;
        case Change::Renamed:
            QVERIFY(QDir().rename(dir.filePath(u"Косач Леся.rtf"_s), dir.filePath(u"Леся.rtf"_s)));
            break;
        case Change::Removed:
            QVERIFY(QFile::remove(dir.filePath(u"Косач Леся.rtf"_s)));
            break;
        case Change::SavedOver: // as the quiz saves: written aside, then renamed over the old one
            writeReport(dir.filePath(u"Косач Леся.rtf"_s), u"Косач"_s, u"Леся"_s, 11);
            break;
        case Change::ChangedInPlace:
            writeInPlace(dir.filePath(u"Шевченко Тарас.rtf"_s),
                         Report::compose({u"Шевченко"_s, u"Тарас"_s, u"8"_s, u"4"_s, u"15.12.26"_s, u"09:05:00"_s}));
            break;
        case Change::FolderAway: {
            const QString away = QDir(parent.path()).filePath(u"7-А, перенесено"_s);
            QVERIFY(QDir().rename(path, away));
            // The rows last read stay, greyed, and the status says since when the folder is out of reach.
            QTRY_VERIFY_WITH_TIMEOUT(folder.outOfReachSince().isValid(), Ceiling);
            QCOMPARE(rowsOf(folder), before);
            QVERIFY(allEnabled(folder.reports(), false));
            QVERIFY2(folder.stateText().startsWith(u"Папка недоступна з "_s), qPrintable(folder.stateText()));
            QVERIFY(folder.stateText().contains(u"папки немає"_s));
            QVERIFY(QDir().rename(away, path));
            QTRY_VERIFY_WITH_TIMEOUT(!folder.outOfReachSince().isValid(), Ceiling);
            QVERIFY(allEnabled(folder.reports(), true));
            // Watched again: a report added now shows as before.
            writeReport(dir.filePath(u"Франко Іван.rtf"_s), u"Франко"_s, u"Іван"_s, 4);
            rows.insert(1, u"Франко Іван|4|Франко Іван.rtf"_s);
            break;
        }
        }
#ifdef Q_OS_WIN
        // Windows' listing tells each file's size and times, and so sees a report changed in place too.
        const bool listingSeesIt = true;
#else
        const bool listingSeesIt = mode != Mode::Swept;
#endif
        if (!listingSeesIt) {
            // Listings that come before the sweep do not see it: only the look at every file does.
            QTRY_VERIFY_WITH_TIMEOUT(looks.count(TReportFolder::Kind::List) >= 2 || looks.contains(TReportFolder::Kind::Sweep),
                                     Ceiling);
            if (!looks.contains(TReportFolder::Kind::Sweep))
                QCOMPARE(rowsOf(folder), before);
        }
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(folder), rows, Ceiling);
        if (mode != Mode::Watched && listingSeesIt) // found by listing, not by the sweep
            QVERIFY(!looks.contains(TReportFolder::Kind::Sweep));
        if (!listingSeesIt)
            QCOMPARE(looks.last(), TReportFolder::Kind::Sweep);
    }

    // Files that are not reports are listed with the reason, changed row by row: a report cut off while
    // being written is listed until it is whole, then it is a row.
    void listsWhatIsNotAReport()
    {
        QTemporaryDir dir;
        Report::write(QDir(dir.path()).filePath(u"нотатки.txt"_s), "7-A\n");
        TJournalFolder folder;
        folder.open(dir.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!folder.isReading(), Ceiling);
        QCOMPARE(folder.unread().rowCount(), 1);
        QSignalSpy reset(&folder.unread(), &QAbstractItemModel::modelReset);
        const QString ivan = QDir(dir.path()).filePath(u"Франко Іван.rtf"_s);
        const QByteArray whole =
            Report::compose({u"Франко"_s, u"Іван"_s, u"4"_s, u"8"_s, u"15.12.26"_s, u"09:09:00"_s});
        writeInPlace(ivan, whole.first(40));
        QTRY_COMPARE_WITH_TIMEOUT(folder.unread().rowCount(), 2, Ceiling);
        writeInPlace(ivan, whole);
        QTRY_COMPARE_WITH_TIMEOUT(folder.reports().rowCount(), 1, Ceiling);
        QCOMPARE(folder.unread().rowCount(), 1);
        QCOMPARE(folder.unread().index(0, TUnreadFiles::File).data().toString(), u"нотатки.txt"_s);
        QCOMPARE(reset.count(), 0);
    }

    // The status says how changes are found and how often, in words.
    void tellsHowItWatches_data()
    {
        QTest::addColumn<bool>("reread");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("state");
        QTest::newRow("watched") << false << 3 << u"Нові й змінені звіти з’являються одразу"_s;
        QTest::newRow("above the watch limit")
            << false << 1001
            << u"Нові звіти з’являються одразу; у папці понад 1000 файлів, тож звіт, змінений на місці, "
               u"з’являється лише під час перегляду всіх файлів (кожні 20 секунд)"_s;
        QTest::newRow("listed") << true << 3
                                << u"Папка перечитується: нові звіти шукаються щосекунди, змінені на місці — "
                                   u"кожні 20 секунд"_s;
    }
    void tellsHowItWatches()
    {
        QFETCH(bool, reread);
        QFETCH(int, files);
        QFETCH(QString, state);
        QTemporaryDir dir;
        for (int i = 0; i < files; ++i)
            Report::write(QDir(dir.path()).filePath(u"%1.txt"_s.arg(i)), "");
        TJournalFolder folder;
        folder.setAlwaysReread(reread);
        folder.open(dir.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!folder.isReading(), Ceiling);
        QCOMPARE(folder.stateText(), state);
    }

    // A watched folder whose file system stops answering (its path now leads to a share that holds
    // every call) is greyed as out of reach; once it answers again, any look that succeeds, the quick
    // look at a watched folder too, brings it back.
    void aFolderThatAnswersLateComesBack()
    {
#ifdef Q_OS_WIN
        QSKIP("the folder is a link to another, and the share a FUSE mount: Linux's own");
#else
        QTemporaryDir dir;
        const QDir top(dir.path());
        QVERIFY(top.mkdir(u"local"_s) && top.mkdir(u"server"_s) && top.mkdir(u"mounted"_s));
        writeReport(top.filePath(u"local/a.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7);
        writeReport(top.filePath(u"server/a.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7);
        const QString root = top.filePath(u"class"_s);
        QVERIFY(QFile::link(top.filePath(u"local"_s), root));
        TJournalFolder folder;
        folder.open(root, false);
        QTRY_VERIFY_WITH_TIMEOUT(!folder.isReading(), Ceiling);
        QCOMPARE(folder.watch().mode(), TFolderWatch::Mode::Watching);

        const QString hold = top.filePath(u"hold"_s);
        Report::write(hold, "");
        TSlowShare share(top.filePath(u"server"_s), top.filePath(u"mounted"_s), {u"--hold"_s, hold});
        if (!share.mounted())
            QSKIP(qPrintable(share.whyNot));
        const auto released = qScopeGuard([&] { QFile::remove(hold); }); // before the share is unmounted
        // The path leads to the share from now on, put in place at once (a link renamed over the old).
        QVERIFY(QFile::link(top.filePath(u"mounted"_s), top.filePath(u"class.new"_s)));
        QVERIFY(::rename(QFile::encodeName(top.filePath(u"class.new"_s)).constData(),
                         QFile::encodeName(root).constData()) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(folder.outOfReachSince().isValid(), Ceiling);
        QVERIFY(folder.stateText().contains(u"(папка не відповідає)"_s));
        QVERIFY(allEnabled(folder.reports(), false));

        QVERIFY(QFile::remove(hold));
        QTRY_VERIFY_WITH_TIMEOUT(!folder.outOfReachSince().isValid(), Ceiling);
        QVERIFY(allEnabled(folder.reports(), true));
        QCOMPARE(folder.stateText(), u"Нові й змінені звіти з’являються одразу"_s);
        QCOMPARE(rowsOf(folder), QStringList{u"Шевченко Тарас|7|a.rtf"_s});
#endif
    }

    // A large folder read to its end while the window is busy for longer than a folder may be silent:
    // the folder answered every file, so while the window catches up with the look's batches the folder
    // is not said to be out of reach, nor its rows greyed.
    void aBusyWindowIsNoSilentFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("each open of a file is counted with inotify: Linux's own");
#else
        QTemporaryDir dir;
        constexpr int Reports = 5000;
        const QByteArray report = Report::compose(
            {u"Шевченко"_s, u"Тарас"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:00"_s});
        for (int i = 0; i < Reports; ++i) {
            QFile file(QDir(dir.path()).filePath(u"%1.rtf"_s.arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(report) == report.size());
        }
        // Each report the look has read is closed: inotify counts them.
        const int closes = inotify_init1(IN_CLOEXEC);
        QVERIFY(closes >= 0);
        const auto closed = qScopeGuard([closes] { ::close(closes); });
        QVERIFY(inotify_add_watch(closes, QFile::encodeName(dir.path()).constData(), IN_CLOSE_NOWRITE) >= 0);

        TJournalFolder folder;
        bool saidOutOfReach = false;
        connect(&folder, &TJournalFolder::stateChanged, this,
                [&] { saidOutOfReach = saidOutOfReach || folder.outOfReachSince().isValid(); });
        folder.open(dir.path(), false);
        // The window's thread turns no event loop until every report has been read, and then for a
        // second longer than a silent folder is given.
        int read = 0;
        while (read < Reports) {
            pollfd ready{closes, POLLIN, 0};
            QVERIFY2(::poll(&ready, 1, Ceiling) == 1, qPrintable(u"%1 reports read"_s.arg(read)));
            alignas(inotify_event) char events[64 * 1024];
            const ssize_t size = ::read(closes, events, sizeof events);
            QVERIFY(size > 0);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && QByteArray(event->name).endsWith(".rtf"))
                    ++read;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        QThread::msleep(TJournalFolder::NotAnsweringMs + 1000);

        QTRY_VERIFY_WITH_TIMEOUT(!folder.isReading(), Ceiling);
        QCOMPARE(folder.reports().rowCount(), Reports);
        QVERIFY(!saidOutOfReach);
        QVERIFY(allEnabled(folder.reports(), true));
#endif
    }

    // A file the teacher may not read is listed with its reason and leaves the folder watched.
    void anUnreadableFileLeavesTheFolderWatched()
    {
#ifdef Q_OS_WIN
        QSKIP("an unreadable file is made by dropping root's rights: Linux's own");
#else
        if (geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString locked = QDir(dir.path()).filePath(u"замкнений.rtf"_s);
        writeReport(locked, u"Шевченко"_s, u"Тарас"_s, 7);
        QVERIFY(QFile::setPermissions(locked, {}));
        TJournalFolder folder;
        folder.open(dir.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!folder.isReading(), Ceiling);
        QCOMPARE(folder.unread().rowCount(), 1);
        QCOMPARE(folder.watch().mode(), TFolderWatch::Mode::Watching);
        QCOMPARE(folder.stateText(), u"Нові й змінені звіти з’являються одразу"_s);
#endif
    }
    // A subfolder that cannot be listed is shown among the files not read, with why, beside the reports
    // of the folders that can. Root may read every folder: its look is made as nobody (the thread's file
    // system user), so that the permission is denied as it is to a teacher.
    void showsASubfolderItCannotList_data()
    {
        QTest::addColumn<bool>("tooLong");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no permission") << false << u"немає дозволу читати папку"_s;
        QTest::newRow("path longer than the system takes") << true << u"шлях до папки задовгий"_s;
    }
    void showsASubfolderItCannotList()
    {
#ifdef Q_OS_WIN
        QSKIP("an unlistable and a too deep subfolder are made with file system ids and descriptors: Linux's own");
#else
        QFETCH(bool, tooLong);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        const QDir root(dir.path());
        QVERIFY(root.mkdir(u"7-А"_s) && root.mkdir(u"7-Б"_s));
        writeReport(root.filePath(u"7-А/Косач Леся.rtf"_s), u"Косач"_s, u"Леся"_s, 12);
        std::optional<TDeepFolder> deep;
        if (tooLong) {
            deep.emplace(root.filePath(u"7-Б"_s));
            QVERIFY(deep->made());
        } else {
            writeReport(root.filePath(u"7-Б/Шевченко Тарас.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7);
            QVERIFY(QFile::setPermissions(root.filePath(u"7-Б"_s), {}));
        }
        const auto unlocked = qScopeGuard([&] {
            QFile::setPermissions(root.filePath(u"7-Б"_s),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        TReportFolder look;
        look.root = dir.path();
        look.recursive = true;
        QPromise<TReportFolder::Changes> promise;
        QFuture<TReportFolder::Changes> future = promise.future();
        {
            const int group = setfsgid(Nobody);
            const int user = setfsuid(Nobody);
            const auto back = qScopeGuard([user, group] {
                setfsuid(user);
                setfsgid(group);
            });
            look.run(promise);
        }
        TReportTable reports;
        TUnreadFiles unread;
        for (const TReportFolder::Changes& changes : future.results()) {
            reports.apply(changes);
            unread.apply(changes);
        }
        QCOMPARE(reports.rowCount(), 1);
        QCOMPARE(reports.index(0, TReportTable::Pupil).data().toString(), u"Косач Леся"_s);
        QCOMPARE(unread.rowCount(), 1);
        const QString name = unread.index(0, TUnreadFiles::File).data().toString();
        QVERIFY2(name.startsWith(u"7-Б/"_s) && name.endsWith(u'/'), qPrintable(name));
        QCOMPARE(unread.index(0, TUnreadFiles::Reason).data().toString(), reason);
#endif
    }
};

int main(int argc, char** argv)
{
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    TestJournalFolder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_journalfolder.moc"
