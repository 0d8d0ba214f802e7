// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's journal on Qt's offscreen platform: a folder of reports written by the program's own
// writer, shown, sorted, filtered, charted and exported, and kept current as files come and go.
#include "classsummary.h"
#include "clock.h"
#include "csvexport.h"
#include "csvreading.h"
#include "enginesupport.h"
#include "gradechart.h"
#include "journalfolder.h"
#include "journalparts.h"
#include "journalwindow.h"
#include "missingpupils.h"
#include "printing.h"
#include "reportfolder.h"
#include "reportorder.h"
#include "reporttable.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <tuple>
#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// A report as an editor may have saved it again, in UTF-8: a name with any character, any date and time.
void writeUtf8Report(const QString& path, const QString& pupil, int correct, const QString& date,
                     const QString& time)
{
    Report::write(path, u"Тестування пройшов учень %1.\r\nРезультати тесту:\r\nВірних відповідей - %2\r\n"
                        u"Не вірних відповідей - %3\r\nТест пройдено: %4 в %5\r\n"_s.arg(pupil)
                            .arg(correct)
                            .arg(12 - correct)
                            .arg(date, time)
                            .toUtf8());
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

// Reports by file name, pupil and time of day.
using Reports = QList<std::tuple<QString, QString, QString>>;

// The files of the rows shown, top to bottom.
QStringList shownFiles(const QAbstractItemModel& rows)
{
    QStringList files;
    for (int row = 0; row < rows.rowCount(); ++row)
        files << rows.index(row, TReportTable::File).data().toString();
    return files;
}

// Answers "Експорт у CSV": types `typed` into the save dialog's name field in `folder`, picks the name
// filter that starts with `filter` (none: the one offered), and answers the question whether to
// replace a file with `replace`. The questions asked are kept.
struct CsvDialogAnswers {
    QString folder;
    QString typed;
    QString filter;
    bool replace = true;
    QStringList questions = {};
    QString offeredFilter = {};

    void exportFrom(TJournalWindow& journal)
    {
        bool named = false, tried = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (tried) { // the question was answered No: the teacher leaves
                    dialog->reject();
                    return;
                }
                if (named)
                    return;
                dialog->setDirectory(folder);
                if (offeredFilter.isEmpty())
                    offeredFilter = dialog->selectedNameFilter();
                if (!filter.isEmpty())
                    for (const QString& f : dialog->nameFilters())
                        if (f.startsWith(filter))
                            dialog->selectNameFilter(f);
                if (auto* field = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s))
                    field->setText(typed);
                if (dialog->selectedFiles() != QStringList{QDir(folder).filePath(typed)} &&
                    dialog->selectedFiles() != QStringList{QDir(folder).filePath(typed + u".csv"_s)})
                    return; // the next tick tries again
                named = true;
                // Queued: a box the dialog asks from its accept() must find this timer free to answer it.
                QMetaObject::invokeMethod(
                    dialog,
                    [dialog, &tried] {
                        static_cast<QDialog*>(dialog)->accept();
                        tried = true;
                    },
                    Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        answer.start(10);
        journal.exportCsv();
    }
};

// "file: reason" for each entry of the list of files that are not reports, in the list's order.
QStringList unreadEntries(const TJournalWindow& journal)
{
    QStringList entries;
    const QAbstractItemModel* list = unreadList(journal)->model();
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

#ifndef Q_OS_WIN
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
#endif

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
#ifdef Q_OS_WIN
        QSKIP("a link to nothing and a fifo among the reports: Linux's own");
#else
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
                                             u"нотатки.txt: не звіт: не .rtf"_s,
                                             u"обірваний.rtf: обірваний звіт"_s,
                                             u"порожній.rtf: порожній файл"_s,
                                             u"посилання.rtf: посилання нікуди не веде"_s,
                                             u"сім.rtf: кількість правильних відповідей — не число"_s,
                                         }));
        QCOMPARE(journal.findChild<QGroupBox*>()->title(), u"Не прочитано: 7"_s);

        subfoldersBox(journal)->click();
        QVERIFY(readWhole(journal));
        QCOMPARE(shownPupils(journal), (QStringList{u"Косач Леся"_s, u"Франко Іван"_s, u"Шевченко Тарас"_s}));
        QCOMPARE(shownCell(journal, u"Франко Іван"_s, TReportTable::File), u"7-Б/Франко Іван.rtf"_s);
        QCOMPARE(unreadEntries(journal).size(), 7);

        QVERIFY(!journal.csv().isEmpty());
        QCOMPARE(journal.printout().rows.size(), 3);
        QCOMPARE(snapshot(folder.path()) + snapshot(folder.filePath(u"7-Б"_s)), before);
