// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's order of the rows and its summary, kept as reports come in batches, go and change:
// after every step the rows stand as a whole sort by the teacher's order would put them, and the counts
// are those of a count of every row shown.
#include "classsummary.h"
#include "missingpupils.h"
#include "pupilname.h"
#include "reportfolder.h"
#include "reportorder.h"
#include "reporttable.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QConcatenateTablesProxyModel>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One row of test data. The class is the folder part of `name`, and wrong answers are not stored:
// fileOf() derives them as 12 - correct, so `correct` must stay within 0 to 12.
struct Written {
    QString name; // the file, below the folder
    QString pupil;
    int correct;
    // fileOf() puts the same date on every report, so this time alone makes one report later than
    // another.
    QString time;
};

// Names whose order only the Ukrainian alphabet tells (Ґ after Г, Є after Е, І and Ї after И), a pupil
// with several reports, two of them at the same moment, namesakes in two classes, numbers in file names.
const QList<Written> pool{
    {u"7-А/10.rtf"_s, u"Ґудзь Олена"_s, 9, u"09:00:00"_s},  {u"7-А/2.rtf"_s, u"Гончар Іван"_s, 4, u"09:01:00"_s},
    {u"7-А/3.rtf"_s, u"Єрмак Павло"_s, 12, u"09:02:00"_s},  {u"7-А/4.rtf"_s, u"Ємець Ліна"_s, 7, u"09:03:00"_s},
    {u"7-Б/5.rtf"_s, u"Іваненко Марко"_s, 6, u"09:04:00"_s}, {u"7-Б/6.rtf"_s, u"Їжак Яна"_s, 11, u"09:05:00"_s},
    {u"7-Б/7.rtf"_s, u"Ирод Петро"_s, 3, u"09:06:00"_s},    {u"7-А/8.rtf"_s, u"Гончар Іван"_s, 10, u"09:07:00"_s},
    {u"7-А/9.rtf"_s, u"Гончар Іван"_s, 8, u"09:07:00"_s},   {u"7-Б/11.rtf"_s, u"Гончар Іван"_s, 5, u"09:08:00"_s},
    {u"7-А/а.rtf"_s, u"Дем’янчук Олег"_s, 0, u"09:09:00"_s}, {u"7-А/А.rtf"_s, u"Дем’янчук Олег"_s, 2, u"09:09:00"_s},
};

// A report of the pool, or the same file written anew by another pupil.
TFolderFile fileOf(int i, bool rewritten = false)
{
    // `i` is used as an index without a check, so every number in a step must be below
    // pool.size().
    const Written& w = pool[i];
    TFolderFile file;
    file.name = w.name;
    file.path = u"/class/"_s + w.name;
    const QString pupil = rewritten ? u"Абрамчук Софія"_s : w.pupil;
    // The new result mirrors the old one so that the grade usually changes along with the pupil:
    // 10 right answers become 2, while 6 would stay 6. The name and path stay the same, which is
    // what makes it the same file written anew.
    const int correct = rewritten ? 12 - w.correct : w.correct;
    // The fields come from the parser rather than being set by hand, so the text must keep the
    // five-line form of a report. The right and wrong answers add up to 12: pool[0] gives 9 and 3.
    file.report = Report::parse(u"Тестування пройшов учень %1.\r\nРезультати тесту:\r\nВірних відповідей - %2\r\n"
                                u"Не вірних відповідей - %3\r\nТест пройдено: 15.12.26 в %4\r\n"_s
                                    .arg(pupil)
                                    .arg(correct)
                                    .arg(12 - correct)
                                    .arg(w.time)
                                    .toUtf8())
                      .report;
    return file;
}

// Keeps the order written in the step, so "3,1" gives 3 then 1, and a batch can arrive unsorted.
// Empty text gives an empty list; text that is not a number would become 0, a valid pool index.
QList<int> numbers(const QString& list)
{
    QList<int> all;
    for (const QString& number : list.split(u',', Qt::SkipEmptyParts))
        all << number.toInt();
    return all;
}

// The teacher's order written out with the collators themselves, compared text by text: what the keys
// made once must agree with.
class TOrderByCollation
{
public:
    // `fileNames` takes its locale from `names`, which works because `names` is declared first and
    // so is constructed first.
    TOrderByCollation() : names(QLocale(QLocale::Ukrainian, QLocale::Ukraine)), fileNames(names.locale())
    {
        // Runs of digits compare by value, so 2.rtf comes before 10.rtf.
        fileNames.setNumericMode(true);
        fileNames.setCaseSensitivity(Qt::CaseInsensitive);
    }

