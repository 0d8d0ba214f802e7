// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"
#include "enginesupport.h"
#include "report.h"
#include "writtenmoment.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The report of Шевченко Тарас, 7 right, written on 15.12.26 at 09:05:03, byte for byte.
QByteArray fixture()
{
    return readFile(QFINDTESTDATA("data/report_score7.bin"));
}

// The same five lines as an editor saving UTF-8 keeps them.
QByteArray fixtureInUtf8(const QByteArray& lineEnd)
{
    const char* lines[] = {"Тестування пройшов учень Шевченко Тарас.",
                           "Результати тесту:", "Вірних відповідей - 7", "Не вірних відповідей - 5",
                           "Тест пройдено: 15.12.26 в 09:05:03"};
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + lineEnd;
    return bytes;
}

// RTF text of `text`: every character beyond ASCII as \uN and its fallback, each line a paragraph. In a
// group of its own, a \uN's fallback may be left out: the group's end ends it.
QByteArray rtfUnicode(const QString& text, QStringView fallback, bool ownGroups = false)
{
    QString rtf;
    for (const QChar c : text)
        rtf += c == u'\n'           ? u"\\par\r\n"_s
               : c.unicode() < 0x80 ? QString(c)
               : ownGroups          ? u"{\\u%1}"_s.arg(qint16(c.unicode()))
                                    : u"\\u%1 "_s.arg(qint16(c.unicode())) + fallback.toString();
    return rtf.toLatin1();
}

// RTF text of Windows-1251 bytes: each byte above ASCII as \'xx, each line a paragraph.
QByteArray rtfEscaped(const QByteArray& windows1251)
{
    QByteArray rtf;
    for (const char c : windows1251) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r')
            continue;
        rtf += c == '\n'   ? QByteArray("\\par\n")
               : b >= 0x80 ? "\\'" + QByteArray::number(b, 16)
                           : QByteArray(1, c);
    }
    return rtf;
}

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    return bytes.replace(from, to);
}

// "field=value" lines of what was read, or "reason=…", to compare in one go.
QString described(const Report::TReadResult& result)
{
    if (!result.report)
        return u"reason="_s + result.reason;
    const Report::TReadReport& r = *result.report;
    return u"pupil=%1|correct=%2|wrong=%3|date=%4|time=%5|moment=%6"_s.arg(r.pupil)
        .arg(r.correct)
        .arg(r.wrong)
        .arg(r.date, r.time, r.moment.toString(Qt::ISODate));
}

const QString Seven =
    u"pupil=Шевченко Тарас|correct=7|wrong=5|date=15.12.26|time=09:05:03|moment=2026-12-15T09:05:03"_s;