#endif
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
    // The window built on a folder shows it as one that opens it once built: the rows, where they are
    // from, the folder remembered for next time, and how the folder is kept current.
    void opensOnTheFolderItIsBuiltOn_data()
    {
        QTest::addColumn<bool>("builtOnIt");
        QTest::addColumn<bool>("alwaysReread");
        QTest::newRow("built on the folder") << true << false;
        QTest::newRow("built on it, read every second") << true << true;
        QTest::newRow("opened once built") << false << false;
    }

    void opensOnTheFolderItIsBuiltOn()
    {
        QFETCH(bool, builtOnIt);
        QFETCH(bool, alwaysReread);
        const QTemporaryDir folder;
        const QDir dir(folder.path() + u"/7-А"_s);
        QVERIFY(dir.mkpath(u"."_s));
        writeReport(dir.filePath(u"Косач Леся.rtf"_s), u"Косач"_s, u"Леся"_s, 12, at(15, 9, 7));
        Report::write(dir.filePath(u"нотатки.txt"_s), "не звіт");

        TJournalWindow journal(builtOnIt ? TJournalOpening{dir.path() + u"/"_s, alwaysReread}
                                         : TJournalOpening{});
        if (!builtOnIt)
            journal.openFolder(dir.path() + u"/"_s);
        QVERIFY(journal.findChild<QProgressBar*>()->isVisibleTo(&journal) ||
                !journal.journalFolder().isReading());
        QVERIFY(readWhole(journal));
        QCOMPARE(shownPupils(journal), QStringList{u"Косач Леся"_s});
        QCOMPARE(unreadEntries(journal), QStringList{u"нотатки.txt: не звіт: не .rtf"_s});
        QCOMPARE(journal.folder(), dir.path());
        QCOMPARE(journal.windowTitle(), u"Журнал результатів — 7-А"_s);
        QCOMPARE(TJournalWindow::lastFolder(), dir.path());
        QCOMPARE(journal.journalFolder().watch().alwaysRereads(), alwaysReread);
    }

    // How far a read has got is shown a few times a second, whatever the number of files read meanwhile:
    // the last count always, and a read that begins at once.
    void showsHowFarTheReadHasGot()
    {
        TJournalWindow journal;
        const auto* bar = journal.findChild<QProgressBar*>();
        TJournalFolder& folder = journal.journalFolder();
        const auto shows = [&](int done, int total) {
            return QTest::qWaitFor([&] { return bar->value() == done && bar->maximum() == total; }, Ceiling);
        };
        emit folder.readProgress(0, 300);
        QVERIFY(shows(0, 300));
        for (int done = 1; done <= 120; ++done)
            emit folder.readProgress(done, 300);
        QVERIFY(shows(120, 300));
        emit folder.readProgress(121, 300);
        emit folder.readProgress(0, 40);
        QCOMPARE(bar->maximum(), 40);
        QCOMPARE(bar->value(), 0);
    }

    void sortsEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        table(journal)->sortByColumn(column, Qt::AscendingOrder);
        QCOMPARE(shownPupils(journal), ascending);
        table(journal)->sortByColumn(column, Qt::DescendingOrder);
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
        QHeaderView* header = table(journal)->horizontalHeader();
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

    // Names in the Ukrainian alphabet's order, letters of other alphabets among them where they
    // belong; file names with their numbers read as numbers; a pupil's reports newest first, ties by
    // file name, whichever way the column is sorted.
    void sortsAsTheTeacherReads_data()
    {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending"); // the files
        QTest::addColumn<QStringList>("descending");
        using R = Reports::value_type;
        QTest::newRow("letters of other alphabets")
            << QList<R>{{u"a.rtf"_s, u"Эрик Ом"_s, u"09:00:00"_s},
                        {u"b.rtf"_s, u"Ёлкін Ян"_s, u"09:00:00"_s},
                        {u"c.rtf"_s, u"Абрам Ян"_s, u"09:00:00"_s},
                        {u"d.rtf"_s, u"Ґалаґан Ян"_s, u"09:00:00"_s},
                        {u"e.rtf"_s, u"Гнатюк Ян"_s, u"09:00:00"_s},
                        {u"f.rtf"_s, u"Яна Ян"_s, u"09:00:00"_s},
                        {u"g.rtf"_s, u"Ілля Ян"_s, u"09:00:00"_s}}
            << int(TReportTable::Pupil)
            << QStringList{u"c.rtf"_s, u"e.rtf"_s, u"d.rtf"_s, u"b.rtf"_s, u"g.rtf"_s, u"a.rtf"_s, u"f.rtf"_s}
            << QStringList{u"f.rtf"_s, u"a.rtf"_s, u"g.rtf"_s, u"b.rtf"_s,
                           u"d.rtf"_s, u"e.rtf"_s, u"c.rtf"_s};
        QTest::newRow("numbers in file names")
            << QList<R>{{u"10.rtf"_s, u"А Б"_s, u"09:00:00"_s},
                        {u"2.rtf"_s, u"В Г"_s, u"09:00:00"_s},
                        {u"1.rtf"_s, u"Д Е"_s, u"09:00:00"_s},
                        {u"Б 3.rtf"_s, u"Є Ж"_s, u"09:00:00"_s},
                        {u"б 20.rtf"_s, u"З И"_s, u"09:00:00"_s}}
            << int(TReportTable::File)
            << QStringList{u"1.rtf"_s, u"2.rtf"_s, u"10.rtf"_s, u"Б 3.rtf"_s, u"б 20.rtf"_s}
            << QStringList{u"б 20.rtf"_s, u"Б 3.rtf"_s, u"10.rtf"_s, u"2.rtf"_s, u"1.rtf"_s};
        const QList<R> oneAndOthers{{u"b.rtf"_s, u"Шевченко Тарас"_s, u"09:00:00"_s},
                                    {u"a.rtf"_s, u"Шевченко Тарас"_s, u"09:00:00"_s},
                                    {u"c.rtf"_s, u"шевченко тарас"_s, u"11:00:00"_s},
                                    {u"d.rtf"_s, u"Шевченко Тарас"_s, u"10:00:00"_s},
                                    {u"e.rtf"_s, u"Косач Леся"_s, u"09:00:00"_s}};
        QTest::newRow("a pupil's reports newest first")
            << oneAndOthers << int(TReportTable::Pupil)
            << QStringList{u"e.rtf"_s, u"c.rtf"_s, u"d.rtf"_s, u"a.rtf"_s, u"b.rtf"_s}
            << QStringList{u"c.rtf"_s, u"d.rtf"_s, u"a.rtf"_s, u"b.rtf"_s, u"e.rtf"_s};
        QTest::newRow("ties in the grade")
            << oneAndOthers << int(TReportTable::Grade)
            << QStringList{u"e.rtf"_s, u"c.rtf"_s, u"d.rtf"_s, u"a.rtf"_s, u"b.rtf"_s}
            << QStringList{u"e.rtf"_s, u"c.rtf"_s, u"d.rtf"_s, u"a.rtf"_s, u"b.rtf"_s};
    }
    void sortsAsTheTeacherReads()
    {
        QFETCH(Reports, reports);
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        // The same files given in two orders (as a folder may list them) sort the same.
        for (const bool reversed : {false, true}) {
            QList<TFolderFile> files;
            for (const auto& [name, pupil, time] : reports) {
                TFolderFile file;
                file.name = name;
                file.path = u"/class/"_s + name;
                file.report =
                    Report::parse(
                        u"Тестування пройшов учень %1.\r\nРезультати тесту:\r\nВірних відповідей - 7\r\n"
                        u"Не вірних відповідей - 5\r\nТест пройдено: 15.12.26 в %2\r\n"_s.arg(pupil, time)
                            .toUtf8())
                        .report;
                QVERIFY(file.report);
                if (reversed)
                    files.prepend(file);
                else
                    files.append(file);
            }
            TReportTable table;
            table.reset(files);
            TReportOrder order;
            order.setSourceModel(&table);
            order.sort(column, Qt::AscendingOrder);
            QCOMPARE(shownFiles(order), ascending);
            order.sort(column, Qt::DescendingOrder);
            QCOMPARE(shownFiles(order), descending);
        }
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
        filterField(journal)->setFocus();
        for (const QChar c : typed) // QTest::keyClicks cannot send Cyrillic
            QTest::sendKeyEvent(QTest::Click, filterField(journal), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCOMPARE(filterField(journal)->text(), typed);
        QCOMPARE(shownPupils(journal), pupils);
        QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(), summary, Ceiling);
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
            if (pupil.data(TReportTable::CountedRole).toBool())
                marked << file;
            if (pupil.data(Qt::FontRole).value<QFont>().bold())
                bold << file;
        }
        marked.sort();
        QCOMPARE(marked, (QStringList{u"Косач.rtf"_s, u"другий.rtf"_s}));
        QCOMPARE(bold, QStringList{u"другий.rtf"_s}); // one report alone needs no mark
        QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(),
                                  u"Звітів: 4, учнів: 2, середня оцінка: 6,0"_s, Ceiling);
        QCOMPARE(chart(journal)->accessibleDescription(), u"9 балів: 1 учень; 3 бали: 1 учень"_s);
    }

    // A name with hidden or faked letters is the same pupil as the plain one: one pupil in the summary
    // and the chart, the newer report the newest, both found by a search. What is shown holds no
    // character that could reorder it, and the row is marked with what was found.
    void oneNameWhateverIsHiddenInIt_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("found");
        const QString taras = u"Шевченко Тарас"_s;
        QTest::newRow("a zero-width space") << taras + u"\u200B"_s << taras << u"U+200B"_s;
        QTest::newRow("a soft hyphen") << u"Шев\u00ADченко Тарас"_s << taras << u"U+00AD"_s;
        QTest::newRow("reversed under an override") << u"\u202EсараТ окнечвеШ"_s << taras << u"U+202E"_s;
        QTest::newRow("Latin a and c") << u"Шевченко Тaрac"_s << u"Шевченко Тaрac"_s << u"(a, c)"_s;
        QTest::newRow("Latin I") << u"Шевченко Тарас Iванович"_s << u"Шевченко Тарас Iванович"_s << u"(I)"_s;
    }
    void oneNameWhateverIsHiddenInIt()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QFETCH(QString, found);
        if (!foldsLookAlikes())
            QSKIP(NoLookAlikes);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString plain =
            shown.contains(u"Iванович"_s) ? u"Шевченко Тарас Іванович"_s : u"Шевченко Тарас"_s;
        writeUtf8Report(folder.filePath(u"1.rtf"_s), plain, 5, u"15.12.26"_s, u"09:00:00"_s);
        writeUtf8Report(folder.filePath(u"2.rtf"_s), written, 9, u"15.12.26"_s, u"10:00:00"_s);
        writeUtf8Report(folder.filePath(u"3.rtf"_s), u"Косач Леся"_s, 3, u"15.12.26"_s, u"08:00:00"_s);
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(),
                                  u"Звітів: 3, учнів: 2, середня оцінка: 6,0"_s, Ceiling);
        QCOMPARE(chart(journal)->accessibleDescription(), u"9 балів: 1 учень; 3 бали: 1 учень"_s);

        const QAbstractItemModel& rows = journal.shownRows();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
            const bool isTheOne = rows.index(row, TReportTable::File).data().toString() == u"2.rtf"_s;
            QCOMPARE(pupil.data(TReportTable::CountedRole).toBool(),
                     isTheOne || pupil.data().toString() == u"Косач Леся"_s);
            QCOMPARE(pupil.data(TReportTable::MarkRole).value<TReportTable::NameMark>() ==
                         TReportTable::NameMark::Warning,
                     isTheOne);
            if (!isTheOne)
                continue;
            QCOMPARE(pupil.data().toString(), shown);
            const QString tip = pupil.data(Qt::ToolTipRole).toString();
            QVERIFY2(tip.contains(found), qPrintable(tip));
            QCOMPARE(pupil.data(Qt::AccessibleDescriptionRole).toString(), tip);
        }
        filterField(journal)->setText(u"тарас"_s);
        QCOMPARE(journal.shownRows().rowCount(), 2);
        filterField(journal)->setText(written.left(3));
        QVERIFY(journal.shownRows().rowCount() >= 1);
    }

    // A name cut short in its cell shows whole in its tooltip, above what the table tells of it; a name
    // that fits shows only that. Cut short as the cell is drawn: the counted report's row is bold, and a
    // marked name stands beside the warning sign, so either is cut in a column the plain name fits.
    void nameCutShortShowsWholeInItsTooltip_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("room"); // the column's width over what the plain name needs
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("plain, fits") << false << false << 2 << false;
        QTest::newRow("plain, cut short") << false << false << -8 << true;
        QTest::newRow("bold, cut short where plain fits") << true << false << 2 << true;
        QTest::newRow("marked, cut short where plain fits") << false << true << 2 << true;
        QTest::newRow("marked, fits beside the sign") << false << true << 60 << false;
    }
    void nameCutShortShowsWholeInItsTooltip()
    {
        QFETCH(bool, bold);
        QFETCH(bool, marked);
        QFETCH(int, room);
        QFETCH(bool, cutShort);
        const QString name = u"Квітка-Основ’яненко Григорій Федорович"_s;
        const QString told = u"Цей звіт учня зараховано (усього звітів: 2)"_s;
        QStandardItemModel rows(1, 2);
        const QModelIndex pupil = rows.index(0, 0);
        rows.setData(pupil, name);
        rows.setData(pupil, told, Qt::ToolTipRole);
        if (bold) {
            QFont font;
            font.setBold(true);
            rows.setData(pupil, font, Qt::FontRole);
        }
        if (marked)
            rows.setData(pupil, QVariant::fromValue(TReportTable::NameMark::Warning), TReportTable::MarkRole);
        TJournalWindow journal; // its table's delegate, on a table of known rows
        QTableView view;
        view.setItemDelegate(table(journal)->itemDelegate());
        view.setModel(&rows);
        view.resize(900, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        view.setColumnWidth(0, view.fontMetrics().horizontalAdvance(name) + 2 * margin + room);

        QToolTip::hideText();
        const QPoint at = view.visualRect(pupil).center();
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), Ceiling);
        QCOMPARE(QToolTip::text(), cutShort ? name + u'\n' + told : told);
        QToolTip::hideText();
    }

    // A search typed without an apostrophe finds the names written with any of them.
    void findsWithoutTheApostrophe_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("марян") << u"марян"_s << QStringList{u"1.rtf"_s, u"2.rtf"_s, u"3.rtf"_s};
        QTest::newRow("демяненко") << u"демяненко"_s << QStringList{u"1.rtf"_s, u"3.rtf"_s, u"4.rtf"_s};
        QTest::newRow("with one typed") << u"дем'яненко мар"_s << QStringList{u"1.rtf"_s, u"3.rtf"_s};
    }
    void findsWithoutTheApostrophe()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeUtf8Report(folder.filePath(u"1.rtf"_s), u"Дем’яненко Мар’ян"_s, 5, u"15.12.26"_s, u"09:00:00"_s);
        writeUtf8Report(folder.filePath(u"2.rtf"_s), u"Коваль Мар'ян"_s, 5, u"15.12.26"_s, u"09:01:00"_s);
        writeUtf8Report(folder.filePath(u"3.rtf"_s), u"Демʼяненко Марʼяна"_s, 5, u"15.12.26"_s,
                        u"09:02:00"_s);
        writeUtf8Report(folder.filePath(u"4.rtf"_s), u"Дем'яненко Олег"_s, 5, u"15.12.26"_s, u"09:03:00"_s);
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        table(journal)->sortByColumn(TReportTable::File, Qt::AscendingOrder);
        filterField(journal)->setText(typed);
        QCOMPARE(shownFiles(journal.shownRows()), files);
    }

    // Which report of a pupil counts, as chosen in the Вигляд menu: the last, the first, or the best
    // (the most right answers, and of equal ones the last). Equal times go by the file's path. Only that
    // report is marked and counted in the summary, the chart and the per-pupil export; every report
    // stays in the table, and the choice is remembered.
    void countsTheReportChosen_data()
    {
        QTest::addColumn<QString>("counting"); // as the journal's settings keep it
        QTest::addColumn<QStringList>("counted");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("chart");

        QTest::newRow("last") << u"last"_s << QStringList{u"Косач.rtf"_s, u"Т4.rtf"_s, u"Ф2.rtf"_s}
                              << u"Звітів: 7, учнів: 3, середня оцінка: 6,0"_s
                              << u"8 балів: 1 учень; 7 балів: 1 учень; 3 бали: 1 учень"_s;
        QTest::newRow("first") << u"first"_s << QStringList{u"Косач.rtf"_s, u"Т1.rtf"_s, u"Ф1.rtf"_s}
                               << u"Звітів: 7, учнів: 3, середня оцінка: 5,3"_s
                               << u"8 балів: 1 учень; 5 балів: 1 учень; 3 бали: 1 учень"_s;
        QTest::newRow("best, of equal grades the last")
            << u"best"_s << QStringList{u"Косач.rtf"_s, u"Т3.rtf"_s, u"Ф2.rtf"_s}
            << u"Звітів: 7, учнів: 3, середня оцінка: 6,7"_s
            << u"9 балів: 1 учень; 8 балів: 1 учень; 3 бали: 1 учень"_s;
    }
    void countsTheReportChosen()
    {
        QFETCH(QString, counting);
        QFETCH(QStringList, counted);
        QFETCH(QString, summary);
        QFETCH(QString, chart);
        const auto forget =
            qScopeGuard([] { QSettings(u"storyquiz"_s, u"storyquiz-journal"_s).remove(u"counting"_s); });
        QTemporaryDir dir;
        const QDir folder(dir.path());
        // Т1 … Т4 in the order taken; Т2 and Т3 equal, the best; Т2's time in a 12-hour clock.
        writeReport(folder.filePath(u"Т3.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 9, at(15, 11, 0));
        writeReport(folder.filePath(u"Т1.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 5, at(15, 9, 0));
        writeReport(folder.filePath(u"Т4.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7, at(15, 12, 0));
        writeReport(folder.filePath(u"Т2.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 9, at(15, 10, 0), "en_US");
        // The same grade at the same moment: the file's path decides.
        writeReport(folder.filePath(u"Ф2.rtf"_s), u"Франко"_s, u"Іван"_s, 8, at(15, 9, 30));
        writeReport(folder.filePath(u"Ф1.rtf"_s), u"Франко"_s, u"Іван"_s, 8, at(15, 9, 30));
        writeReport(folder.filePath(u"Косач.rtf"_s), u"Косач"_s, u"Леся"_s, 3, at(15, 8, 0));

        const auto countedIn = [](const TJournalWindow& journal) {
            QStringList files;
            const QAbstractItemModel& rows = journal.shownRows();
            for (int row = 0; row < rows.rowCount(); ++row)
                if (rows.index(row, TReportTable::Pupil).data(TReportTable::CountedRole).toBool())
                    files << rows.index(row, TReportTable::File).data().toString();
            files.sort();
            return files;
        };
        {
            TJournalWindow journal;
            openAndRead(journal, folder.path());
            QCOMPARE(countedIn(journal),
                     (QStringList{u"Косач.rtf"_s, u"Т4.rtf"_s, u"Ф2.rtf"_s})); // the default
            const auto actions = journal.findChildren<QAction*>();
            const auto chosen = std::find_if(actions.begin(), actions.end(), [&](QAction* action) {
                return action->text().remove(u'&') ==
                       u"Зараховувати %1 звіт учня"_s.arg(counting == u"last"_s    ? u"останній"_s
                                                          : counting == u"first"_s ? u"перший"_s
                                                                                   : u"найкращий"_s);
            });
            QVERIFY(chosen != actions.end());
            (*chosen)->trigger();
            QCOMPARE(journal.shownRows().rowCount(), 7);
            QCOMPARE(countedIn(journal), counted);
            QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(), summary, Ceiling);
            QCOMPARE(::chart(journal)->accessibleDescription(), chart);
        }
        // Remembered: the next journal counts so from the start, its menu item ticked.
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        QCOMPARE(countedIn(journal), counted);
        QCOMPARE(journal.counting(), TReportTable::countingNamed(counting));
        QStringList ticked;
        for (QAction* action : journal.findChild<QActionGroup*>(u"counting"_s)->actions())
            if (action->isChecked())
                ticked << action->text();
        QCOMPARE(ticked.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(), summary, Ceiling);
        // One row per pupil in the export: the report that counts, and how many the pupil has.
        const QList<QByteArray> lines = journal.pupilsCsv().split('\n');
        QCOMPARE(lines.first(), QByteArray("\xEF\xBB\xBF"
                                           "Учень,Вірних,Невірних,Оцінка,Дата,Час,Файл,Звітів\r"));
        QCOMPARE(lines.size(), 5); // three pupils and the empty end
        QStringList files;
        for (const QByteArray& line : lines.mid(1, 3))
            files << QString::fromUtf8(line).section(u',', 6, 6);
        files.sort();
        QCOMPARE(files, counted);
        QVERIFY(journal.pupilsCsv().contains(",Косач.rtf,1\r\n"));
        QVERIFY(journal.pupilsCsv().contains(u",Ф"_s.toUtf8()));
    }

    // With subfolders, each is a class: namesakes of two classes are two pupils, and a "Клас" column
    // shows the class, in the table and first in both exports. Without them the column is hidden.
    void classesInSubfolders()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        for (const QString& name : {u"7-А"_s, u"7-Б"_s})
            QVERIFY(folder.mkdir(name));
        writeReport(folder.filePath(u"7-А/Бойко Ірина.rtf"_s), u"Бойко"_s, u"Ірина"_s, 10, at(15, 9, 0));
        writeReport(folder.filePath(u"7-Б/Бойко Ірина.rtf"_s), u"Бойко"_s, u"Ірина"_s, 6, at(15, 10, 0));
        writeReport(folder.filePath(u"7-Б/Бойко Ірина 2.rtf"_s), u"Бойко"_s, u"Ірина"_s, 4, at(15, 11, 0));
        TJournalWindow journal;
        journal.setWithSubfolders(true);
        openAndRead(journal, folder.path());
        QCOMPARE(journal.shownRows().rowCount(), 3);
        QVERIFY(!table(journal)->isColumnHidden(TReportTable::Class));
        QCOMPARE(table(journal)->horizontalHeader()->visualIndex(TReportTable::Class), 0);
        QCOMPARE(journal.shownRows().headerData(TReportTable::Class, Qt::Horizontal).toString(), u"Клас"_s);
        QStringList classes;
        for (int row = 0; row < 3; ++row)
            classes << journal.shownRows().index(row, TReportTable::Class).data().toString();
        classes.sort();
        QCOMPARE(classes, (QStringList{u"7-А"_s, u"7-Б"_s, u"7-Б"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(),
                                  u"Звітів: 3, учнів: 2, середня оцінка: 7,0"_s, Ceiling);
        QCOMPARE(chart(journal)->accessibleDescription(), u"10 балів: 1 учень; 4 бали: 1 учень"_s);
        QCOMPARE(journal.pupilsCsv(),
                 QByteArray("\xEF\xBB\xBF"
                            "Клас,Учень,Вірних,Невірних,Оцінка,Дата,Час,Файл,Звітів\r\n"
                            "7-А,Бойко Ірина,10,2,10,15.12.26,09:00:00,7-А/Бойко Ірина.rtf,1\r\n"
                            "7-Б,Бойко Ірина,4,8,4,15.12.26,11:00:00,7-Б/Бойко Ірина 2.rtf,2\r\n"));
        QVERIFY(journal.csv().startsWith("\xEF\xBB\xBF"
                                         "Клас,Учень,"));

        journal.setWithSubfolders(false);
        QVERIFY(table(journal)->isColumnHidden(TReportTable::Class));
        QCOMPARE(journal.shownRows().rowCount(), 0);
    }

    // A long name or a deep subfolder is cut at 40 average letters, its whole text in the tooltip, so
    // that the column after it stays in the window.
    void namesAndClassesKeepTheirColumnsNarrow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<QString>("givenName");
        QTest::newRow("a class 200 folders deep") << int(TReportTable::Class) << int(TReportTable::Pupil)
                                                  << QStringList(200, u"7-А"_s).join(u'/') << u"Ірина"_s;
        QTest::newRow("a pupil named at the most length kept")
            << int(TReportTable::Pupil) << int(TReportTable::Correct) << u"7-А"_s << QString(200, u'І');
    }
    void namesAndClassesKeepTheirColumnsNarrow()
    {
        QFETCH(int, column);
        QFETCH(int, next);
        QFETCH(QString, subfolder);
        QFETCH(QString, givenName);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(folder.mkpath(subfolder));
        writeReport(folder.filePath(subfolder + u"/Бойко.rtf"_s), u"Бойко"_s, givenName, 10, at(15, 9, 0));
        TJournalWindow journal;
        journal.setWithSubfolders(true);
        journal.show();
        openAndRead(journal, folder.path());
        QTableView* view = table(journal);
        const int fortyLetters = view->fontMetrics().averageCharWidth() * 40;
        QTRY_COMPARE_WITH_TIMEOUT(view->columnWidth(column), fortyLetters, Ceiling);
        QCOMPARE_LT(view->columnViewportPosition(next), view->viewport()->width());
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
        TGradeChart* chart = ::chart(journal);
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
#ifdef Q_OS_WIN
        // Wine's collation (LCMapStringW's sort keys) does not order "=1+1" before the letters as
        // Windows and ICU do.
        if (QLibrary(u"ntdll"_s).resolve("wine_get_version"))
            QSKIP("Wine's collation orders these names otherwise");
#endif
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeReport(folder.filePath(u"Шевченко.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 7, at(15, 9, 5, 3));
#ifdef Q_OS_WIN // a name of Windows' has no quotation mark
        const QString quoted = u"Квітка, «Грицько».rtf"_s;
        const QByteArray quotedCell = "\"Квітка, «Грицько».rtf\"";
#else
        const QString quoted = u"Квітка, \"Грицько\".rtf"_s;
        const QByteArray quotedCell = "\"Квітка, \"\"Грицько\"\".rtf\"";
#endif
        writeReport(folder.filePath(quoted), u"Квітка-Основ’яненко"_s,
                    u"Григорій \"Грицько\""_s, 12, at(15, 9, 6, 0), "en_US");
        writeReport(folder.filePath(u"а,б.rtf"_s), u"Дем’ян,"_s, u"Олег"_s, 1, at(14, 23, 0, 0), "en_GB");
        writeReport(folder.filePath(u"formula.rtf"_s), u"=1+1"_s, u"Ігор"_s, 3, at(14, 10, 0, 0));
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Учень,Вірних,Невірних,Оцінка,Дата,Час,Файл\r\n"
            "'=1+1 Ігор,3,9,3,14.12.26,10:00:00,formula.rtf\r\n"
            "\"Дем’ян, Олег\",1,11,1,14/12/2026,23:00:00,\"а,б.rtf\"\r\n"
            "\"Квітка-Основ’яненко Григорій \"\"Грицько\"\"\",12,0,12,12/15/26,9:06:00 AM," +
            quotedCell +
            "\r\n"
            "Шевченко Тарас,7,5,7,15.12.26,09:05:03,Шевченко.rtf\r\n";
        QCOMPARE(journal.csv(), expected);

        filterField(journal)->setText(u"тарас"_s); // only what is shown is exported
        QCOMPARE(journal.csv(), QByteArray("\xEF\xBB\xBF"
                                           "Учень,Вірних,Невірних,Оцінка,Дата,Час,Файл\r\n"
                                           "Шевченко Тарас,7,5,7,15.12.26,09:05:03,Шевченко.rtf\r\n"));
    }

    // "Експорт у CSV" through its save dialog: the file holds the CSV whole, or, where the disk takes
    // fewer bytes (a file-size limit stands in for a full disk), the earlier file stays as it was and
    // the teacher is told.
    void csvExportIsWholeOrNothing_data()
    {
#ifdef Q_OS_WIN
        // One row: a disk that fills is made with a file size limit, Linux's own
        QTest::addColumn<bool>("windows");
        QTest::newRow("windows") << true;
#else
        QTest::addColumn<rlim_t>("limit");
        QTest::addColumn<bool>("written");
        QTest::newRow("room enough") << RLIM_INFINITY << true;
        QTest::newRow("no byte fits") << rlim_t(0) << false;
        QTest::newRow("the header fits") << rlim_t(100) << false;
#endif
    }
    void csvExportIsWholeOrNothing()
    {
#ifdef Q_OS_WIN
        QSKIP("a disk that fills is made with a file size limit (setrlimit): Linux's own");
#else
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
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                dialog && !named) {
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
            QCOMPARE(told, u"Не вдалося записати %1: файл завеликий для цього диска."_s.arg(path));
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"клас.csv"_s});
#endif
    }

    // No cell of a text column can start a formula: whatever the report holds in its name, date or
    // time, or its file in its name, a leading = + - @ TAB or CR gets an apostrophe; numbers stay
    // numbers. The CSV reads back strictly as RFC 4180 says.
    void csvCellsNeverStartAFormula_data()
    {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("cells"); // as read back, the grade's word left out
        QTest::newRow("a sum in the date")
            << u"Шевченко Тарас"_s << u"=1+1"_s << u"09:05:03"_s << u"1.rtf"_s
            << QStringList{u"Шевченко Тарас"_s, u"7"_s,        u"5"_s,    u"7"_s,
                           u"'=1+1"_s,          u"09:05:03"_s, u"1.rtf"_s};
        QTest::newRow("a sum in the time") << u"Шевченко Тарас"_s << u"15.12.26"_s << u"=2+3"_s << u"1.rtf"_s
                                           << QStringList{u"Шевченко Тарас"_s, u"7"_s,     u"5"_s,    u"7"_s,
                                                          u"15.12.26"_s,       u"'=2+3"_s, u"1.rtf"_s};
        QTest::newRow("a name after a tab") << u"\t=HYPERLINK(\"x\") Ігор"_s << u"15.12.26"_s << u"09:05:03"_s
                                            << u"1.rtf"_s << QStringList{u"'\t=HYPERLINK(\"x\") Ігор"_s,
                                                                         u"7"_s,
                                                                         u"5"_s,
                                                                         u"7"_s,
                                                                         u"15.12.26"_s,
                                                                         u"09:05:03"_s,
                                                                         u"1.rtf"_s};
        QTest::newRow("a formula behind a hidden character")
            << u"\u200B=1+1 Ігор"_s << u"15.12.26"_s << u"09:05:03"_s << u"1.rtf"_s
            << QStringList{u"'=1+1 Ігор"_s, u"7"_s, u"5"_s, u"7"_s, u"15.12.26"_s, u"09:05:03"_s, u"1.rtf"_s};
        QTest::newRow("plus, minus, at")
            << u"+380 Ігор"_s << u"-1"_s << u"@SUM(A1)"_s << u"2.rtf"_s
            << QStringList{u"'+380 Ігор"_s, u"7"_s, u"5"_s, u"7"_s, u"'-1"_s, u"'@SUM(A1)"_s, u"2.rtf"_s};
        QTest::newRow("a file named after a carriage return")
            << u"Шевченко Тарас"_s << u"15.12.26"_s << u"09:05:03"_s << u"\r=1+1.rtf"_s
            << QStringList{u"Шевченко Тарас"_s, u"7"_s,        u"5"_s,          u"7"_s,
                           u"15.12.26"_s,       u"09:05:03"_s, u"'\r=1+1.rtf"_s};
        QTest::newRow("a file named as a formula")
            << u"Шевченко Тарас"_s << u"15.12.26"_s << u"09:05:03"_s << u"=cmd|' -C calc'!A0.rtf"_s
            << QStringList{u"Шевченко Тарас"_s,         u"7"_s, u"5"_s, u"7"_s, u"15.12.26"_s, u"09:05:03"_s,
                           u"'=cmd|' -C calc'!A0.rtf"_s};
    }
    void csvCellsNeverStartAFormula()
    {
        QFETCH(QString, pupil);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, file);
        QFETCH(QStringList, cells);
#ifdef Q_OS_WIN
        if (file.contains(u'\r') || file.contains(u'|'))
            QSKIP("a name of Windows' has neither a control character nor a bar");
#endif
        QTemporaryDir dir;
        writeUtf8Report(QDir(dir.path()).filePath(file), pupil, 7, date, time);
        TJournalWindow journal;
        openAndRead(journal, dir.path());
        QCOMPARE(journal.shownRows().rowCount(), 1);
        for (const QChar separator : {u',', u';'}) {
            const auto records = readCsv(journal.csv(separator), separator);
            QVERIFY(records);
            QCOMPARE(records->size(), 2);
            QCOMPARE(records->at(1), cells);
            for (const QString& cell : records->at(1))
                QVERIFY2(!startsAFormula(cell), qPrintable(cell));
        }
    }

    // The CSV has the model's columns, whichever they are: its header names and its cells.
    void csvColumnsComeFromTheModel()
    {
        QStandardItemModel rows(2, 3);
        rows.setHorizontalHeaderLabels({u"Клас"_s, u"Учень"_s, u"Бали"_s});
        const QStringList texts{u"7-А"_s, u"Косач Леся"_s, u"=1"_s, u"7-Б"_s, u"Франко Іван"_s, u"3"_s};
        for (int i = 0; i < texts.size(); ++i)
            rows.setData(rows.index(i / 3, i % 3), texts[i]);
        rows.setData(rows.index(1, 2), 3); // a number
        QCOMPARE(csvOf(rows, u';'), QByteArray("\xEF\xBB\xBF"
                                               "Клас;Учень;Бали\r\n"
                                               "7-А;Косач Леся;'=1\r\n"
                                               "7-Б;Франко Іван;3\r\n"));
    }

    // A spreadsheet splits a CSV line where its regional settings say: at ";" where numbers have a
    // decimal comma. The save dialog offers both, the locale's first; the one chosen is written.
    void csvSeparatorFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen"); // the name filter picked; empty: the one offered
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QByteArray>("header");
        const QByteArray semicolon = "Учень;Вірних;Невірних;Оцінка;Дата;Час;Файл\r\n";
        const QByteArray comma = "Учень,Вірних,Невірних,Оцінка,Дата,Час,Файл\r\n";
        const QString bySemicolon = u"CSV, крапка з комою (*.csv)"_s, byComma = u"CSV, кома (*.csv)"_s;
        QTest::newRow("uk_UA") << u"uk_UA"_s << QString() << bySemicolon << semicolon;
        QTest::newRow("de_DE") << u"de_DE"_s << QString() << bySemicolon << semicolon;
        QTest::newRow("en_US") << u"en_US"_s << QString() << byComma << comma;
        QTest::newRow("uk_UA, a comma chosen") << u"uk_UA"_s << u"CSV, кома"_s << bySemicolon << comma;
        QTest::newRow("en_GB, a semicolon chosen") << u"en_GB"_s << u"CSV, крапка"_s << byComma << semicolon;
    }
    void csvSeparatorFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QFETCH(QString, offered);
        QFETCH(QByteArray, header);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        QTemporaryDir out;
        CsvDialogAnswers answers{out.path(), u"клас"_s, chosen};
        answers.exportFrom(journal);
        QCOMPARE(answers.offeredFilter, offered);
        const QByteArray written = readFile(out.filePath(u"клас.csv"_s));
        QVERIFY(written.startsWith("\xEF\xBB\xBF" + header));
        const QChar separator = header.contains(';') ? u';' : u',';
        QCOMPARE(written, journal.csv(separator));
        QCOMPARE(readCsv(written, separator)->size(), 6);
    }

    // A name typed without its extension where the file with it exists: the extension is added and
    // the teacher asked before it is replaced; "No" leaves it.
    void csvExportAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("asked");
        QTest::newRow("клас, replaced") << u"клас"_s << u"клас.csv"_s << true << true;
        QTest::newRow("клас, kept") << u"клас"_s << u"клас.csv"_s << false << true;
        QTest::newRow("клас.csv, kept") << u"клас.csv"_s << u"клас.csv"_s << false << true;
        QTest::newRow("a dot of its own, kept") << u"7.Б"_s << u"7.Б.csv"_s << false << true;
        QTest::newRow("a dot of its own, replaced") << u"7.Б"_s << u"7.Б.csv"_s << true << true;
        QTest::newRow("a new name") << u"клас"_s << u"інший.csv"_s << true << false;
    }
    void csvExportAsksBeforeReplacing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        QTemporaryDir out;
        const QByteArray earlier = "an earlier export\r\n";
        QFile file(out.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        file.close();

        CsvDialogAnswers answers{out.path(), typed, u"CSV, кома"_s, replace};
        answers.exportFrom(journal);
        const QString saved = typed.endsWith(u".csv"_s) ? typed : typed + u".csv"_s;
        QCOMPARE(answers.questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(answers.questions.constFirst().contains(saved),
                     qPrintable(answers.questions.constFirst()));
        QCOMPARE(readFile(out.filePath(saved)), !asked || replace ? journal.csv() : earlier);
        QStringList files{existing};
        if (!asked)
            files << saved;
        files.sort();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    }

    // "Експорт у CSV" and "Зберегти в PDF" offer the documents folder, or the home folder on a fresh
    // account with none: a folder that is there, and the name in it whole.
    void savingOffersAFolderThatIsThere_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("a fresh account, no documents folder") << false;
        QTest::newRow("a documents folder") << true;
    }
    void savingOffersAFolderThatIsThere()
    {
#ifdef Q_OS_WIN
        QSKIP("a fresh account is made by setting HOME: Windows' documents folder is the shell's own");
#else
        QFETCH(bool, documents);
        QTemporaryDir home;
        const QByteArray homeBefore = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&] { qputenv("HOME", homeBefore); });
        if (documents)
            QVERIFY(QDir(home.path()).mkdir(u"Documents"_s));
        const QString offered = documents ? QDir(home.path()).filePath(u"Documents"_s) : home.path();
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"7-A"_s));
        TJournalWindow journal;
        openAndRead(journal, QDir(dir.path()).filePath(u"7-A"_s));
        using Save = void (TJournalWindow::*)();
        for (const auto& [save, name] :
             {std::pair<Save, QString>{&TJournalWindow::exportCsv, u"7-A.csv"_s},
              std::pair<Save, QString>{&TJournalWindow::saveAsPdf, u"7-A.pdf"_s}}) {
            QString shownFolder;
            QStringList shownNames;
            QTimer answer;
            connect(&answer, &QTimer::timeout, [&] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    shownFolder = dialog->directory().absolutePath();
                    shownNames = dialog->selectedFiles();
                    dialog->reject();
                }
            });
            answer.start(10);
            (journal.*save)();
            QCOMPARE(shownFolder, offered);
            QCOMPARE(shownNames, QStringList{QDir(offered).filePath(name)});
        }