    // Returns a negative number, zero or a positive number for two rows of the source model. It is
    // ascending whatever the sort order; shown() applies the direction.
    int compare(const QAbstractItemModel& rows, int column, int a, int b) const
    {
        const QVariant x = rows.index(a, column).data(TReportTable::SortRole);
        const QVariant y = rows.index(b, column).data(TReportTable::SortRole);
        switch (column) {
        case TReportTable::Pupil:
        case TReportTable::Class:
        case TReportTable::Machine:
            return names.compare(x.toString(), y.toString());
        case TReportTable::File:
            if (const int c = fileNames.compare(x.toString(), y.toString()))
                return c;
            // The collator ignores case, so а.rtf and А.rtf are equal to it. Plain code unit order
            // then decides, putting А (U+0410) before а (U+0430), and only identical texts remain
            // equal.
            return x.toString() < y.toString() ? -1 : y.toString() < x.toString() ? 1 : 0;
        default:
            // Compared rather than subtracted, so distant values cannot overflow. A cell without a
            // numeric value reads as 0.
            return x.toLongLong() < y.toLongLong() ? -1 : y.toLongLong() < x.toLongLong() ? 1 : 0;
        }
    }

    // The pupils' names of the source's rows that hold `filter`, in order.
    QStringList shown(const QAbstractItemModel& rows, int column, Qt::SortOrder order, const QString& filter) const
    {
        // Collects source row numbers, not texts, so that the ties below can still look at other
        // columns. The match is case-sensitive, so the caller passes `filter` already folded; an
        // empty one keeps every row.
        QList<int> kept;
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row, TReportTable::Pupil).data(TReportTable::FilterRole).toString().contains(filter))
                kept << row;
        // Stable, so rows equal in every compared column stay in source order.
        std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
            // The direction applies to the sorted column alone. The ties below run the same way
            // for ascending and descending, so reversing the whole list would not give the
            // descending order.
            if (const int c = compare(rows, column, a, b))
                return order == Qt::AscendingOrder ? c < 0 : c > 0;
            // The sorted column is skipped because it has just compared equal.
            for (const int tie : {TReportTable::Pupil, TReportTable::Class})
                if (tie != column)
                    if (const int c = compare(rows, tie, a, b))
                        return c < 0;
            // The arguments are swapped to put the later report first. For Гончар Іван in 7-А, the
            // two reports of 09:07:00 come before 2.rtf of 09:01:00, and the file name then puts
            // 8.rtf before 9.rtf.
            if (const int c = compare(rows, TReportTable::Date, b, a))
                return c < 0;
            return compare(rows, TReportTable::File, a, b) < 0;
        });
        QStringList lines;
        for (const int row : kept)
            lines << lineOf(rows, row);
        return lines;
    }

    // The grade is included so that a file written anew with another result gives a different line
    // even though its name is unchanged.
    static QString lineOf(const QAbstractItemModel& rows, int row)
    {
        const auto cell = [&](int column) { return rows.index(row, column).data().toString(); };
        return cell(TReportTable::Class) + u' ' + cell(TReportTable::Pupil) + u' ' + cell(TReportTable::File) +
               u' ' + cell(TReportTable::Grade);
    }

private:
    QCollator names;
    QCollator fileNames;
};

// Takes the rows as the model has them, without sorting, so comparing the result with shown()
// checks both their order and their contents.
QStringList linesOf(const QAbstractItemModel& rows)
{
    QStringList lines;
    for (int row = 0; row < rows.rowCount(); ++row)
        lines << TOrderByCollation::lineOf(rows, row);
    return lines;
}

} // namespace