#ifndef Q_OS_WIN // what could wait for ever is Linux's own: a fifo
// Runs `body` on another thread and waits for it with a generous ceiling; `release` is called if it has
// not returned by then, to let it end, and the result says it did not.
QString withinAMinute(const std::function<QString()>& body, const std::function<void()>& release)
{
    QString result;
    const std::unique_ptr<QThread> thread(QThread::create([&] { result = body(); }));
    thread->start();
    if (thread->wait(QDeadlineTimer(60'000)))
        return result;
    release();
    thread->wait();
    return u"<blocked>"_s;
}
#endif

QDateTime iso(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// What marks the date of a settled report.
QString markOf(const Report::TReadReport& r)
{
    if (r.dateDoubtful)
        return u"doubtful"_s;
    if (r.dateNote.isEmpty())
        return QString();
    return r.moment.isValid() ? u"ambiguous"_s : u"unreadable"_s;
}

long peakKiB()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// Moments whose day, month and year the numbers alone may not tell apart.
QList<QDateTime> ambiguousMoments()
{
    return {{QDate(2026, 3, 4), QTime(13, 5, 3)},
            {QDate(2026, 11, 12), QTime(8, 0)},
            {QDate(2012, 1, 5), QTime(23, 59, 59)}};
}

} // namespace

class TestReportReading : public QObject
{
    Q_OBJECT

private slots:
    // Every grade and every letter as the program's own writer puts them down reads back as it was.
    void readsWhatTheProgramWrites_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("pupil");
        const QString surnames[] = {u"Шевченко"_s, u"Дем’яненко"_s, u"Ґалаґан"_s, u"Їжакевич"_s, u"Є"_s};
        const QString givenNames[] = {u"Тарас"_s, u"Ім’я"_s, u"Марія Анна"_s, u"Юрій"_s, u"Ілля"_s};
        const QString pupils[] = {u"Шевченко Тарас"_s, u"Дем’яненко Ім’я"_s, u"Ґалаґан Марія Анна"_s,
                                  u"Їжакевич Юрій"_s, u"Є Ілля"_s};
        for (int correct = 0; correct <= 12; ++correct)
            QTest::addRow("%d right", correct)
                << correct << surnames[correct % 5] << givenNames[correct % 5] << pupils[correct % 5];
        QTest::newRow("every capital") << 3 << u"АБВГҐДЕЄЖЗИІЇЙКЛМН"_s << u"ОПРСТУФХЦЧШЩЬЮЯ"_s
                                       << u"АБВГҐДЕЄЖЗИІЇЙКЛМН ОПРСТУФХЦЧШЩЬЮЯ"_s;
        QTest::newRow("every small letter and ’") << 9 << u"абвгґдеєжзиіїйклмн’"_s << u"опрстуфхцчшщьюя"_s
                                                  << u"абвгґдеєжзиіїйклмн’ опрстуфхцчшщьюя"_s;
        QTest::newRow("spaces in both names") << 5 << u"Квітка-Основ’яненко Грицько"_s << u"Федорович  "_s
                                              << u"Квітка-Основ’яненко Грицько Федорович  "_s;
        QTest::newRow("a name as long as a field") << 12 << QString(32767, u'Ж') << QString(32767, u'ї')
                                                   << QString(32767, u'Ж') + u' ' + QString(32767, u'ї');
    }
    void readsWhatTheProgramWrites()
    {
        QFETCH(int, correct);
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(QString, pupil);
        const TReportFields written{
            surname,       givenName,    QString::number(correct), QString::number(12 - correct),
            u"04.03.26"_s, u"13:05:03"_s};
        const auto result = Report::parse(Report::compose(written));
        QVERIFY2(result.report, qPrintable(result.reason));
        QCOMPARE(result.report->pupil, pupil);
        QCOMPARE(result.report->correct, correct);
        QCOMPARE(result.report->wrong, 12 - correct);
        QCOMPARE(result.report->date, u"04.03.26"_s);
        QCOMPARE(result.report->time, u"13:05:03"_s);
        QCOMPARE(result.report->moment, QDateTime(QDate(2026, 3, 4), QTime(13, 5, 3)));
    }

    // Every character of the code page is read as the writer wrote it (0x98 is not in it).
    void everyByteOfTheCodePage()
    {
        QByteArray name;
        for (int b = 0x80; b <= 0xFF; ++b)
            if (b != 0x98)
                name += char(b);
        QByteArray report = fixture();
        report.replace("\xD8\xE5\xE2\xF7\xE5\xED\xEA\xEE", name); // Шевченко
        const auto result = Report::parse(report);
        QVERIFY2(result.report, qPrintable(result.reason));
        QCOMPARE(Report::toWindows1251(result.report->pupil), name + " \xD2\xE0\xF0\xE0\xF1");
        QCOMPARE(result.report->pupil.first(2), u"ЂЃ"_s);
        QCOMPARE(result.report->pupil.sliced(125, 4), u"юя Т"_s);
    }

    // The same five lines however their lines end and whichever way an editor saved them.
    void readsTheSameLinesSavedOtherwise_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("as written: Windows-1251, CR LF") << fixture();
        QTest::newRow("LF only") << replaced(fixture(), "\r\n", "\n");
        QTest::newRow("CR only") << replaced(fixture(), "\r\n", "\r");
        QTest::newRow("UTF-8") << fixtureInUtf8("\r\n");
        QTest::newRow("UTF-8, LF") << fixtureInUtf8("\n");
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + fixtureInUtf8("\n");
        const QString text = QString::fromUtf8(fixtureInUtf8("\r\n"));
        QTest::newRow("UTF-16, little-endian, with its mark")
            << "\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
        QTest::newRow("UTF-16, big-endian, with its mark")
            << "\xFE\xFF" + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text));
        QTest::newRow("spaces left at the line ends") << replaced(fixture(), "\r\n", "  \r\n");
        QTest::newRow("an empty line added at the end") << fixture() + "\r\n";
        QTest::newRow("cut between CR and LF of the last line") << fixture().chopped(1);
        // Opened in a word processor and saved again: Word writes \'xx in the document's code page,
        // LibreOffice \uN with a "?" fallback.
        QTest::newRow("RTF as Word saves it") << readFile(QFINDTESTDATA("data/report_word.rtf"));
        QTest::newRow("RTF as LibreOffice saves it")
            << readFile(QFINDTESTDATA("data/report_libreoffice.rtf"));
        QTest::newRow("RTF, \\u with no fallback, no last \\par")
            << "{\\rtf1\\ansi\\uc0{\\fonttbl{\\f0 Arial;}}" +
                   rtfUnicode(QString::fromUtf8(fixtureInUtf8("\n").chopped(1)), u"") + "}";
        QTest::newRow("RTF, \\u with two fallback bytes in a group of its own")
            << "{\\rtf1\\ansi\\uc2{\\*\\generator x;}{" +
                   rtfUnicode(QString::fromUtf8(fixtureInUtf8("\n")), u"\\'3f\\'3f") + "}}";
        QTest::newRow("RTF, each \\u in a group of its own, its fallback cut short by the group's end")
            << "{\\rtf1\\ansi " + rtfUnicode(QString::fromUtf8(fixtureInUtf8("\n")), u"", true) + "}";
        QTest::newRow("RTF in code page 1251, a title in its information")
            << "{\\rtf1\\ansi\\ansicpg1251{\\info{\\title \\'c0}}" + rtfEscaped(fixture()) + "}";
    }
    void readsTheSameLinesSavedOtherwise()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(described(Report::parse(bytes)), Seven);
    }

    void notAReport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray report = fixture();
        QTest::newRow("empty") << QByteArray() << u"порожній файл"_s;
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << u"не звіт"_s;
        QTest::newRow("other text") << QByteArray("Hello\nworld\n") << u"не звіт"_s;
        QTest::newRow("cut in the first words") << report.first(6) << u"обірваний звіт"_s;
        QTest::newRow("cut after the first line")
            << report.first(report.indexOf('\n') + 1) << u"обірваний звіт"_s;
        QTest::newRow("cut in the time") << report.chopped(4) << u"обірваний звіт"_s;
        QTest::newRow("cut before the last line break") << report.chopped(2) << u"обірваний звіт"_s;
        QTest::newRow("a count in words") << replaced(report, "- 7", "- \xF1\xB3\xEC") // сім
                                          << u"кількість правильних відповідей — не число"_s;
        QTest::newRow("a count with a letter")
            << replaced(report, "- 5", "- 5a") << u"кількість неправильних відповідей — не число"_s;
        QTest::newRow("a negative count") << replaced(replaced(report, "- 7", "- 13"), "- 5", "- -1")
                                          << u"кількість неправильних відповідей — не число"_s;
        QTest::newRow("counts that do not add up to 12")
            << replaced(report, "- 5", "- 6") << u"правильних і неправильних відповідей разом не 12"_s;
        QTest::newRow("no full stop after the name")
            << replaced(report, ".\r\n", "\r\n") << u"рядок 1 не такий, як у звіті"_s;
        QTest::newRow("another second line")
            << replaced(report, "\xF2\xE5\xF1\xF2\xF3:", "\xF2\xE5\xF1\xF2\xF3")
            << u"рядок 2 не такий, як у звіті"_s;
        QTest::newRow("counts swapped")
            << replaced(report, "\xC2\xB3\xF0", "\xC2\xB3\xF0\xF0") << u"рядок 3 не такий, як у звіті"_s;
        QTest::newRow("no time") << replaced(report, " \xE2 09:05:03", "")
                                 << u"рядок 5 не такий, як у звіті"_s;
        QTest::newRow("more after the fifth line") << report + "P.S.\r\n"
                                                   << u"після п’ятого рядка ще щось є"_s;
        QTest::newRow("two reports in one file") << report + report << u"після п’ятого рядка ще щось є"_s;
    }
    void notAReport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QCOMPARE(described(Report::parse(bytes)), u"reason="_s + reason);
    }

    // What lies in a folder beside the reports: each has its reason, none blocks or is read whole.
    void filesThatAreNotReports()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        QFile report(d.filePath(u"Шевченко Тарас.rtf"_s));
        QVERIFY(report.open(QIODevice::WriteOnly) && report.write(fixture()) == fixture().size());
        report.close();
        QCOMPARE(described(Report::read(report.fileName())), Seven);