#endif
    }

    // The grade in the journal's own words, in the form its number asks for (the pupil's results window
    // keeps its own).
    void gradeInTheJournalsWords_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("text");
        for (const auto& [grade, text] :
             {std::pair{0, u"0 балів"_s}, std::pair{1, u"1 бал"_s}, std::pair{2, u"2 бали"_s},
              std::pair{4, u"4 бали"_s}, std::pair{5, u"5 балів"_s}, std::pair{11, u"11 балів"_s},
              std::pair{12, u"12 балів"_s}, std::pair{21, u"21 бал"_s}, std::pair{22, u"22 бали"_s},
              std::pair{24, u"24 бали"_s}, std::pair{25, u"25 балів"_s}, std::pair{111, u"111 балів"_s},
              std::pair{112, u"112 балів"_s}})
            QTest::addRow("%d", grade) << grade << text;
    }
    void gradeInTheJournalsWords()
    {
        QFETCH(int, grade);
        QFETCH(QString, text);
        QCOMPARE(gradeText(grade), text);
    }

    // The printout holds the chart and the table of the rows shown, and prints to a PDF.
    void printsTheTableAndTheChart()
    {
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        const TPrintout out = journal.printout();
        QCOMPARE(out.header, (QStringList{u"Учень"_s, u"Вірних"_s, u"Невірних"_s, u"Оцінка"_s,
                                          u"Дата"_s, u"Час"_s, u"Файл"_s}));
        QCOMPARE(out.rows.size(), 5);
        QCOMPARE(out.rows[0].cells, (QStringList{u"Бондаренко Анна"_s, u"0"_s, u"12"_s, u"0 балів"_s,
                                                 u"14.12.2026"_s, u"23:59:59"_s, u"05.rtf"_s}));
        QCOMPARE(out.counts[12], 1);
        QCOMPARE(out.counts[7], 1);
        QVERIFY(out.lines.contains(u"Звітів: 5, учнів: 5, середня оцінка: 6,4"_s));

        filterField(journal)->setText(u"тарас"_s); // only what is shown is printed
        QCOMPARE(journal.printout().rows.size(), 1);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"журнал.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QCOMPARE(print(journal.printout(), printer, &journal), TPrintResult::Done);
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
        QTRY_COMPARE_WITH_TIMEOUT(summaryLabel(journal)->text(),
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
        QTRY_COMPARE_WITH_TIMEOUT(shownCell(journal, u"Франко Іван"_s, TReportTable::Grade), u"4 бали"_s,
                                  Ceiling);
        QVERIFY(unreadEntries(journal).isEmpty());

        QVERIFY(QFile::remove(lesya));
        QTRY_COMPARE_WITH_TIMEOUT(shownPupils(journal), (QStringList{u"Франко Іван"_s, u"Шевченко Тарас"_s}),
                                  Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(chart(journal)->accessibleDescription(),
                                  u"8 балів: 1 учень; 4 бали: 1 учень"_s, Ceiling);
    }

    // The journal reaches a screen reader: the table, the filter field and the chart are named.
    void namedForAScreenReader()
    {
        TJournalWindow journal;
        QCOMPARE(table(journal)->accessibleName(), u"Звіти учнів"_s);
        const auto labels = journal.findChildren<QLabel*>();
        const auto filterLabel = std::find_if(labels.begin(), labels.end(),
                                              [&](QLabel* l) { return l->buddy() == filterField(journal); });
        QVERIFY(filterLabel != labels.end());
        QCOMPARE((*filterLabel)->text(), u"&Знайти учня:"_s);
        QCOMPARE(chart(journal)->accessibleDescription(), u"Звітів немає"_s);
        QVERIFY(chart(journal)->focusPolicy() & Qt::TabFocus);
    }

    // A report dated after its file was written or in the future, or standing by a file time in the
    // future, is marked and never the pupil's newest; it sorts by the date it has.
    void aDoubtfulDateIsNeverTheNewest_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDateTime>("fileTime"); // invalid: as written
        QTest::newRow("dated 01.01.99, read 2099") << u"01.01.99"_s << QDateTime();
        QTest::newRow("dated two days after its file")
            << u"12.03.20"_s << QDateTime(QDate(2020, 3, 10), QTime(9, 0));
        QTest::newRow("unreadable, its file dated 2099")
            << u"??.??.??"_s << QDateTime(QDate(2099, 1, 1), QTime());
        QTest::newRow("unreadable, its file dated 2300")
            << u"??.??.??"_s << QDateTime(QDate(2300, 1, 1), QTime());
    }
    void aDoubtfulDateIsNeverTheNewest()
    {
        QFETCH(QString, date);
        QFETCH(QDateTime, fileTime);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString real = folder.filePath(u"справжній.rtf"_s);
        const QString doubtful = folder.filePath(u"підроблений.rtf"_s);
        writeReport(real, u"Бойко"_s, u"Ірина"_s, 5, {QDate(2020, 1, 14), QTime(9, 5, 3)});
        setModified(real, {QDate(2020, 1, 14), QTime(9, 5, 5)});
        Report::write(doubtful,
                      Report::compose({u"Бойко"_s, u"Ірина"_s, u"12"_s, u"0"_s, date, u"09:05:03"_s}));
        if (fileTime.isValid())
            setModified(doubtful, fileTime);

        TJournalFolder reports;
        reports.open(folder.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isReading(), Ceiling);
        TReportTable& table = reports.reports();
        QCOMPARE(table.rowCount(), 2);
        QSortFilterProxyModel byDate;
        byDate.setSourceModel(&table);
        byDate.setSortRole(TReportTable::SortRole);
        byDate.sort(TReportTable::Date);
        const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
            return byDate.index(row, column).data(role);
        };
        QCOMPARE(cell(0, TReportTable::File).toString(), u"справжній.rtf"_s);
        QCOMPARE(cell(1, TReportTable::File).toString(), u"підроблений.rtf"_s);
        QCOMPARE(cell(0, TReportTable::Pupil, TReportTable::CountedRole).toBool(), true);
        QCOMPARE(cell(1, TReportTable::Pupil, TReportTable::CountedRole).toBool(), false);
        QCOMPARE(cell(1, TReportTable::Pupil, TReportTable::DateDoubtfulRole).toBool(), true);
        QVERIFY(cell(0, TReportTable::Pupil, Qt::FontRole).value<QFont>().bold());
        QVERIFY(cell(1, TReportTable::Date, Qt::FontRole).value<QFont>().italic());
        QVERIFY(cell(1, TReportTable::Pupil, Qt::ToolTipRole)
                    .toString()
                    .startsWith(u"Не береться за найновіший"_s));
        QVERIFY(!cell(1, TReportTable::Date, Qt::ToolTipRole).toString().isEmpty());
    }

    // A save's temporary file left behind is listed as such, never a row; a file whose name does not
    // end in .rtf is listed by name and never opened.
    // A paste is taken only if it is a class: a list too long is turned down whole, with a box that
    // says so, and the list the folder had stays, as it is kept in the settings.
    void aPastedListHasBounds_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("told");
        QTest::newRow("1001 names") << 1001 << u"Список класу задовгий: 1001 рядок; журнал бере до 1000."_s;
        QTest::newRow("a book") << 300000 << u"Список класу задовгий: 300000 рядків; журнал бере до 1000."_s;
    }
    void aPastedListHasBounds()
    {
        QFETCH(int, lines);
        QFETCH(QString, told);
        FivePupils pupils;
        TJournalWindow journal;
        openAndRead(journal, pupils.folder.path());
        QGuiApplication::clipboard()->setText(u"Шевченко Тарас\nУкраїнка Леся\n"_s);
        journal.pasteClassList();
        QCOMPARE(missingPupils(journal).listed(), 2);

        QString text;
        for (int line = 0; line < lines; ++line)
            text += u"Учень %1\n"_s.arg(line);
        QGuiApplication::clipboard()->setText(text);
        QString shown;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        answer.start(10);
        journal.pasteClassList();
        answer.stop();
        QCOMPARE(shown, told);
        QCOMPARE(missingPupils(journal).listed(), 2);
        QSettings settings(u"storyquiz"_s, u"storyquiz-journal"_s);
        QCOMPARE(TClassList::load(settings, journal.folder()).size(), 2);
    }

    void onlyRtfNamesAreRead()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeReport(folder.filePath(u"Бойко Ірина.rtf"_s), u"Бойко"_s, u"Ірина"_s, 5, at(15, 9, 5));
        writeReport(folder.filePath(u"Бойко Ірина.rtf.AbC123"_s), u"Бойко"_s, u"Ірина"_s, 12, at(15, 9, 9));
#ifdef Q_OS_WIN // names that differ only in case are one file there
        writeReport(folder.filePath(u"Бойко Ірина, ще раз.RTF"_s), u"Бойко"_s, u"Ірина"_s, 7, at(15, 9, 7));
#else
        writeReport(folder.filePath(u"Бойко Ірина.RTF"_s), u"Бойко"_s, u"Ірина"_s, 7, at(15, 9, 7));
#endif
        writeReport(folder.filePath(u"нотатки.txt"_s), u"Косач"_s, u"Леся"_s, 12, at(15, 9, 7));
#ifndef Q_OS_WIN // each open is counted with inotify
        const OpenWatch notes(folder.filePath(u"нотатки.txt"_s));
#endif
        TJournalWindow journal;
        openAndRead(journal, folder.path());
        QCOMPARE(shownPupils(journal), (QStringList{u"Бойко Ірина"_s, u"Бойко Ірина"_s}));
        QCOMPARE(unreadEntries(journal), (QStringList{u"Бойко Ірина.rtf.AbC123: незавершене збереження"_s,
                                                      u"нотатки.txt: не звіт: не .rtf"_s}));
#ifndef Q_OS_WIN
        QCOMPARE(notes.opens(), 0);
#endif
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