// Each test changes the source models under a live TReportOrder and compares its rows with those
// TOrderByCollation works out afresh from the same source.
class TestReportOrder : public QObject
{
    Q_OBJECT

private slots:
    // The computer a report came from sorts as a name, and a row sorts anew when its computer becomes known
    // or changes; a report read from the folder has none.
    void sortsByTheComputerAsItBecomesKnown()
    {
        TReportTable reports;
        QList<TFolderFile> files;
        for (int i = 0; i < pool.size(); ++i)
            files << fileOf(i);
        reports.reset(files);
        TReportOrder order;
        order.setSourceModel(&reports);
        // Attached before the changes begin, so it checks the signals and indexes of each one and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(&order, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const TOrderByCollation byCollation;
        const auto fileName = [](int i) { return pool[i].name; };
        // The second set renames the computers of files 0 and 1, names those of 5 and 6 for the
        // first time and leaves out 2, 3 and 4.
        const QList<QHash<QString, TSender>> senders{
            {{fileName(0), {u"ґ-пк"_s, {}}}, {fileName(1), {u"г-пк"_s, {}}}, {fileName(2), {u"є-пк"_s, {}}},
             {fileName(3), {u"е-пк"_s, {}}}, {fileName(4), {u"и-пк"_s, {}}}},
            {{fileName(0), {u"а-пк"_s, {}}}, {fileName(1), {u"я-пк"_s, {}}}, {fileName(5), {u"ї-пк"_s, {}}},
             {fileName(6), {u"і-пк"_s, {}}}},
        };
        for (const Qt::SortOrder sortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // Sorting comes before the senders are set, so the rows have to move because their
            // data changed and not because of a new sort() call.
            order.sort(TReportTable::Machine, sortOrder);
            for (const QHash<QString, TSender>& sent : senders) {
                reports.setSenders(sent);
                // Both sides of the next comparison read the computer from `reports`, so they
                // would agree even if setSenders() had changed nothing. This check rules that out.
                QCOMPARE(reports.index(0, TReportTable::Machine).data().toString(), sent.value(pool[0].name).machine);
                QCOMPARE(linesOf(order), byCollation.shown(reports, TReportTable::Machine, sortOrder, {}));
            }
        }
    }