#ifndef Q_OS_WIN // QFile::link makes a shortcut there, no link that a file's reader follows
        QVERIFY(QFile::link(report.fileName(), d.filePath(u"link.rtf"_s)));
        QCOMPARE(described(Report::read(d.filePath(u"link.rtf"_s))), Seven);
        QVERIFY(QFile::link(d.filePath(u"gone.rtf"_s), d.filePath(u"broken.rtf"_s)));
        QCOMPARE(described(Report::read(d.filePath(u"broken.rtf"_s))), u"reason=посилання нікуди не веде"_s);
#endif

        QVERIFY(d.mkdir(u"folder.rtf"_s));
        QCOMPARE(described(Report::read(d.filePath(u"folder.rtf"_s))), u"reason=це папка"_s);

        // A gigabyte of holes: turned down by its size, never read.
        QFile big(d.filePath(u"big.rtf"_s));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30));
        big.close();
        const long before = peakKiB();
        QCOMPARE(described(Report::read(big.fileName())), u"reason=завеликий для звіту"_s);
        QVERIFY(peakKiB() - before < 64 * 1024);
        // A report padded past the largest one the program writes.
        QFile padded(d.filePath(u"padded.rtf"_s));
        QVERIFY(padded.open(QIODevice::WriteOnly) &&
                padded.write(fixture() + QByteArray(Report::MaxFileSize, '\n')) > Report::MaxFileSize);
        padded.close();
        QCOMPARE(described(Report::read(padded.fileName())), u"reason=завеликий для звіту"_s);

