// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"
#include "enginesupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

TReportFields scoreSeven()
{
    return {u"Шевченко"_s, u"Тарас"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:03"_s};
}

// The report of scoreSeven(), byte for byte.
QByteArray fixture()
{
    return readFile(QFINDTESTDATA("data/report_score7.bin"));
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void composesTheFiveLinesInWindows1251()
    {
        QVERIFY(!fixture().isEmpty());
        QCOMPARE(Report::compose(scoreSeven()), fixture());
    }

    // The name is line 1 whatever it holds: every letter and sign of Ukrainian names and of the texts in
    // its own byte, a name of any length, and line breaks given to the report as spaces, so that the
    // report keeps its five lines.
    void nameInTheFirstLine_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QByteArray>("name"); // "S G" as it stands in the file

        QTest::newRow("Ukrainian capitals")
            << u"АБВГҐДЕЄЖЗИІЇЙКЛМН"_s << u"ОПРСТУФХЦЧШЩЬЮЯ"_s
            << QByteArray("\xC0\xC1\xC2\xC3\xA5\xC4\xC5\xAA\xC6\xC7\xC8\xB2\xAF\xC9\xCA\xCB\xCC\xCD "
                          "\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDC\xDE\xDF");
        QTest::newRow("Ukrainian small letters")
            << u"абвгґдеєжзиіїйклмн"_s << u"опрстуфхцчшщьюя"_s
            << QByteArray("\xE0\xE1\xE2\xE3\xB4\xE4\xE5\xBA\xE6\xE7\xE8\xB3\xBF\xE9\xEA\xEB\xEC\xED "
                          "\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFC\xFE\xFF");
        QTest::newRow("є Є ґ Ґ і І ї Ї")
            << u"єЄґҐ"_s << u"іІїЇ"_s << QByteArray("\xBA\xAA\xB4\xA5 \xB3\xB2\xBF\xAF");
        QTest::newRow("apostrophe, quotes, dash, number sign")
            << u"Дем’ян"_s << u"«Ігор» — №1"_s
            << QByteArray("\xC4\xE5\xEC\x92\xFF\xED \xAB\xB2\xE3\xEE\xF0\xBB \x97 \xB9"
                          "1");
        QTest::newRow("a long name") << QString(10000, u'Ж') << u"Тарас"_s
                                     << QByteArray(10000, char(0xC6)) + " \xD2\xE0\xF0\xE0\xF1";
        QTest::newRow("line feed") << u"Шев\nченко"_s << u"Тарас\n"_s
                                   << QByteArray("\xD8\xE5\xE2 \xF7\xE5\xED\xEA\xEE \xD2\xE0\xF0\xE0\xF1 ");
        QTest::newRow("CR LF") << u"Шев\r\nченко"_s << u"Тарас"_s
                               << QByteArray("\xD8\xE5\xE2  \xF7\xE5\xED\xEA\xEE \xD2\xE0\xF0\xE0\xF1");
        QTest::newRow("CR alone") << u"\rА"_s << u"Б\r"_s << QByteArray(" \xC0 \xC1 ");
        QTest::newRow("Unicode line and paragraph separators")
            << u"А\u2028Б"_s << u"В\u2029Г"_s << QByteArray("\xC0 \xC1 \xC2 \xC3");
    }
    void nameInTheFirstLine()
    {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(QByteArray, name);
        TReportFields fields = scoreSeven();
        fields.surname = surname;
        fields.givenName = givenName;
        // Line 1 of the fixture up to its pupil, "Шевченко Тарас." and CR LF being 17 bytes.
        const QByteArray report = fixture();
        const qsizetype firstLineEnd = report.indexOf("\r\n") + 2;
        const QByteArray expected =
            report.first(firstLineEnd - 17) + name + ".\r\n" + report.mid(firstLineEnd);
        QCOMPARE(Report::compose(fields), expected);
    }

    void charactersOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Ukrainian letters")
            << u"Ґанна Їжак"_s << QByteArray("\xA5\xE0\xED\xED\xE0 \xAF\xE6\xE0\xEA");
        QTest::newRow("typographic apostrophe") << u"Ім’я"_s << QByteArray("\xB2\xEC\x92\xFF");
        QTest::newRow("emoji is one question mark") << u"a😀b"_s << QByteArray("a?b");
        QTest::newRow("Chinese") << u"李明"_s << QByteArray("??");
        // The Ukrainian keyboard's apostrophe key types U+02BC; all three apostrophes keep their place.
        QTest::newRow("Марʼяна, U+02BC") << u"Мар\u02BCяна"_s << QByteArray("\xCC\xE0\xF0\x92\xFF\xED\xE0");
        QTest::newRow("Мар'яна, U+0027") << u"Мар'яна"_s << QByteArray("\xCC\xE0\xF0'\xFF\xED\xE0");
        QTest::newRow("Мар’яна, U+2019") << u"Мар’яна"_s << QByteArray("\xCC\xE0\xF0\x92\xFF\xED\xE0");
        // A letter typed as a base and a combining mark is the code page's one letter.
        QTest::newRow("Ковальчук, и + breve for й")
            << u"Ковальчук Андрі\u0438\u0306"_s
            << QByteArray("\xCA\xEE\xE2\xE0\xEB\xFC\xF7\xF3\xEA \xC0\xED\xE4\xF0\xB3\xE9");
        QTest::newRow("Їжак, І + diaeresis") << u"\u0406\u0308жак"_s << QByteArray("\xAF\xE6\xE0\xEA");
        QTest::newRow("ї Й Ё ё ў, decomposed")
            << u"\u0456\u0308\u0418\u0306\u0415\u0308\u0435\u0308\u0443\u0306"_s
            << QByteArray("\xBF\xC9\xA8\xB8\xA2");
        // A stress mark is dropped; other marks on a letter the code page lacks stay one "?".
        QTest::newRow("Ко́валь, stress mark") << u"Ко\u0301валь"_s << QByteArray("\xCA\xEE\xE2\xE0\xEB\xFC");
        QTest::newRow("acute tone mark, the stress mark's twin")
            << u"Ко\u0341валь"_s << QByteArray("\xCA\xEE\xE2\xE0\xEB\xFC");
        QTest::newRow("stressed е with a grave") << u"Оле\u0300на"_s << QByteArray("\xCE\xEB?\xED\xE0");
        QTest::newRow("а with a diaeresis") << u"Га\u0308нна"_s << QByteArray("\xC3?\xED\xED\xE0");
        QTest::newRow("Ωмега") << u"Ωмега"_s << QByteArray("?\xEC\xE5\xE3\xE0");
        QTest::newRow("😀 alone") << u"😀"_s << QByteArray("?");
        QTest::newRow("right-to-left") << u"שלום"_s << QByteArray("????");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void charactersOutsideTheCodePage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Report::toWindows1251(name), bytes);
        // The same in the report, as the surname in line 1, as a count and in the date and time line.
        TReportFields fields = scoreSeven();
        fields.surname = name;
        fields.correct = name;
        fields.time = name;
        const QList<QByteArray> lines = Report::compose(fields).split('\n');
        QVERIFY(lines.value(0).endsWith(' ' + bytes + " \xD2\xE0\xF0\xE0\xF1.\r"));
        QVERIFY(lines.value(2).endsWith("- " + bytes + '\r'));
        QVERIFY(lines.value(4).endsWith(" \xE2 " + bytes + '\r'));
    }

    void aLongNameStaysOnOneLine()
    {
        TReportFields fields = scoreSeven();
        fields.surname = QString(10000, u'Ж');
        const QByteArray bytes = Report::compose(fields);
        QCOMPARE(bytes.count("\r\n"), 5);
        QCOMPARE(bytes.size(), Report::compose(scoreSeven()).size() + 10000 - 8);
    }

    void rtfIsAlwaysAppended()
    {
        QCOMPARE(Report::fileName(u"/home/pupil/report"_s), u"/home/pupil/report.rtf"_s);
        QCOMPARE(Report::fileName(u"/home/pupil/report.rtf"_s), u"/home/pupil/report.rtf.rtf"_s);
    }

    void writesAndOverwritesSilently()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"звіт.rtf"_s);
        Report::write(path, "first\r\n");
        Report::write(path, Report::compose(scoreSeven()));
        QCOMPARE(readFile(path), Report::compose(scoreSeven()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"звіт.rtf"_s});
    }

    void cannotCreate_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("missing folder") << u"missing/report.rtf"_s << false << false;
        QTest::newRow("read-only folder") << u"locked/report.rtf"_s << true << false;
        QTest::newRow("read-only file") << u"report.rtf"_s << false << true;
    }
    void cannotCreate()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, readOnlyFile);
        if (geteuid() == 0 && (readOnlyFolder || readOnlyFile))
            QSKIP("permissions do not hold for root");
        QTemporaryDir dir;
        const QString path = dir.filePath(relativePath);
        if (readOnlyFolder) {
            QDir(dir.path()).mkdir(u"locked"_s);
            QFile::setPermissions(dir.filePath(u"locked"_s), QFile::ReadOwner | QFile::ExeOwner);
        }
        if (readOnlyFile) {
            Report::write(path, "old\r\n");
            QFile::setPermissions(path, QFile::ReadOwner);
        }
        QCOMPARE(writeError(path, "new\r\n"), u"Cannot create file "_s + path);
        if (readOnlyFile)
            QCOMPARE(readFile(path), QByteArray("old\r\n"));
        if (readOnlyFolder)
            QFile::setPermissions(dir.filePath(u"locked"_s),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // In a class folder any pupil may plant something under a namesake's report name. Replacing the
    // report replaces the name: the report ends up a regular file of its own, whatever a planted link
    // points to stays as it was, and a fifo is never opened (which would wait for a reader for ever).
    void replacingReplacesTheName_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a link to another file") << u"link to file"_s;
        QTest::newRow("a dangling link") << u"dangling link"_s;
        QTest::newRow("a link to a folder") << u"link to folder"_s;
        QTest::newRow("a fifo") << u"fifo"_s;
        QTest::newRow("a device") << u"device"_s;
    }
    void replacingReplacesTheName()
    {
        QFETCH(QString, planted);
        QTemporaryDir classFolder;
        QTemporaryDir home; // the account's own files, outside the class folder
        const QString path = QDir(classFolder.path()).filePath(u"Коваленко Іван.rtf"_s);
        const QByteArray report = Report::compose(scoreSeven());
        const QByteArray name = QFile::encodeName(path);
        const QString someFile = QDir(home.path()).filePath(u"somefile"_s);
        const QString someFolder = QDir(home.path()).filePath(u"folder"_s);
        QVERIFY(QDir(home.path()).mkdir(u"folder"_s));
        QFile own(someFile);
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("the pupil's own file\r\n") > 0);
        own.close();
        if (planted == u"link to file"_s)
            QVERIFY(QFile::link(someFile, path));
        else if (planted == u"dangling link"_s)
            QVERIFY(QFile::link(QDir(home.path()).filePath(u"nothing"_s), path));
        else if (planted == u"link to folder"_s)
            QVERIFY(QFile::link(someFolder, path));
        else if (planted == u"fifo"_s)
            QCOMPARE(::mkfifo(name.constData(), 0666), 0);
        else if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) // as /dev/null
            QSKIP("creating a device needs root");

        // A write that waits on the fifo is ended by the alarm, and tells no outcome.
        const QString outcome = inChild([&] {
            alarm(60);
            const QString error = writeError(path, report);
            return error.isEmpty() ? u"written"_s : error;
        });
        QCOMPARE(outcome, u"written"_s);
        struct stat status = {};
        QCOMPARE(::lstat(name.constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(readFile(path), report);
        QCOMPARE(QDir(classFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{u"Коваленко Іван.rtf"_s});
        QCOMPARE(readFile(someFile), QByteArray("the pupil's own file\r\n"));
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"folder"_s, u"somefile"_s}));
        QVERIFY(QDir(someFolder).isEmpty());
    }

    // A disk that fills up mid-write (here: a file-size limit in a child process) must leave the
    // earlier report as it was. The new report is of the real size, which fits in Qt's write buffer.
    void writeFailureKeepsTheEarlierReport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.rtf"_s);
        const QByteArray earlier = Report::compose(scoreSeven());
        Report::write(path, earlier);
        TReportFields other = scoreSeven();
        other.surname = u"Коваль"_s;
        const QString message = inChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            return writeError(path, Report::compose(other));
        });
        QCOMPARE(message, u"Stream write error"_s);
        QCOMPARE(readFile(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"report.rtf"_s});
    }

    // A report under a fresh name never replaces one that took the name in the meantime, and is written
    // whole or not at all, readable by others as a saved file is.
    void writeNewNeverReplaces_data()
    {
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<int>("sizeLimit"); // 0: none
        QTest::addColumn<QString>("expected"); // "written", "taken", or the error
        QTest::newRow("a free name") << false << 0 << u"written"_s;
        QTest::newRow("taken a moment ago") << true << 0 << u"taken"_s;
        QTest::newRow("a full disk") << false << 64 << u"Stream write error"_s;
    }
    void writeNewNeverReplaces()
    {
        QFETCH(bool, nameTaken);
        QFETCH(int, sizeLimit);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Бойко Ірина.rtf"_s);
        const QByteArray earlier = "someone else's\r\n";
        if (nameTaken)
            Report::write(path, earlier);
        const QByteArray report = Report::compose(scoreSeven());
        const QString outcome = inChild([&] {
            if (sizeLimit > 0) {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(sizeLimit), rlim_t(sizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            try {
                return Report::writeNew(path, report) ? u"written"_s : u"taken"_s;
            } catch (const TQuizError& error) {
                return error.message();
            }
        });
        QCOMPARE(outcome, expected);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files, expected == u"written"_s || nameTaken ? QStringList{u"Бойко Ірина.rtf"_s} : QStringList{});
        if (nameTaken)
            QCOMPARE(readFile(path), earlier);
        if (expected == u"written"_s) {
            QCOMPARE(readFile(path), report);
            const mode_t mask = ::umask(0);
            ::umask(mask);
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
            QCOMPARE(status.st_mode & 0777, 0666 & ~mask);
        }
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
