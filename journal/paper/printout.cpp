// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout.h"

#include "classsummary.h"
#include "csvexport.h"
#include "gradechartpainting.h"
#include "missingpupils.h"
#include "reporttable.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

// Copies the rows of a model into a TPrintout as text and plain values. printout() takes the
// columns that reportColumns() gives, in that order, together with the counts for the chart.
// handIn() makes a numbered list without a chart in two passes: the first gathers the classes to
// decide on a class column, the second takes the counted rows, sets the missing pupils aside and
// finds the range of dates. Both keep the order of the rows, except that handIn() puts the missing
// pupils last.
TPrintout printout(const QString& folder, const QAbstractItemModel& rows, const TClassSummary& summary)
{
    TPrintout p;
    p.title = u"Журнал результатів"_s;
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    p.lines = {folder, ukrainian.toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
               summary.text()};
    p.chartTitle = gradeChartTitle(u"зарахований"_s);
    p.counts = summary.pupilsPerGrade;
    const QList<int> columns = reportColumns(rows);
    for (const int column : columns) {
        p.header << rows.headerData(column, Qt::Horizontal).toString();
        const bool number = column == TReportTable::Correct || column == TReportTable::Wrong;
        p.alignments << (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    // Places among the printed columns, not in the model. indexOf() gives -1 for a column that is
    // not printed, the same value that means "none" in TPrintout.
    p.yielding = int(columns.indexOf(TReportTable::File));
    p.wrapping = int(columns.indexOf(TReportTable::Pupil));
    const int count = rows.rowCount();
    p.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        TPrintout::Row r;
        r.cells.reserve(columns.size());
        for (const int column : columns)
            r.cells << rows.index(row, column).data().toString();
        const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
        // A row that gives no font reads as a default QFont here.
        r.bold = pupil.data(Qt::FontRole).value<QFont>().bold();
        p.rows << std::move(r);
    }
    return p;
}

TPrintout handIn(const QAbstractItemModel& rows, const TClassSummary& summary, const QString& className,
                 const QString& testTitle, const TDateRange& days)
{
    TPrintout p;
    p.title = u"Відомість результатів тесту"_s;
    p.withChart = false;
    p.header = {u"№"_s, u"Учень"_s, u"Оцінка"_s};
    p.alignments = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
    // The pupil's name is column 1 after the number; a class column put in before it moves it to
    // 2.
    p.wrapping = 1;
    // Pupils of several classes (subfolders) are told apart by a column of the class.
    QSet<QString> classes;
    for (int row = 0; row < rows.rowCount(); ++row)
        classes.insert(rows.index(row, TReportTable::Class).data().toString());
    const bool byClass = classes.size() > 1;
    if (byClass) {
        p.header.insert(1, rows.headerData(TReportTable::Class, Qt::Horizontal).toString());
        p.alignments.insert(1, Qt::AlignLeft);
        p.wrapping = 2;
    }
    QDate first, last;
    QStringList missing; // the class list's pupils with no report, after those who handed in
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
        if (pupil.data(TMissingPupils::MissingRole).toBool()) {
            missing << pupil.data().toString();
            continue;
        }
        const QDate day = QDateTime::fromMSecsSinceEpoch(
                              rows.index(row, TReportTable::Date).data(TReportTable::SortRole).toLongLong())
                              .date();
        // Done before the check of CountedRole, so reports that do not count widen the range too:
        // a pupil's reports of the 3rd and the 5th, with only the later one counted, give both
        // days.
        first = first.isValid() ? std::min(first, day) : day;
        last = last.isValid() ? std::max(last, day) : day;
        if (!pupil.data(TReportTable::CountedRole).toBool())
            continue;
        // Numbered by the rows already taken, so skipped reports leave no gap: after two counted
        // rows the next is 3.
        QStringList cells{QString::number(p.rows.size() + 1), pupil.data().toString(),
                          gradeText(pupil.data(TReportTable::GradeRole).toInt())};
        if (byClass)
            cells.insert(1, rows.index(row, TReportTable::Class).data().toString());
        p.rows.append({cells, false});
    }
    // The numbering runs on: after 23 counted pupils the first missing one is 24.
    for (const QString& pupil : std::as_const(missing)) {
        QStringList cells{QString::number(p.rows.size() + 1), pupil, u"не здано"_s};
        if (byClass)
            cells.insert(1, QString());
        p.rows.append({cells, false});
    }
    if (days.period != TDateRange::Period::All) { // the lesson's day even when nobody handed in
        first = days.first;
        last = days.last;
    }
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    const auto date = [&](QDate day) { return ukrainian.toString(day, u"dd.MM.yyyy"_s); };
    // A dash where no row gave a date, one date where both ends are the same day, otherwise the
    // range.
    const QString dates = !first.isValid() ? u"—"_s
                          : first == last  ? date(first)
                                           : date(first) + u" – "_s + date(last);
    p.lines = {u"Клас: "_s + className, u"Тест: "_s + testTitle, u"Дата: "_s + dates, summary.text()};
    p.closing = {u"Учитель ____________________________          Підпис ______________"_s};
    return p;
}