#ifndef Q_OS_WIN // fifos are Linux's own
        // No writer ever comes to the fifo: opening it to read must not wait for one.
        const QByteArray fifo = QFile::encodeName(d.filePath(u"fifo.rtf"_s));
        QCOMPARE(mkfifo(fifo.constData(), 0644), 0);
        const QString fifoRead =
            withinAMinute([&] { return described(Report::read(QFile::decodeName(fifo))); },
                          [&] { close(open(fifo.constData(), O_WRONLY | O_NONBLOCK)); });
        QCOMPARE(fifoRead, u"reason=не звичайний файл, а канал"_s);
#endif

        QCOMPARE(described(Report::read(d.filePath(u"missing.rtf"_s))), u"reason=файл зник"_s);
    }

    // A file the teacher may not read (root may read anything, so the reader there becomes nobody).
    void anUnreadableFile()
    {
#ifdef Q_OS_WIN
        QSKIP("a file root cannot read is made by dropping root's rights in a child process: Linux's own");
#else
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                              QFileDevice::ReadOther);
        const QString path = QDir(dir.path()).filePath(u"locked.rtf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(fixture()) > 0);
        file.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        const QString read = inChild([&] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return u"<cannot become nobody>"_s;
            return described(Report::read(path));
        });
        QCOMPARE(read, u"reason=немає дозволу на читання"_s);
