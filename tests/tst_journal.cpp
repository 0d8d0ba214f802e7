// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's journal on Qt's offscreen platform: a folder of reports written by the program's own
// writer, shown, sorted, filtered, charted and exported, and kept current as files come and go.
#include "clock.h"
#include "enginesupport.h"
#include "gradechart.h"
#include "journalfolder.h"
#include "journalwindow.h"
#include "reporttable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QTreeView>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every wait is for a condition; this is only the ceiling, for a busy machine.
constexpr int Ceiling = 30'000;

// A report as the program writes it, the date and time as the given locale's clock writes them.
void writeReport(const QString& path, const QString& surname, const QString& givenName, int correct,
                 const QDateTime& moment, const char* locale = "uk_UA")
{
    const auto patterns = TClockPatterns::fromLocale(QLocale(QString::fromLatin1(locale)));
    Report::write(
        path, Report::compose({surname, givenName, QString::number(correct), QString::number(12 - correct),
                               patterns.dateText(moment.date()), patterns.timeText(moment.time())}));
}

// Writes over the file where it stands, as an editor or a plain write does (no new file renamed over it).
void writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QDateTime at(int day, int hour, int minute, int second = 0)
{
    return {QDate(2026, 12, day), QTime(hour, minute, second)};
}

// The pupils of the rows shown, top to bottom.
QStringList shownPupils(const TJournalWindow& journal)
{
    QStringList pupils;
    const QAbstractItemModel& rows = journal.shownRows();
    for (int row = 0; row < rows.rowCount(); ++row)
        pupils << rows.index(row, TReportTable::Pupil).data().toString();
    return pupils;
}

QString shownCell(const TJournalWindow& journal, const QString& pupil, int column)
{
    const QAbstractItemModel& rows = journal.shownRows();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.index(row, TReportTable::Pupil).data().toString() == pupil)
            return rows.index(row, column).data().toString();
    return u"<no row>"_s;
}

// "file: reason" for each entry of the list of files that are not reports, in the list's order.
QStringList unreadEntries(const TJournalWindow& journal)
{
    QStringList entries;
    const QAbstractItemModel* list = journal.unreadList()->model();
    for (int i = 0; i < list->rowCount(); ++i)
        entries << list->index(i, 0).data().toString() + u": "_s + list->index(i, 1).data().toString();
    return entries;
}

// The folder is read on a worker thread: the rows are all in once the read is done.
bool readWhole(const TJournalWindow& journal)
{
    return QTest::qWaitFor([&] { return !journal.journalFolder().isReading(); }, Ceiling);
}

// Opens the folder and waits until it is read.
void openAndRead(TJournalWindow& journal, const QString& folder)
{
    journal.openFolder(folder);
    QVERIFY(readWhole(journal));
}

// What is in a folder, down to the nanosecond of each file's time: the journal must leave it all so.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat s {
        };
        lstat(QFile::encodeName(info.filePath()).constData(), &s);
        entries << u"%1 %2 %3.%4 %5"_s.arg(info.fileName())
                       .arg(s.st_size)
                       .arg(s.st_mtim.tv_sec)
                       .arg(s.st_mtim.tv_nsec)
                       .arg(s.st_mode);
    }
    return entries;
}

// Five pupils whose names, counts, dates (in four locales' patterns and one that cannot be read) and
// file names all sort differently.
struct FivePupils {
    QTemporaryDir dir;
    QDir folder{dir.path()};