    // Steps: "add 3,1" (a batch of reports of the pool), "remove 2,5", "rewrite 4" (the file written anew
    // by another pupil), "filter шевч", "sort 4 down", "count best".
    void keepsOrderAndCountsAsRowsChange_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("one batch") << QStringList{u"add 0,1,2,3,4,5,6,7,8,9,10,11"_s};
        QTest::newRow("a report a batch, backwards")
            << QStringList{u"add 11"_s, u"add 10"_s, u"add 9"_s, u"add 8"_s, u"add 7"_s, u"add 6"_s,
                           u"add 5"_s, u"add 4"_s, u"add 3"_s, u"add 2"_s, u"add 1"_s, u"add 0"_s};
        QTest::newRow("a few, then many places at once")
            << QStringList{u"add 0,6,11"_s, u"add 5,1,10,2,9,3,8,4,7"_s};
        QTest::newRow("between every two, by file")
            << QStringList{u"sort 6 up"_s, u"add 0,2,4,6,8,10"_s, u"add 1,3,5,7,9,11"_s, u"sort 6 down"_s,
                           u"remove 1,3,5,7,9,11"_s};
        QTest::newRow("a pupil's reports one by one")
            << QStringList{u"add 0,3,6"_s, u"add 9"_s, u"add 1"_s, u"add 8"_s, u"add 7"_s};
        // Sorted by pupil, the four reports of Гончар Іван are adjacent, so the first removal
        // takes one run; the second takes rows from separate places.
        QTest::newRow("removed, a run and scattered")
            << QStringList{u"add 0,1,2,3,4,5,6,7,8,9,10,11"_s, u"remove 1,7,8,9"_s, u"remove 0,5,10,3,11"_s};
        QTest::newRow("removed while a pupil's other reports stay")
            << QStringList{u"add 1,7,8,9,0"_s, u"remove 8"_s, u"remove 9"_s, u"add 9,8"_s};
        // Абрамчук Софія sorts before everyone else here, so each rewritten row has to travel to
        // the top, where the later ones also join a pupil who already has a report.
        QTest::newRow("written anew by another pupil")
            << QStringList{u"add 0,1,2,3,4,5,6,7,8,9,10,11"_s, u"rewrite 7"_s, u"rewrite 0,5,10"_s};
        QTest::newRow("sorted by each column, both ways")
            << QStringList{u"add 0,1,2,3,4,5"_s, u"sort 3 up"_s, u"add 6,7,8"_s, u"sort 6 down"_s,
                           u"add 9,10,11"_s, u"sort 7 down"_s, u"rewrite 2"_s, u"sort 4 down"_s,
                           u"remove 3"_s, u"sort 5 up"_s, u"sort 1 down"_s, u"sort 2 up"_s, u"sort 0 down"_s};
        // A bare "filter" has no argument and so clears the filter halfway through, bringing the
        // hidden rows back.
        QTest::newRow("found by name as rows come")
            << QStringList{u"filter гонч"_s, u"add 0,1,2,3"_s, u"add 7,8,9,10,11"_s, u"remove 8"_s,
                           u"filter"_s, u"rewrite 1"_s, u"filter о"_s, u"add 4,5,6"_s};
        QTest::newRow("the report counted chosen anew")
            << QStringList{u"add 1,7,8,9,2,3"_s, u"count best"_s, u"add 10,11"_s, u"count first"_s,
                           u"remove 1"_s, u"count last"_s, u"rewrite 9"_s};
    }
    void keepsOrderAndCountsAsRowsChange()
    {
        QFETCH(QStringList, steps);
        TReportTable reports;
        TMissingPupils missing;
        missing.setReports(&reports);
        // Pupils of the list with no report stand among the reports: their keys are made by the order.
        missing.setClassList(TClassList::fromText(u"Гончар Іван\nБондар Анна\nЯрош Олесь\nЇжак Яна"_s));
        QConcatenateTablesProxyModel both;
        both.addSourceModel(&reports);
        both.addSourceModel(&missing);
        TReportOrder order;
        order.setSourceModel(&both);
        QAbstractItemModelTester tester(&order, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set while there are no reports yet, so later batches must be placed into an existing
        // order.
        order.sort(TReportTable::Pupil, Qt::AscendingOrder);
        const TOrderByCollation byCollation;
        QString filter;
        for (const QString& step : std::as_const(steps)) {
            const QStringList words = step.split(u' ');
            const QString& what = words[0];
            const QString argument = words.value(1);
            // A row kept in sight (as the current cell is) follows its report wherever it goes.
            const QPersistentModelIndex followed = order.index(order.rowCount() / 2, TReportTable::File);
            // Names a row by what a rewrite leaves alone: class and file for a report. A pupil
            // without a report has no file, so the name stands in.
            const auto identity = [&order](int row) {
                const QString file = order.index(row, TReportTable::File).data().toString();
                return file.isEmpty() ? order.index(row, TReportTable::Pupil).data().toString()
                                      : order.index(row, TReportTable::Class).data().toString() + u'/' + file;
            };
            // Read before the step, since afterwards the index may point elsewhere. With no rows
            // at all the index is invalid and the text stays empty.
            const QString followedOne = followed.isValid() ? identity(followed.row()) : QString();
            // A rewrite goes in as an addition under a path the table already has, with no removal
            // beside it. Filter, sort and count steps leave this empty.
            TReportFolder::Changes changes;
            if (what == u"add"_s || what == u"rewrite"_s)
                for (const int i : numbers(argument))
                    changes.added << fileOf(i, what == u"rewrite"_s);
            else if (what == u"remove"_s)
                for (const int i : numbers(argument))
                    changes.removed << fileOf(i).path;
            else if (what == u"filter"_s)
                order.setFilterFixedString(filter = TPupilName::fold(argument));
            else if (what == u"sort"_s)
                order.sort(argument.toInt(), words.value(2) == u"up"_s ? Qt::AscendingOrder : Qt::DescendingOrder);
            else if (what == u"count"_s)
                reports.setCounting(TReportTable::countingNamed(argument));
            if (!changes.isEmpty())
                reports.apply(changes);
            // Has to follow apply(), because which pupils of the list lack a report depends on the
            // reports now in the table.
            missing.update();

            QCOMPARE(linesOf(order), byCollation.shown(both, order.sortColumn(), order.sortOrder(), filter));
            // The index becomes invalid when its row is removed or filtered out, and then there is
            // nothing to follow.
            if (followed.isValid())
                QCOMPARE(identity(followed.row()), followedOne);
            // The summary the order maintains from change to change is checked against one counted
            // from its visible rows, so a slip in any step shows at that step.
            const TClassSummary kept = order.summary();
            const TClassSummary counted = TClassSummary::of(order);
            QCOMPARE(kept.reports, counted.reports);
            QCOMPARE(kept.pupils, counted.pupils);
            QCOMPARE(kept.pupilsPerGrade, counted.pupilsPerGrade);
            QCOMPARE(kept.gradeSum, counted.gradeSum);
        }
        // Guards against a run that passes by comparing empty lists; only a case that ends with a
        // filter set may end without rows.
        QVERIFY(order.rowCount() > 0 || !filter.isEmpty());
    }
};

QTEST_MAIN(TestReportOrder)
#include "tst_reportorder.moc"
