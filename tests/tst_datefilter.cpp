// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's days: today, this week as the teacher's calendar starts it, or a range of whole days,
// by each report's moment, and with the name filter on top.
#include "datefilter.h"
#include "pupilname.h"
#include "reporttable.h"

#include <QDateTime>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>

using namespace Qt::StringLiterals;
using Period = TDateRange::Period;

// QTest keeps table cells by meta-type, so this lets the enum serve as a column. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(TDateRange::Period)

namespace {

QDate december(int day)
{
    return {2026, 12, day};
}

// No zone is given, so the moment is in local time. The rows at midnight and at 23:59:59.999 hold
// only if the range draws its days in local time too.
QDateTime moment(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return {december(day), QTime(hour, minute, second, ms)};
}

// Rows of pupils each with the moment of the report, as TReportTable's Date column sorts.
void addReport(QStandardItemModel& rows, const QString& pupil, const QDateTime& at)
{
    QList<QStandardItem*> row;
    // Each column gets an item first, because the cells below are filled by column number.
    for (int column = 0; column < TReportTable::ColumnCount; ++column)
        row << new QStandardItem; // the model owns them
    row[TReportTable::Pupil]->setText(pupil);
    row[TReportTable::Pupil]->setData(TPupilName::fold(pupil), TReportTable::FilterRole);
    row[TReportTable::Date]->setData(at.toMSecsSinceEpoch(), TReportTable::SortRole);
    rows.appendRow(row);
}

// Reads through whatever model it is given: for a proxy it lists just the rows let through, in the
// proxy's order, with repeated pupils kept.
QStringList pupilsOf(const QAbstractItemModel& rows)
{
    QStringList pupils;
    for (int row = 0; row < rows.rowCount(); ++row)
        pupils << rows.index(row, TReportTable::Pupil).data().toString();
    return pupils;
}

} // namespace