    FivePupils()
    {
        writeReport(folder.filePath(u"01.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7, at(15, 9, 5, 3));
        writeReport(folder.filePath(u"02.rtf"_s), u"Ґалаґан"_s, u"Ірина"_s, 12, at(14, 13, 5, 3), "en_US");
        writeReport(folder.filePath(u"03.rtf"_s), u"Єременко"_s, u"Олег"_s, 3, at(15, 8, 0), "sv_SE");
        writeReport(folder.filePath(u"05.rtf"_s), u"Бондаренко"_s, u"Анна"_s, 0, at(14, 23, 59, 59), "ru_RU");
        // Written where the digits came out as "?": it stands by its file's time, 13 December 10:00.
        Report::write(folder.filePath(u"04.rtf"_s), Report::compose({u"Іваненко"_s, u"Ліна"_s, u"10"_s,
                                                                     u"2"_s, u"??.??.??"_s, u"??:??:??"_s}));
        QFile file(folder.filePath(u"04.rtf"_s));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(at(13, 10, 0), QFileDevice::FileModificationTime));
    }
};

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    // Every report of the folder is a row; every other file is listed with its reason; a subfolder is
    // read only when ticked. Nothing in the folder is touched.
    void readsTheFolder()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeReport(folder.filePath(u"Шевченко Тарас.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7, at(15, 9, 5));
        writeReport(folder.filePath(u"Косач Леся.rtf"_s), u"Косач"_s, u"Леся"_s, 12, at(15, 9, 7));
        QVERIFY(folder.mkdir(u"7-Б"_s));
        writeReport(folder.filePath(u"7-Б/Франко Іван.rtf"_s), u"Франко"_s, u"Іван"_s, 4, at(15, 9, 9));
        Report::write(folder.filePath(u"нотатки.txt"_s), "7-A\n");
        Report::write(folder.filePath(u"порожній.rtf"_s), "");
        const QByteArray report =
            Report::compose({u"А"_s, u"Б"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:03"_s});
        Report::write(folder.filePath(u"обірваний.rtf"_s), report.chopped(7));
        Report::write(folder.filePath(u"сім.rtf"_s), QByteArray(report).replace("- 7", "- ?"));
        QVERIFY(QFile::link(folder.filePath(u"немає.rtf"_s), folder.filePath(u"посилання.rtf"_s)));
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(u"канал.rtf"_s)).constData(), 0644), 0);
        QFile big(folder.filePath(u"великий.rtf"_s));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30));
        big.close();
        Report::write(folder.filePath(u".Шевченко Тарас.rtf.swp"_s), "editor's"); // hidden: not listed
        const QStringList before = snapshot(folder.path()) + snapshot(folder.filePath(u"7-Б"_s));

        TJournalWindow journal;
        journal.setWithSubfolders(false);
        openAndRead(journal, folder.path());
        QCOMPARE(shownPupils(journal), (QStringList{u"Косач Леся"_s, u"Шевченко Тарас"_s}));
        QCOMPARE(shownCell(journal, u"Косач Леся"_s, TReportTable::Grade), u"12 балів"_s);
        QCOMPARE(shownCell(journal, u"Шевченко Тарас"_s, TReportTable::Correct), u"7"_s);
        QCOMPARE(shownCell(journal, u"Шевченко Тарас"_s, TReportTable::Wrong), u"5"_s);
        QCOMPARE(shownCell(journal, u"Шевченко Тарас"_s, TReportTable::Date), u"15.12.26"_s);
        QCOMPARE(shownCell(journal, u"Шевченко Тарас"_s, TReportTable::Time), u"09:05:00"_s);
        QCOMPARE(shownCell(journal, u"Шевченко Тарас"_s, TReportTable::File), u"Шевченко Тарас.rtf"_s);
        QCOMPARE(unreadEntries(journal), (QStringList{
                                             u"великий.rtf: завеликий для звіту"_s,
                                             u"канал.rtf: не звичайний файл, а канал"_s,
                                             u"нотатки.txt: не звіт"_s,
                                             u"обірваний.rtf: обірваний звіт"_s,
                                             u"порожній.rtf: порожній файл"_s,
                                             u"посилання.rtf: посилання нікуди не веде"_s,
                                             u"сім.rtf: кількість вірних відповідей — не число"_s,
                                         }));
        QCOMPARE(journal.findChild<QGroupBox*>()->title(), u"Не прочитано: 7"_s);

        journal.subfoldersBox()->click();
        QVERIFY(readWhole(journal));
        QCOMPARE(shownPupils(journal), (QStringList{u"Косач Леся"_s, u"Франко Іван"_s, u"Шевченко Тарас"_s}));
        QCOMPARE(shownCell(journal, u"Франко Іван"_s, TReportTable::File), u"7-Б/Франко Іван.rtf"_s);
        QCOMPARE(unreadEntries(journal).size(), 7);

        QVERIFY(!journal.csv().isEmpty());
        QVERIFY(journal.printout());
        QCOMPARE(snapshot(folder.path()) + snapshot(folder.filePath(u"7-Б"_s)), before);
    }

    // Each column sorts, both ways; the pupils in the order of the Ukrainian alphabet, the dates and
    // times in their real order whatever the pattern they were written in.
    void sortsEveryColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        const QString b = u"Бондаренко Анна"_s, g = u"Ґалаґан Ірина"_s, ye = u"Єременко Олег"_s,
                      i = u"Іваненко Ліна"_s, sh = u"Шевченко Тарас"_s;
        QTest::newRow("pupil") << int(TReportTable::Pupil) << QStringList{b, g, ye, i, sh};
        QTest::newRow("correct") << int(TReportTable::Correct) << QStringList{b, ye, sh, i, g};
        QTest::newRow("wrong") << int(TReportTable::Wrong) << QStringList{g, i, sh, ye, b};
        QTest::newRow("grade") << int(TReportTable::Grade) << QStringList{b, ye, sh, i, g};
        QTest::newRow("date") << int(TReportTable::Date) << QStringList{i, g, b, ye, sh};
        QTest::newRow("time of day") << int(TReportTable::Time) << QStringList{ye, sh, i, g, b};
        QTest::newRow("file") << int(TReportTable::File) << QStringList{sh, g, ye, i, b};
    }
    void sortsEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        journal.table()->sortByColumn(column, Qt::AscendingOrder);
        QCOMPARE(shownPupils(journal), ascending);
        journal.table()->sortByColumn(column, Qt::DescendingOrder);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(shownPupils(journal), ascending);
    }

    // A click on a column's header sorts by it, as the teacher does it.
    void aHeaderClickSorts()
    {
        FivePupils pupils;
        TJournalWindow journal;
        journal.resize(900, 500);
        journal.show();
        openAndRead(journal, pupils.folder.path());
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        QHeaderView* header = journal.table()->horizontalHeader();
        const int x =
            header->sectionViewportPosition(TReportTable::Date) + header->sectionSize(TReportTable::Date) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), int(TReportTable::Date));
        const QStringList byDate{u"Іваненко Ліна"_s, u"Ґалаґан Ірина"_s, u"Бондаренко Анна"_s,
                                 u"Єременко Олег"_s, u"Шевченко Тарас"_s};
        const QStringList shown = shownPupils(journal);
        QVERIFY2(shown == byDate || shown == QStringList(byDate.rbegin(), byDate.rend()),
                 qPrintable(shown.join(u", "_s)));
    }

    // The filter narrows the rows by pupil, whatever the case and the apostrophe typed; the summary
    // and the chart follow the rows shown.
    void filtersByPupil_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pupils");
        QTest::addColumn<QString>("summary");
        const QString all = u"Звітів: 4, учнів: 4, середня оцінка: 7,8"_s;
        QTest::newRow("nothing") << QString()
                                 << QStringList{u"Дем’янчук Олег"_s, u"Шевченко Остап"_s, u"Шевченко Тарас"_s,
                                                u"Шевчук Ірина"_s}
                                 << all;
        QTest::newRow("a surname's beginning")
            << u"шевч"_s << QStringList{u"Шевченко Остап"_s, u"Шевченко Тарас"_s, u"Шевчук Ірина"_s}
            << u"Звітів: 3, учнів: 3, середня оцінка: 8,3"_s;
        QTest::newRow("a given name in capitals") << u"ТАРАС"_s << QStringList{u"Шевченко Тарас"_s}
                                                  << u"Звітів: 1, учнів: 1, середня оцінка: 12,0"_s;
        QTest::newRow("surname and given name") << u"шевченко о"_s << QStringList{u"Шевченко Остап"_s}
                                                << u"Звітів: 1, учнів: 1, середня оцінка: 4,0"_s;
        QTest::newRow("a typewriter apostrophe") << u"дем'ян"_s << QStringList{u"Дем’янчук Олег"_s}
                                                 << u"Звітів: 1, учнів: 1, середня оцінка: 6,0"_s;
        QTest::newRow("no one") << u"Франко"_s << QStringList{} << u"Звітів: 0, учнів: 0"_s;
    }
    void filtersByPupil()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, pupils);
        QFETCH(QString, summary);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeReport(folder.filePath(u"1.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 12, at(15, 9, 0));
        writeReport(folder.filePath(u"2.rtf"_s), u"Шевченко"_s, u"Остап"_s, 4, at(15, 9, 1));
        writeReport(folder.filePath(u"3.rtf"_s), u"Шевчук"_s, u"Ірина"_s, 9, at(15, 9, 2));
        writeReport(folder.filePath(u"4.rtf"_s), u"Дем’янчук"_s, u"Олег"_s, 6, at(15, 9, 3));
        TJournalWindow journal;
        journal.show();
        openAndRead(journal, folder.path());
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        journal.filterField()->setFocus();
        for (const QChar c : typed) // QTest::keyClicks cannot send Cyrillic
            QTest::sendKeyEvent(QTest::Click, journal.filterField(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCOMPARE(journal.filterField()->text(), typed);
        QCOMPARE(shownPupils(journal), pupils);
        QTRY_COMPARE_WITH_TIMEOUT(journal.summaryLabel()->text(), summary, Ceiling);
    }

    // Several reports of one pupil are all shown; the newest (by the moment written in it, whatever
    // the pattern) is marked, and only it counts in the summary and the chart.
    void marksTheNewestOfAPupil()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeReport(folder.filePath(u"перший.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 5, at(15, 9, 5));
        writeReport(folder.filePath(u"другий.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 9, at(15, 13, 20), "en_US");
        writeReport(folder.filePath(u"третій.rtf"_s), u"шевченко "_s, u"тарас"_s, 11, at(15, 10, 40));
        writeReport(folder.filePath(u"Косач.rtf"_s), u"Косач"_s, u"Леся"_s, 3, at(15, 8, 0));
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        QCOMPARE(journal.shownRows().rowCount(), 4);
        QStringList marked, bold;
        const QAbstractItemModel& rows = journal.shownRows();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
            const QString file = rows.index(row, TReportTable::File).data().toString();
            if (pupil.data(TReportTable::NewestRole).toBool())
                marked << file;
            if (pupil.data(Qt::FontRole).value<QFont>().bold())
                bold << file;
        }
        marked.sort();
        QCOMPARE(marked, (QStringList{u"Косач.rtf"_s, u"другий.rtf"_s}));
        QCOMPARE(bold, QStringList{u"другий.rtf"_s}); // one report alone needs no mark
        QTRY_COMPARE_WITH_TIMEOUT(journal.summaryLabel()->text(),
                                  u"Звітів: 4, учнів: 2, середня оцінка: 6,0"_s, Ceiling);
        QCOMPARE(journal.chart()->accessibleDescription(), u"9 балів: 1 учень; 3 бала: 1 учень"_s);
    }

    // The bars of a known class, measured in the picture the chart paints at 200 %: heights in the
    // ratio of the counts, edges on whole pixels.
    void chartBarsForAKnownSet()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QList<int> grades{12, 12, 12, 12, 10, 10, 7, 0};
        for (int i = 0; i < grades.size(); ++i)
            writeReport(folder.filePath(u"%1.rtf"_s.arg(i)), u"Учень"_s, QString::number(i), grades[i],
                        at(15, 9, i));
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        TGradeChart* chart = journal.chart();
        QTRY_COMPARE_WITH_TIMEOUT(chart->counts()[12], 4, Ceiling);
        QCOMPARE(chart->accessibleName(), u"Оцінки учнів"_s);
        QCOMPARE(chart->accessibleDescription(),
                 u"12 балів: 4 учні; 10 балів: 2 учні; 7 балів: 1 учень; 0 балів: 1 учень"_s);

        // The same counts in a chart of a size of the test's own, outside the window's layout.
        TGradeChart alone;
        alone.setCounts(chart->counts(), QString());
        alone.resize(420, 260);
        const QColor background(Qt::white);
        QImage picture(alone.size() * 2, QImage::Format_RGB32);
        picture.setDevicePixelRatio(2);
        picture.fill(background);
        alone.render(&picture, {}, {}, QWidget::DrawChildren);
        // Each bar's height in device pixels, down the column through its middle from the base up.
        QMap<int, int> heights;
        for (int grade = 0; grade <= 12; ++grade) {
            const QRectF bar = alone.barRect(grade);
            if (bar.isEmpty())
                continue;
            const int x = int(bar.center().x() * 2);
            const QRgb colour = picture.pixel(x, int(bar.center().y() * 2));
            int height = 0;
            for (int y = int(bar.bottom() * 2) - 1; y >= 0 && picture.pixel(x, y) == colour; --y)
                ++height;
            heights[grade] = height;
            // Across the middle of the bar every pixel is the bar's or the background's: no smeared edge.
            for (int across = int(bar.left() * 2) - 3; across <= int(bar.right() * 2) + 3; ++across) {
                const QRgb pixel = picture.pixel(across, int(bar.center().y() * 2));
                QVERIFY2(pixel == colour || pixel == background.rgb(),
                         qPrintable(u"grade %1, x %2: %3"_s.arg(grade).arg(across).arg(pixel, 0, 16)));
            }
        }
        QCOMPARE(heights.keys(), (QList<int>{0, 7, 10, 12}));
        // Against the tallest bar, each within a pixel (every edge lies on the nearest whole pixel).
        const double most = heights[12];
        QVERIFY(most > 200);
        QVERIFY2(qAbs(heights[10] - most / 2) <= 1, qPrintable(QString::number(heights[10])));
        QVERIFY2(qAbs(heights[7] - most / 4) <= 1, qPrintable(QString::number(heights[7])));
        QVERIFY2(qAbs(heights[0] - most / 4) <= 1, qPrintable(QString::number(heights[0])));
    }

    // The export of a known class, byte for byte: a byte-order mark, a header row, fields with a comma,
    // a quote or a line break in quotes (quotes doubled), CR LF after every line, the rows as shown.
    void csvBytesForAKnownSet()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeReport(folder.filePath(u"Шевченко.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7, at(15, 9, 5, 3));
        writeReport(folder.filePath(u"Квітка, \"Грицько\".rtf"_s), u"Квітка-Основ’яненко"_s,
                    u"Григорій \"Грицько\""_s, 12, at(15, 9, 6, 0), "en_US");
        writeReport(folder.filePath(u"а,б.rtf"_s), u"Дем’ян,"_s, u"Олег"_s, 1, at(14, 23, 0, 0), "en_GB");
        writeReport(folder.filePath(u"formula.rtf"_s), u"=1+1"_s, u"Ігор"_s, 3, at(14, 10, 0, 0));
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Учень,Вірних,Не вірних,Оцінка,Дата,Час,Файл\r\n"
            "'=1+1 Ігор,3,9,3,14.12.26,10:00:00,formula.rtf\r\n"
            "\"Дем’ян, Олег\",1,11,1,14/12/2026,23:00:00,\"а,б.rtf\"\r\n"
            "\"Квітка-Основ’яненко Григорій \"\"Грицько\"\"\",12,0,12,12/15/26,9:06:00 AM,"
            "\"Квітка, \"\"Грицько\"\".rtf\"\r\n"
            "Шевченко Тарас,7,5,7,15.12.26,09:05:03,Шевченко.rtf\r\n";
        QCOMPARE(journal.csv(), expected);

        journal.filterField()->setText(u"тарас"_s); // only what is shown is exported
        QCOMPARE(journal.csv(), QByteArray("\xEF\xBB\xBF"
                                           "Учень,Вірних,Не вірних,Оцінка,Дата,Час,Файл\r\n"
                                           "Шевченко Тарас,7,5,7,15.12.26,09:05:03,Шевченко.rtf\r\n"));
    }

    // "Експорт у CSV" through its save dialog: the file holds the CSV whole, or, where the disk takes
    // fewer bytes (a file-size limit stands in for a full disk), the earlier file stays as it was and
    // the teacher is told.
    void csvExportIsWholeOrNothing_data()
    {
        QTest::addColumn<rlim_t>("limit");
        QTest::addColumn<bool>("written");
        QTest::newRow("room enough") << RLIM_INFINITY << true;
        QTest::newRow("no byte fits") << rlim_t(0) << false;
        QTest::newRow("the header fits") << rlim_t(100) << false;
    }
    void csvExportIsWholeOrNothing()
    {
        QFETCH(rlim_t, limit);
        QFETCH(bool, written);
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        QTemporaryDir out;
        const QString path = QDir(out.path()).filePath(u"клас.csv"_s);
        const QByteArray earlier = "an earlier export\r\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        file.close();

        // The save dialog is given the file's name and replaces it; the box that may follow is read.
        QString told;
        bool named = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); dialog && !named) {
                // Typed into the name field: selectFile() leaves the field alone while it has the focus.
                dialog->setDirectory(out.path());
                if (auto* field = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s))
                    field->setText(QFileInfo(path).fileName());
                if (dialog->selectedFiles() != QStringList{path})
                    return; // the next tick tries again
                named = true;
                // Queued: a box the dialog asks from its accept() must find this timer free to answer it.
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* replace = box->button(QMessageBox::Yes)) {
                    replace->click(); // the dialog's own question: replace the earlier file
                } else {
                    told = box->text();
                    box->accept();
                }
            }
        });
        answer.start(10);
        // Only the soft limit is lowered, so it can be raised again; the signal would end the test.
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = before;
        lowered.rlim_cur = std::min(limit, before.rlim_max);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
        journal.exportCsv();
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, oldHandler);

        if (written) {
            QCOMPARE(readFile(path), journal.csv());
            QCOMPARE(told, QString());
        } else {
            QCOMPARE(readFile(path), earlier);
            QCOMPARE(told, u"Не вдалося записати %1."_s.arg(path));
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"клас.csv"_s});
    }

    // The printout holds the chart and the table of the rows shown, and prints to a PDF.
    void printsTheTableAndTheChart()
    {
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        const auto document = journal.printout();
        QVERIFY(document->toPlainText().contains(QChar::ObjectReplacementCharacter)); // the chart
        QTextTable* table = nullptr;
        for (QTextBlock block = document->begin(); block.isValid() && !table; block = block.next())
            table = QTextCursor(block).currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), 6);
        QCOMPARE(table->columns(), 7);
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), u"Учень"_s);
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), u"Бондаренко Анна"_s);
        QCOMPARE(table->cellAt(1, 3).firstCursorPosition().block().text(), u"0 балів"_s);

        QTemporaryDir out;
        const QString pdf = out.filePath(u"журнал.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        document->print(&printer);
        QVERIFY(readFile(pdf).startsWith("%PDF-"));
    }

    // Reports saved, changed and removed while the journal is open, seen through the file system's
    // events and, as on a network share, by reading the folder again every second.
    void followsTheFolder_data()
    {
        QTest::addColumn<bool>("reread");
        QTest::newRow("watching") << false;
        QTest::newRow("reading again") << true;
    }
    void followsTheFolder()
    {
        QFETCH(bool, reread);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString taras = folder.filePath(u"Шевченко Тарас.rtf"_s);
        writeReport(taras, u"Шевченко"_s, u"Тарас"_s, 7, at(15, 9, 5));
        TJournalWindow journal;
        journal.setAlwaysReread(reread);
        openAndRead(journal, folder.path());
        QCOMPARE(journal.journalFolder().watch().mode(),
                 reread ? TFolderWatch::Mode::Listing : TFolderWatch::Mode::Watching);
        QCOMPARE(shownPupils(journal), QStringList{u"Шевченко Тарас"_s});

        // Saved as the quiz saves: written aside, then renamed into place.
        const QString lesya = folder.filePath(u"Косач Леся.rtf"_s);
        writeReport(lesya, u"Косач"_s, u"Леся"_s, 12, at(15, 9, 7));
        QTRY_COMPARE_WITH_TIMEOUT(shownPupils(journal), (QStringList{u"Косач Леся"_s, u"Шевченко Тарас"_s}),
                                  Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(journal.summaryLabel()->text(),
                                  u"Звітів: 2, учнів: 2, середня оцінка: 9,5"_s, Ceiling);

        // Written over in place, same size: 7 right becomes 8.
        writeInPlace(taras, Report::compose(
                                {u"Шевченко"_s, u"Тарас"_s, u"8"_s, u"4"_s, u"15.12.26"_s, u"09:05:00"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(shownCell(journal, u"Шевченко Тарас"_s, TReportTable::Grade), u"8 балів"_s,
                                  Ceiling);

        // A report cut off while being written is listed, and becomes a row once it is whole.
        const QString ivan = folder.filePath(u"Франко Іван.rtf"_s);
        const QByteArray whole =
            Report::compose({u"Франко"_s, u"Іван"_s, u"4"_s, u"8"_s, u"15.12.26"_s, u"09:09:00"_s});
        writeInPlace(ivan, whole.first(40));
        QTRY_COMPARE_WITH_TIMEOUT(unreadEntries(journal), QStringList{u"Франко Іван.rtf: обірваний звіт"_s},
                                  Ceiling);
        writeInPlace(ivan, whole);
        QTRY_COMPARE_WITH_TIMEOUT(shownCell(journal, u"Франко Іван"_s, TReportTable::Grade), u"4 бала"_s,
                                  Ceiling);
        QVERIFY(unreadEntries(journal).isEmpty());

        QVERIFY(QFile::remove(lesya));
        QTRY_COMPARE_WITH_TIMEOUT(shownPupils(journal), (QStringList{u"Франко Іван"_s, u"Шевченко Тарас"_s}),
                                  Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(journal.chart()->accessibleDescription(),
                                  u"8 балів: 1 учень; 4 бала: 1 учень"_s, Ceiling);
    }

    // The journal reaches a screen reader: the table, the filter field and the chart are named.
    void namedForAScreenReader()
    {
        TJournalWindow journal;
        QCOMPARE(journal.table()->accessibleName(), u"Звіти учнів"_s);
        const auto labels = journal.findChildren<QLabel*>();
        const auto filterLabel = std::find_if(labels.begin(), labels.end(),
                                              [&](QLabel* l) { return l->buddy() == journal.filterField(); });
        QVERIFY(filterLabel != labels.end());
        QCOMPARE((*filterLabel)->text(), u"&Знайти учня:"_s);
        QCOMPARE(journal.chart()->accessibleDescription(), u"Звітів немає"_s);
        QVERIFY(journal.chart()->focusPolicy() & Qt::TabFocus);
    }
};

int main(int argc, char** argv)
{
    // The journal remembers its folder in the user's settings: here, in a folder of the test's own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    TestJournal tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_journal.moc"