#endif
    }

    // The date and time as the clock writes them in the short patterns of several locales, read as the
    // moment they stand for; a day and a month that cannot be told apart are read by the clock's style.
    void momentsInTheLocalesPatterns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("uk_UA dd.MM.yy") << u"uk_UA"_s << u"04.03.26"_s << u"13:05:03"_s;
        QTest::newRow("ru_RU dd.MM.yyyy") << u"ru_RU"_s << u"04.03.2026"_s << u"13:05:03"_s;
        QTest::newRow("en_US M/d/yy, 12 hours") << u"en_US"_s << u"3/4/26"_s << u"1:05:03 PM"_s;
        QTest::newRow("en_GB dd/MM/yyyy") << u"en_GB"_s << u"04/03/2026"_s << u"13:05:03"_s;
        QTest::newRow("en_AU d/M/yy, 12 hours") << u"en_AU"_s << u"4/3/26"_s << u"1:05:03 pm"_s;
        QTest::newRow("es_ES d/M/yy") << u"es_ES"_s << u"4/3/26"_s << u"13:05:03"_s;
        QTest::newRow("pl_PL d.MM.yyyy") << u"pl_PL"_s << u"4.03.2026"_s << u"13:05:03"_s;
        QTest::newRow("sv_SE yyyy-MM-dd") << u"sv_SE"_s << u"2026-03-04"_s << u"13:05:03"_s;
        QTest::newRow("en_CA yyyy-MM-dd, a.m./p.m.") << u"en_CA"_s << u"2026-03-04"_s << u"1:05:03 p.m."_s;
        QTest::newRow("ja_JP yyyy/MM/dd") << u"ja_JP"_s << u"2026/03/04"_s << u"13:05:03"_s;
        QTest::newRow("hu_HU yyyy. MM. dd.") << u"hu_HU"_s << u"2026. 03. 04."_s << u"13:05:03"_s;
        QTest::newRow("fi_FI d.M.yyyy, dots in the time") << u"fi_FI"_s << u"4.3.2026"_s << u"13.05.03"_s;
        QTest::newRow("bg_BG d.MM.yy г.") << u"bg_BG"_s << u"4.03.26 г."_s << u"13:05:03"_s;
    }
    void momentsInTheLocalesPatterns()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        const QDateTime written(QDate(2026, 3, 4), QTime(13, 5, 3));
        const auto patterns = TClockPatterns::fromLocale(QLocale(locale));
        const TReportFields fields{u"А"_s,
                                   u"Б"_s,
                                   u"7"_s,
                                   u"5"_s,
                                   patterns.dateText(written.date()),
                                   patterns.timeText(written.time())};
        const auto result = Report::parse(Report::compose(fields));
        QVERIFY2(result.report, qPrintable(result.reason));
        QCOMPARE(result.report->date, date);
        QCOMPARE(result.report->time, time);
        QCOMPARE(result.report->moment, written);
    }

    void writtenMoments_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("moment"); // empty: cannot be read
        QTest::newRow("midnight, 12 hours") << u"3/4/26"_s << u"12:05:03 AM"_s << u"2026-03-04T00:05:03"_s;
        QTest::newRow("noon, 12 hours") << u"3/4/26"_s << u"12:05:03 PM"_s << u"2026-03-04T12:05:03"_s;
        QTest::newRow("Ukrainian дп/пп") << u"04.03.26"_s << u"1:05:03 пп"_s << u"2026-03-04T13:05:03"_s;
        QTest::newRow("designator first") << u"2026/3/4"_s << u"PM 1:05:03"_s << u"2026-03-04T13:05:03"_s;
        QTest::newRow("day above 12 decides: M/d")
            << u"12/15/26"_s << u"09:05:03"_s << u"2026-12-15T09:05:03"_s;
        QTest::newRow("day above 12 decides: d/M")
            << u"15/12/26"_s << u"9:05:03 AM"_s << u"2026-12-15T09:05:03"_s;
        QTest::newRow("no seconds") << u"15.12.26"_s << u"09:05"_s << u"2026-12-15T09:05:00"_s;
        QTest::newRow("no such day") << u"31.02.26"_s << u"09:05:03"_s << QString();
        QTest::newRow("no such hour") << u"15.12.26"_s << u"25:05:03"_s << QString();
        QTest::newRow("13 o'clock PM") << u"15.12.26"_s << u"13:05:03 PM"_s << QString();
        // Either half of the day: the file's time chooses (settlesTheDateByTheFilesTime).
        QTest::newRow("a designator lost to ?")
            << u"26. 3. 4."_s << u"?? 1:05:03"_s << u"2026-03-04T01:05:03"_s;
        QTest::newRow("digits lost to ?") << u"\?\?/\?\?/\?\?\?\?"_s << u"\?\?:\?\?:\?\?"_s << QString();
        QTest::newRow("a month in words") << u"4 Mar 2026"_s << u"13:05:03"_s << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void writtenMoments()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, moment);
        QCOMPARE(writtenMoment(date, time).toString(Qt::ISODate), moment);
    }

    // A report is written just before its file: of the moments its date and time can stand for, the one
    // nearest the file's time is taken, never one after it, and what cannot be trusted is marked.
    void settlesTheDateByTheFilesTime_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("fileTime");
        QTest::addColumn<QString>("moment"); // empty: stands by the file's time
        QTest::addColumn<QString>("mark");
        QTest::newRow("written two seconds before its file")
            << u"15.12.26"_s << u"09:05:03"_s << iso("2026-12-15T09:05:05") << u"2026-12-15T09:05:03"_s
            << QString();
        QTest::newRow("an hour after its file: another computer's clock")
            << u"15.12.26"_s << u"10:05:03"_s << iso("2026-12-15T09:05:05") << u"2026-12-15T10:05:03"_s
            << QString();
        QTest::newRow("01.01.99 is 2099: after its file")
            << u"01.01.99"_s << u"09:05:03"_s << iso("2026-12-15T09:05:05") << u"2099-01-01T09:05:03"_s
            << u"doubtful"_s;
        QTest::newRow("two days after its file")
            << u"12.12.26"_s << u"09:05:03"_s << iso("2026-12-10T09:05:05") << u"2026-12-12T09:05:03"_s
            << u"doubtful"_s;
        QTest::newRow("in the future, and its file too")
            << u"20.12.26"_s << u"09:05:03"_s << iso("2026-12-20T09:05:05") << u"2026-12-20T09:05:03"_s
            << u"doubtful"_s;
        QTest::newRow("unreadable: stands by its file's time")
            << u"??.??.??"_s << u"??:??:??"_s << iso("2026-12-15T09:05:05") << QString() << u"unreadable"_s;
        QTest::newRow("unreadable, its file dated 2099")
            << u"??.??.??"_s << u"??:??:??"_s << iso("2099-01-01T00:00:00") << QString() << u"doubtful"_s;
        QTest::newRow("its file dated 2099, the date readable")
            << u"15.12.26"_s << u"09:05:03"_s << iso("2099-01-01T00:00:00") << u"2026-12-15T09:05:03"_s
            << QString();
        QTest::newRow("3/4/26 with its file of 4 March: M/d/yy")
            << u"3/4/26"_s << u"13:05:03"_s << iso("2026-03-04T13:05:05") << u"2026-03-04T13:05:03"_s
            << QString();
        QTest::newRow("3/4/26 with its file of 3 March: d/M/yy")
            << u"3/4/26"_s << u"13:05:03"_s << iso("2026-04-03T13:05:05") << u"2026-04-03T13:05:03"_s
            << QString();
        QTest::newRow("26-03-04: yy-MM-dd") << u"26-03-04"_s << u"13:05:03"_s << iso("2026-03-04T13:05:05")
                                            << u"2026-03-04T13:05:03"_s << QString();
        QTest::newRow("26/12/15: yy/MM/dd") << u"26/12/15"_s << u"13:05:03"_s << iso("2026-12-15T13:05:05")
                                            << u"2026-12-15T13:05:03"_s << QString();
        QTest::newRow("3/4/26 with its file saved again in May: either, marked")
            << u"3/4/26"_s << u"13:05:03"_s << iso("2026-05-10T08:00:00") << u"2026-04-03T13:05:03"_s
            << u"ambiguous"_s;
        QTest::newRow("AM or PM lost to ?: by the file's time, marked")
            << u"26. 3. 4."_s << u"?? 1:05:03"_s << iso("2026-03-04T13:05:05") << u"2026-03-04T13:05:03"_s
            << u"ambiguous"_s;
    }
    void settlesTheDateByTheFilesTime()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDateTime, fileTime);
        QFETCH(QString, moment);
        QFETCH(QString, mark);
        auto read = Report::parse(Report::compose({u"А"_s, u"Б"_s, u"7"_s, u"5"_s, date, time}));
        QVERIFY2(read.report, qPrintable(read.reason));
        Report::settle(*read.report, fileTime, iso("2026-12-15T12:00:00"));
        QCOMPARE(read.report->moment.toString(Qt::ISODate), moment);
        QCOMPARE(markOf(*read.report), mark);
    }

    // Where the numbers alone cannot tell day, month and year apart, the date as the clock writes it is
    // read as written, by the time of the file it was saved in.
    void ambiguousLocalesReadByTheFilesTime_data()
    {
        QTest::addColumn<QString>("locale");
        // The locales whose dates, as the clock writes them, the likeliest reading alone gets wrong, and
        // three whose day, month and year order a teacher would not guess.
        QStringList ambiguous{u"en_BI"_s, u"eo"_s, u"eu_ES"_s};
        for (const QString& name : ambiguous)
            QTest::newRow(qPrintable(name)) << name;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const auto patterns = TClockPatterns::fromLocale(locale);
            for (const QDateTime& written : ambiguousMoments()) {
                const QDateTime read =
                    writtenMoment(patterns.dateText(written.date()), patterns.timeText(written.time()));
                if (read.isValid() && read.date() != written.date() && !ambiguous.contains(locale.name())) {
                    ambiguous << locale.name();
                    QTest::newRow(qPrintable(locale.name())) << locale.name();
                }
            }
        }
    }
    void ambiguousLocalesReadByTheFilesTime()
    {
        QFETCH(QString, locale);
        const auto patterns = TClockPatterns::fromLocale(QLocale(locale));
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(u"report.rtf"_s);
        for (const QDateTime& written : ambiguousMoments()) {
            Report::write(path,
                          Report::compose({u"А"_s, u"Б"_s, u"7"_s, u"5"_s, patterns.dateText(written.date()),
                                           patterns.timeText(written.time())}));
            setModified(path, written.addSecs(2));
            const auto read = Report::read(path);
            QVERIFY2(read.report, qPrintable(read.reason));
            QCOMPARE(read.report->moment, written);
            QVERIFY(!read.report->dateDoubtful);
        }
    }

    // Every locale Qt knows: the date and time as the clock writes them, saved in Windows-1251 and read
    // by the file's time, are the moment written, or marked as not read; never another moment.
    void everyLocaleReadsBackRightOrMarked()
    {
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        QVERIFY(locales.size() > 300);
        const QDateTime moments[]{iso("2026-03-04T13:05:03"), iso("2026-12-15T09:05:03"),
                                  iso("2026-01-02T00:00:00"), iso("2026-11-12T12:30:45"),
                                  iso("2031-05-07T23:59:59"), iso("2012-10-11T01:02:03")};
        QStringList wrong;
        int right = 0, marked = 0, wrongAlone = 0;
        for (const QLocale& locale : locales) {
            const auto patterns = TClockPatterns::fromLocale(locale);
            for (const QDateTime& written : moments) {
                const QString date = patterns.dateText(written.date());
                const QString time = patterns.timeText(written.time());
                auto read = Report::parse(Report::compose({u"А"_s, u"Б"_s, u"7"_s, u"5"_s, date, time}));
                if (!read.report) {
                    wrong << u"%1 %2 %3: %4"_s.arg(locale.name(), date, time, read.reason);
                    continue;
                }
                Report::TReadReport& r = *read.report;
                if (r.moment.isValid() && r.moment != written)
                    ++wrongAlone; // the likeliest reading, without the file's time
                Report::settle(r, written.addSecs(3), written.addSecs(60));
                if (r.moment.isValid() && r.moment != written)
                    wrong << u"%1 \"%2 в %3\": read %4"_s.arg(locale.name(), r.date, r.time,
                                                              r.moment.toString(Qt::ISODate));
                else if (!r.moment.isValid() && r.dateNote.isEmpty())
                    wrong << u"%1 \"%2 в %3\": unread, unmarked"_s.arg(locale.name(), r.date, r.time);
                else if (r.dateNote.isEmpty())
                    ++right;
                else
                    ++marked;
            }
        }
        qInfo("%lld locales: %d read right, %d marked, %lld wrong; without the file's time %d would be wrong",
              qlonglong(locales.size()), right, marked, qlonglong(wrong.size()), wrongAlone);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
    }

    // Only names ending in .rtf are read; a save's temporary file left behind is said to be one.
    void filesByTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // empty: read as a report
        QTest::newRow("a report") << u"Бойко Ірина.rtf"_s << QString();
        QTest::newRow("in capitals") << u"БОЙКО ІРИНА.RTF"_s << QString();
        QTest::newRow("in mixed case") << u"Бойко Ірина.Rtf"_s << QString();
        QTest::newRow("a save left unfinished") << u"Бойко Ірина.rtf.AbC123"_s << u"незавершене збереження"_s;
        QTest::newRow("a save left unfinished, in capitals")
            << u"Б.RTF.zz9Z0a"_s << u"незавершене збереження"_s;
        QTest::newRow("five after the dot") << u"Бойко Ірина.rtf.AbC12"_s << u"не звіт: не .rtf"_s;
        QTest::newRow("seven after the dot") << u"Бойко Ірина.rtf.AbC1234"_s << u"не звіт: не .rtf"_s;
        QTest::newRow("not letters or digits") << u"Бойко Ірина.rtf.AbC-12"_s << u"не звіт: не .rtf"_s;
        QTest::newRow("an editor's backup") << u"Бойко Ірина.rtf~"_s << u"не звіт: не .rtf"_s;
        QTest::newRow("another file's save") << u"нотатки.txt.AbC123"_s << u"не звіт: не .rtf"_s;
        QTest::newRow("notes") << u"нотатки.txt"_s << u"не звіт: не .rtf"_s;
        QTest::newRow("no extension") << u"rtf"_s << u"не звіт: не .rtf"_s;
    }
    void filesByTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QCOMPARE(Report::notAReportByName(name).value_or(QString()), reason);
    }

    // Nothing but a regular file is ever opened to read: a fifo, a device and links to them are looked
    // at through a descriptor that opens nothing, and inotify sees no open of them.
    void neverOpensAFifoOrADevice_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("a fifo") << false << false;
        QTest::newRow("a link to a fifo") << false << true;
        QTest::newRow("a device node") << true << false;
        QTest::newRow("a link to a device node") << true << true;
    }
    void neverOpensAFifoOrADevice()
    {
#ifdef Q_OS_WIN
        QSKIP("fifos, devices and counting opens with inotify: Linux's own");
#else
        QFETCH(bool, device);
        QFETCH(bool, throughALink);
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString target = d.filePath(u"target"_s);
        const QByteArray name = QFile::encodeName(target);
        if (device) {
            if (mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) // as /dev/null
                QSKIP("no right to make a device node here");
        } else {
            QCOMPARE(mkfifo(name.constData(), 0644), 0);
        }
        const QString path = throughALink ? d.filePath(u"link.rtf"_s) : target;
        if (throughALink)
            QVERIFY(QFile::link(target, path));
        const OpenWatch watch(target);
        const QString read = withinAMinute([&] { return described(Report::read(path)); },
                                           [&] { close(open(name.constData(), O_WRONLY | O_NONBLOCK)); });
        QCOMPARE(read, device ? u"reason=не звичайний файл"_s : u"reason=не звичайний файл, а канал"_s);
        QCOMPARE(watch.opens(), 0);
#endif
    }

    // A link switched over and over between a report and a fifo while it is read: each read is the
    // report or the fifo turned down, and the fifo is never opened.
    void aLinkFlippingBetweenAFileAndAFifo()
    {
#ifdef Q_OS_WIN
        QSKIP("links and fifos: Linux's own");
#else
        QTemporaryDir dir;
        const QDir d(dir.path());
        QFile report(d.filePath(u"report"_s));
        QVERIFY(report.open(QIODevice::WriteOnly) && report.write(fixture()) == fixture().size());
        report.close();
        QCOMPARE(mkfifo(QFile::encodeName(d.filePath(u"fifo"_s)).constData(), 0644), 0);
        const QString path = d.filePath(u"flip.rtf"_s);
        QVERIFY(QFile::link(u"report"_s, path));
        const OpenWatch watch(d.filePath(u"fifo"_s));

        std::atomic<bool> done = false;
        std::atomic<int> flips = 0;
        const std::unique_ptr<QThread> flipper(QThread::create([&] {
            const QByteArray link = QFile::encodeName(path),
                             spare = QFile::encodeName(d.filePath(u"spare"_s));
            for (int i = 0; !done; ++i) {
                ::unlink(spare.constData());
                if (::symlink(i % 2 ? "report" : "fifo", spare.constData()) == 0 &&
                    ::rename(spare.constData(), link.constData()) == 0)
                    ++flips;
            }
        }));
        flipper->start();
        // The gap a check-then-open leaves is a few microseconds wide: it shows within some ten thousand
        // reads, and the reading stops at the first open seen.
        QStringList odd;
        int reports = 0, fifos = 0, opens = 0;
        for (int i = 1; i <= 100'000 && odd.size() < 5 && opens == 0; ++i) {
            if (i % 1000 == 0)
                opens += watch.opens();
            const QString read = described(Report::read(path));
            if (read == Seven)
                ++reports;
            else if (read == u"reason=не звичайний файл, а канал"_s)
                ++fifos;
            else
                odd << read;
        }
        done = true;
        flipper->wait();
        QVERIFY2(odd.isEmpty(), qPrintable(odd.join(u'\n')));
        QVERIFY2(reports > 0 && fifos > 0,
                 qPrintable(u"%1 reports, %2 fifos, %3 flips"_s.arg(reports).arg(fifos).arg(flips)));
        QCOMPARE(opens + watch.opens(), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestReportReading)
#include "tst_reportreading.moc"