// One test puts a single report to a range and to a filter holding that range; the other chains
// the day filter with a name filter and changes them in turn.
class TestDateFilter : public QObject
{
    Q_OBJECT

private slots:
    // Today is Tuesday, 15 December 2026, unless a row says otherwise.
    void showsTheDaysChosen_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDateTime>("report");
        QTest::addColumn<bool>("shown");
        const QString uk = u"uk_UA"_s;
        const QDate tuesday = december(15);
        // Short rows leave out the last parameters and so get the Ukrainian calendar, Tuesday the
        // 15th and null range dates. The cells must be streamed in the order of the addColumn
        // calls above.
        const auto row = [&](const char* name, Period period, const QDateTime& at, bool shown,
                             const QString& locale = u"uk_UA"_s, QDate today = december(15), QDate from = {},
                             QDate to = {}) {
            QTest::newRow(name) << locale << today << period << from << to << at << shown;
        };
        row("today, at midnight", Period::Today, moment(15, 0, 0), true);
        row("today, its last millisecond", Period::Today, moment(15, 23, 59, 59, 999), true);
        row("today, yesterday's last millisecond", Period::Today, moment(14, 23, 59, 59, 999), false);
        row("today, tomorrow's midnight", Period::Today, moment(16, 0, 0), false);
        // The 15th is a Tuesday, so a week starting on Monday runs from the 14th at 00:00 to the
        // 20th at 23:59:59.999.
        row("this week, Monday at midnight", Period::ThisWeek, moment(14, 0, 0), true);
        row("this week, Sunday before", Period::ThisWeek, moment(13, 23, 59, 59, 999), false);
        row("this week, Sunday's last millisecond", Period::ThisWeek, moment(20, 23, 59, 59, 999), true);
        row("this week, next Monday", Period::ThisWeek, moment(21, 0, 0), false);
        // With today on Sunday the 20th, the last day of its week, the week must reach back six
        // days to Monday the 14th.
        row("this week from Sunday, on Monday", Period::ThisWeek, moment(14, 0, 0), true, u"uk_UA"_s,
            december(20));
        row("this week from Sunday, the Sunday before", Period::ThisWeek, moment(13, 12, 0), false, uk,
            december(20));
        row("this week from Monday, on Monday", Period::ThisWeek, moment(14, 0, 0), true, uk, december(14));
        row("this week from Monday, the day before", Period::ThisWeek, moment(13, 23, 59), false, uk,
            december(14));
        // Where weeks start on Sunday, they start on Sunday.
        row("week starting Sunday, on Sunday", Period::ThisWeek, moment(13, 0, 0), true, u"en_US"_s);
        // The American week around Tuesday the 15th runs from Sunday the 13th to Saturday the
        // 19th, so the 13th is in and the 20th is out, the reverse of the Ukrainian rows.
        row("week starting Sunday, on Saturday", Period::ThisWeek, moment(19, 23, 59), true, u"en_US"_s);
        row("week starting Sunday, the next Sunday", Period::ThisWeek, moment(20, 0, 0), false, u"en_US"_s);
        // Both ends count as whole days: 10 to 12 December runs from the 10th at 00:00 up to, but
        // not including, the 13th at 00:00.
        row("range, the first midnight", Period::Range, moment(10, 0, 0), true, uk, tuesday, december(10),
            december(12));
        row("range, the evening before", Period::Range, moment(9, 23, 59, 59, 999), false, uk, tuesday,
            december(10), december(12));
        row("range, the last millisecond", Period::Range, moment(12, 23, 59, 59, 999), true, uk, tuesday,
            december(10), december(12));
        row("range, the midnight after", Period::Range, moment(13, 0, 0), false, uk, tuesday, december(10),
            december(12));
        // Ends given in reverse mean the same days: from the 12th to the 10th still shows the
        // 11th.
        row("range the other way round", Period::Range, moment(11, 8, 0), true, uk, tuesday, december(12),
            december(10));
        row("range of one day", Period::Range, moment(11, 8, 0), true, uk, tuesday, december(11),
            december(11));
        row("range of one day, the next", Period::Range, moment(12, 8, 0), false, uk, tuesday, december(11),
            december(11));
        // Both dates are null here, which sets no limit.
        row("range not given: every day", Period::Range, QDateTime(QDate(2001, 9, 1), QTime(8, 0)), true);
        row("all, long ago", Period::All, QDateTime(QDate(2001, 9, 1), QTime(8, 0)), true);
        row("all, in the future", Period::All, QDateTime(QDate(2030, 9, 1), QTime(8, 0)), true);
    }
    void showsTheDaysChosen()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, today);
        QFETCH(Period, period);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QDateTime, report);
        QFETCH(bool, shown);
        const TDateRange range = TDateRange::of(period, today, QLocale(locale), from, to);
        // The range is checked alone first, so a failure here lies in its limits and one at the
        // row count below lies in the filter.
        QCOMPARE(range.contains(report.toMSecsSinceEpoch()), shown);

        QStandardItemModel rows;
        addReport(rows, u"Шевченко Тарас"_s, report);
        TDateFilter filter;
        filter.setSourceModel(&rows);
        filter.setRange(range);
        QCOMPARE(filter.rowCount(), shown ? 1 : 0);
    }

    // The days and the name filter together, each changed while the other holds.
    void combinesWithTheNameFilter()
    {
        // Under a today of the 15th, two reports are of today, the 14th is in the same week and
        // the 8th is in the week before.
        QStandardItemModel rows;
        addReport(rows, u"Шевченко Тарас"_s, moment(15, 9, 0));
        addReport(rows, u"Шевченко Тарас"_s, moment(8, 9, 0));
        addReport(rows, u"Українка Леся"_s, moment(15, 10, 0));
        addReport(rows, u"Франко Іван"_s, moment(14, 10, 0));
        TDateFilter days;
        days.setSourceModel(&rows);
        QSortFilterProxyModel names;
        // The name filter reads from the day filter, so a row must pass both to be listed.
        names.setSourceModel(&days);
        names.setFilterRole(TReportTable::FilterRole);
        names.setFilterKeyColumn(TReportTable::Pupil);
        const QLocale ukrainian(u"uk_UA"_s);

        days.setRange(TDateRange::of(Period::Today, december(15), ukrainian));
        QCOMPARE(pupilsOf(names), (QStringList{u"Шевченко Тарас"_s, u"Українка Леся"_s}));
        // The typed text is folded just as addReport folded the stored names; otherwise "шев"
        // would not match "Шевченко", as the proxy compares case by default.
        names.setFilterFixedString(TPupilName::fold(u"шев"_s));
        QCOMPARE(pupilsOf(names), QStringList{u"Шевченко Тарас"_s});
        // The rows have already been read through both proxies, so the day filter must pass its
        // change on: the report of the 8th joins that of the 15th.
        days.setRange(TDateRange::of(Period::All, december(15), ukrainian));
        QCOMPARE(pupilsOf(names), (QStringList{u"Шевченко Тарас"_s, u"Шевченко Тарас"_s}));
        days.setRange(TDateRange::of(Period::ThisWeek, december(15), ukrainian));
        // An empty pattern lets all names through, leaving the week alone to drop the report of
        // the 8th.
        names.setFilterFixedString({});
        QCOMPARE(pupilsOf(names), (QStringList{u"Шевченко Тарас"_s, u"Українка Леся"_s, u"Франко Іван"_s}));
    }
};

QTEST_MAIN(TestDateFilter)
#include "tst_datefilter.moc"
