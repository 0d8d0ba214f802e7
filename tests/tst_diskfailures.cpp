// SPDX-License-Identifier: GPL-3.0-or-later
// The report on a disk that says no: whatever goes wrong, the file holds either the whole earlier report
// or the whole new one, and the pupil is told exactly "Cannot create file <name>" or "Stream write error".

#include "report.h"
#include "enginesupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString CannotDropRights = u"<cannot drop rights>"_s;

// In a child running as root, becomes the unprivileged user "nobody", for whom permissions hold.
bool dropRights()
{
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

const QString CannotMount = u"<cannot mount>"_s;

const QByteArray Earlier = "Earlier report\r\n";

// A report as the program writes one: five short lines, far smaller than Qt's write buffer.
QByteArray realReport()
{
    return Report::compose({u"Шевченко"_s, u"Тарас"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:03"_s});
}

// Fills the file system that holds `folder`: with one file until no byte is left, or with empty files
// until no inode is left.
bool fillUp(const QString& folder, bool inodes)
{
    if (inodes) {
        for (int n = 0; n < 100000; ++n) {
            QFile file(folder + u"/filler"_s + QString::number(n));
            if (!file.open(QIODevice::WriteOnly))
                return true;
        }
        return false;
    }
    QFile filler(folder + u"/filler"_s);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    for (int n = 0; n < 100000; ++n)
        if (filler.write(block) != block.size())
            return true;
    return false;
}

// A report whose content tells which one it is: a header with its number and size, a filler made of
// the number, and a trailer. One to four megabytes.
QByteArray numberedReport(quint32 n)
{
    const qsizetype size = (1 << 20) + qsizetype((n * 2654435761u) % (3u << 20));
    const QByteArray header = "REPORT " + QByteArray::number(n) + ' ' + QByteArray::number(size) + "\r\n";
    const QByteArray trailer = "\r\nEND " + QByteArray::number(n) + "\r\n";
    const QByteArray unit = QByteArray::number(n) + '.';
    QByteArray filler = unit.repeated((size - header.size() - trailer.size()) / unit.size() + 1);
    filler.truncate(size - header.size() - trailer.size());
    return header + filler + trailer;
}

// The number of the complete report `bytes` is, or -1 if it is none.
qint64 reportNumber(const QByteArray& bytes)
{
    if (!bytes.startsWith("REPORT "))
        return -1;
    bool ok = false;
    const quint32 n = bytes.mid(7, bytes.indexOf(' ', 7) - 7).toUInt(&ok);
    return ok && bytes == numberedReport(n) ? qint64(n) : -1;
}

// The numbers a child process tells through a pipe, four bytes each.
class ToldNumbers
{
public:
    explicit ToldNumbers(int fd) : fd(fd) {}

    // Waits until `count` numbers have come in all; false if the pipe ends first or a generous minute
    // passes.
    bool waitFor(int count)
    {
        const QDeadlineTimer ceiling(60'000);
        while (received.size() / 4 < count) {
            pollfd ready{fd, POLLIN, 0};
            const int n = poll(&ready, 1, int(ceiling.remainingTime()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || !readSome())
                return false;
        }
        return true;
    }

    // Reads what is left once the writer is gone.
    void readToEnd()
    {
        while (readSome()) {
        }
    }

    // The last number told, or -1.
    qint64 last() const
    {
        const qsizetype count = received.size() / 4;
        if (count == 0)
            return -1;
        quint32 n = 0;
        memcpy(&n, received.constData() + (count - 1) * 4, sizeof n);
        return n;
    }

private:
    bool readSome()
    {
        char buffer[4096];
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, n);
        return n > 0;
    }

    int fd;
    QByteArray received;
};

} // namespace

class TestDiskFailures : public QObject
{
    Q_OBJECT

private slots:
    void cannotCreate_data()
    {
        QTest::addColumn<QString>("relativePath"); // within a fresh folder; absolute when it starts with "/"
        QTest::addColumn<bool>("asPupil");         // permissions in play: run without root's rights
        QTest::newRow("missing folder") << u"missing/звіт.rtf"_s << false;
        QTest::newRow("parent is a file") << u"file.txt/звіт.rtf"_s << false;
        QTest::newRow("a folder has the report's name") << u"folder.rtf"_s << false;
        QTest::newRow("folder under /proc") << u"/proc/звіт.rtf"_s << false;
        QTest::newRow("folder under /sys") << u"/sys/звіт.rtf"_s << false;
        // 126 Cyrillic letters and ".rtf" are 256 bytes, one more than a file name may have.
        QTest::newRow("name too long") << QString(126, u'ж') + u".rtf"_s << false;
        QTest::newRow("read-only folder") << u"locked/звіт.rtf"_s << true;
        QTest::newRow("read-only file") << u"readonly.rtf"_s << true;
    }
    void cannotCreate()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, asPupil);
        QTemporaryDir dir;
        QDir folder(dir.path());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::WriteOther |
                                                      QFile::ExeOther));
        const QString path = relativePath.startsWith(u'/') ? relativePath : dir.filePath(relativePath);
        Report::write(dir.filePath(u"file.txt"_s), Earlier);
        folder.mkdir(u"folder.rtf"_s);
        folder.mkdir(u"locked"_s);
        QFile::setPermissions(dir.filePath(u"locked"_s),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(dir.filePath(u"locked"_s),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        Report::write(dir.filePath(u"readonly.rtf"_s), Earlier);
        QFile::setPermissions(dir.filePath(u"readonly.rtf"_s), QFile::ReadOwner | QFile::ReadOther);
        const QStringList before = entries(dir.path()) + entries(dir.filePath(u"locked"_s));

        const QString message =
            asPupil ? inChild([&] { return dropRights() ? writeError(path, "new\r\n") : CannotDropRights; })
                    : writeError(path, "new\r\n");
        if (message == CannotDropRights)
            QSKIP("running as root without the right to become another user");
        QCOMPARE(message, u"Cannot create file "_s + path);
        QCOMPARE(entries(dir.path()) + entries(dir.filePath(u"locked"_s)), before);
        QCOMPARE(readFile(dir.filePath(u"readonly.rtf"_s)), Earlier);
        QVERIFY(!QFile::exists(path) || QFileInfo(path).isDir() || path.endsWith(u"readonly.rtf"_s));
    }

    // A name of up to 255 bytes is a valid file name, but replacing an existing report needs a
    // temporary name next to it, which is longer: either way the earlier report must stay whole.
    void nameAtTheLengthLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(123, u'ж') + u".rtf"_s); // 250 bytes
        QCOMPARE(writeError(path, Earlier), QString());
        const QString message = writeError(path, "new\r\n");
        QVERIFY2(message.isEmpty() || message == u"Stream write error"_s, qPrintable(message));
        QCOMPARE(readFile(path), message.isEmpty() ? QByteArray("new\r\n") : Earlier);
        QCOMPARE(entries(dir.path()).size(), 1);
    }

    // A disk that fills up mid-write, as a file-size limit in a child process: the write fails wherever
    // the limit cuts it, the earlier report stays as it was and nothing is left under a new name; a
    // limit the report just fits in lets it through. A report of the real size fits in Qt's write
    // buffer and reaches the disk only as the file is finished; a large one goes straight through.
    void fileSizeLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("overAnEarlierReport");
        const QByteArray real = realReport();
        const QByteArray large(200000, 'x');
        const struct {
            const char* name;
            int limit;
            QByteArray report;
        } limits[] = {
            {"real report, nothing may be written", 0, real},
            {"real report, one byte", 1, real},
            {"real report, 100 bytes", 100, real},
            {"real report, one byte short", int(real.size()) - 1, real},
            {"real report, exactly its size", int(real.size()), real},
            {"large report, one block", 4096, large},
            {"large report, one byte short", 199999, large},
            {"large report, exactly its size", 200000, large},
        };
        for (const auto& row : limits) {
            QTest::addRow("%s, over an earlier report", row.name) << row.limit << row.report << true;
            QTest::addRow("%s, to a new name", row.name) << row.limit << row.report << false;
        }
    }
    void fileSizeLimit()
    {
        QFETCH(int, limit);
        QFETCH(QByteArray, report);
        QFETCH(bool, overAnEarlierReport);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"звіт.rtf"_s);
        if (overAnEarlierReport)
            Report::write(path, Earlier);

        const QString message = inChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit size{rlim_t(limit), rlim_t(limit)};
            setrlimit(RLIMIT_FSIZE, &size);
            return writeError(path, report);
        });
        const bool fits = limit >= report.size();
        QCOMPARE(message, fits ? QString() : u"Stream write error"_s);
        QCOMPARE(readFile(path), fits ? report : overAnEarlierReport ? Earlier : QByteArray());
        QCOMPARE(entries(dir.path()),
                 fits || overAnEarlierReport ? QStringList{u"звіт.rtf"_s} : QStringList());
    }

    // A real file system that is full: a small tmpfs mounted in a mount namespace of a child's own,
    // which needs root (as CI runs). Out of space, the save fails in writing; out of inodes, no file
    // can be created at all. Either way the earlier report stays and nothing else is left.
    void fullFileSystem_data()
    {
        QTest::addColumn<bool>("outOfInodes");
        QTest::addColumn<bool>("overAnEarlierReport");
        QTest::newRow("no space left, over an earlier report") << false << true;
        QTest::newRow("no space left, to a new name") << false << false;
        QTest::newRow("no inode left, over an earlier report") << true << true;
        QTest::newRow("no inode left, to a new name") << true << false;
    }
    void fullFileSystem()
    {
        QFETCH(bool, outOfInodes);
        QFETCH(bool, overAnEarlierReport);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"звіт.rtf"_s);
        const QString outcome = inChild([&] {
            const QByteArray options = outOfInodes ? "size=64k,nr_inodes=8" : "size=64k";
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("storyquiz-test", QFile::encodeName(dir.path()).constData(), "tmpfs", 0,
                      options.constData()) != 0)
                return CannotMount;
            if (overAnEarlierReport)
                Report::write(path, Earlier);
            if (!fillUp(dir.path(), outOfInodes))
                return u"<the file system did not fill up>"_s;
            const QString message = writeError(path, realReport());
            QStringList left = entries(dir.path()).filter(u"звіт"_s);
            return message + u'|' + QString::fromLatin1(readFile(path).toHex()) + u'|' + left.join(u',');
        });
        if (outcome == CannotMount)
            QSKIP("mounting a small tmpfs needs root with the right to mount (CI runs so)");
        const QString expectedMessage = outOfInodes ? u"Cannot create file "_s + path : u"Stream write error"_s;
        const QByteArray expectedBytes = overAnEarlierReport ? Earlier : QByteArray();
        QCOMPARE(outcome, expectedMessage + u'|' + QString::fromLatin1(expectedBytes.toHex()) + u'|' +
                              (overAnEarlierReport ? u"звіт.rtf"_s : QString()));
    }

    // A shared class folder may let a pupil change a report but not create files in it: the report is
    // written over the old one in place. A new name there still cannot be created.
    void writableReportInAFolderWithoutWriteRights_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("the report is there and may be changed") << true;
        QTest::newRow("a new name") << false;
    }
    void writableReportInAFolderWithoutWriteRights()
    {
        QFETCH(bool, existing);
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        const QString path = dir.filePath(u"звіт.rtf"_s);
        if (existing) {
            Report::write(path, Earlier);
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                    QFile::WriteOther));
        }
        const QString message = inChild([&] {
            if (!dropRights())
                return CannotDropRights;
            if (geteuid() == 0)
                return u"<still root: the folder's rights would not hold>"_s;
            return writeError(path, realReport());
        });
        if (message == CannotDropRights)
            QSKIP("running as root without the right to become another user");
        QCOMPARE(message, existing ? QString() : u"Cannot create file "_s + path);
        QCOMPARE(readFile(path), existing ? realReport() : QByteArray());
        QCOMPARE(entries(dir.path()), existing ? QStringList{u"звіт.rtf"_s} : QStringList());
    }

    // There, what stands under the name cannot be replaced, and nothing but a regular report is written
    // over: a planted link is not followed into a file the pupil may write, nor is a fifo opened.
    void plantedNameInAFolderWithoutWriteRights_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("a link to a file the pupil may write") << false;
        QTest::newRow("a fifo the pupil may write") << true;
    }
    void plantedNameInAFolderWithoutWriteRights()
    {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        QTemporaryDir home;
        const auto open =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), open) && QFile::setPermissions(home.path(), open));
        const QString path = dir.filePath(u"звіт.rtf"_s);
        const QString someFile = home.filePath(u"somefile"_s);
        QFile target(someFile);
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write(Earlier) == Earlier.size());
        target.close();
        QVERIFY(QFile::setPermissions(someFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                    QFile::WriteOther));
        if (fifo)
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0 &&
                    ::chmod(QFile::encodeName(path).constData(), 0666) == 0); // the pupil may write it
        else
            QVERIFY(QFile::link(someFile, path));
        const QString message = inChild([&] {
            if (!dropRights())
                return CannotDropRights;
            if (geteuid() == 0)
                return u"<still root: the folder's rights would not hold>"_s;
            alarm(60); // a write that waits on the fifo tells no outcome
            return writeError(path, realReport());
        });
        if (message == CannotDropRights)
            QSKIP("running as root without the right to become another user");
        QCOMPARE(message, u"Cannot create file "_s + path);
        QCOMPARE(readFile(someFile), Earlier);
        QCOMPARE(QFileInfo(path).isSymLink(), !fifo);
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"звіт.rtf"_s});
    }

    // A child process saves one- to four-megabyte reports over and over, telling through a pipe the
    // number of each one complete, and is killed at a random moment after its first. After every kill
    // the file is one complete report: the last one the child told of, or the one it completed but had
    // not told of yet. Files left next to it keep their temporary names.
    void killedWhileSaving()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"звіт.rtf"_s);
        std::mt19937 random(20240615);
        int untold = 0;
        QStringList leftovers;
        constexpr quint32 PerChild = 1'000'000;
        for (quint32 kill = 1; kill <= 100; ++kill) {
            int fds[2];
            QVERIFY(pipe(fds) == 0);
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(fds[0]);
                for (quint32 n = kill * PerChild;; ++n)
                    if (!writeError(path, numberedReport(n)).isEmpty() ||
                        ::write(fds[1], &n, sizeof n) != sizeof n)
                        _exit(1);
            }
            close(fds[1]);
            ToldNumbers told(fds[0]);
            const bool heard = told.waitFor(1);
            // Not a wait for anything: it lets the kill land at a random point of the next write.
            QThread::usleep(random() % 10'000);
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            told.readToEnd();
            close(fds[0]);
            QVERIFY2(heard, "no report was complete within a minute");
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL); // not stopped by an error of its own

            const qint64 number = reportNumber(readFile(path));
            QVERIFY2(number >= 0, qPrintable(u"kill %1: not one complete report"_s.arg(kill)));
            QVERIFY2(number == told.last() || number == told.last() + 1,
                     qPrintable(u"kill %1: report %2 after the child told of %3"_s.arg(kill).arg(number).arg(
                         told.last())));
            untold += int(number != told.last());
            for (const QString& name : entries(dir.path())) {
                if (name == u"звіт.rtf"_s || leftovers.contains(name))
                    continue;
                // What a save leaves when killed between naming its finished file and moving it over
                // the report: a whole report under a name that cannot be taken for it.
                QVERIFY2(name.startsWith(u"звіт.rtf."_s) && !name.endsWith(u".rtf"_s), qPrintable(name));
                QVERIFY2(reportNumber(readFile(dir.filePath(name))) >= 0, qPrintable(name));
                leftovers << name;
            }
        }
        qInfo("%d of 100 kills came after a report was complete and before the child told of it; %d "
              "temporary files left next to it: %s",
              untold, int(leftovers.size()), qPrintable(leftovers.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(TestDiskFailures)
#include "tst_diskfailures.moc"
