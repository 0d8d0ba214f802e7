// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout.h"

#include "reporttable.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>

using namespace Qt::StringLiterals;

// Copies what the model holds at the time of the call, with the class summary, into one printout
// value: title, heading lines, header, alignments, cells and counts. Cells keep the model's order
// of rows and columns, and each is stored as the text its display role gives.
TPrintout printout(const QString& folder, const QAbstractItemModel& rows, const TClassSummary& summary)
{
    TPrintout p;
    p.title = u"Журнал результатів"_s;
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    p.lines = {folder, ukrainian.toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
               summary.text()};
    p.chartTitle = u"Учнів за оцінкою (найновіший звіт кожного):"_s;
    p.counts = summary.pupilsPerGrade;
    const int columns = TReportTable::ColumnCount;
    for (int column = 0; column < columns; ++column) {
        p.header << rows.headerData(column, Qt::Horizontal).toString();
        const bool number = column == TReportTable::Correct || column == TReportTable::Wrong;
        p.alignments << (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    // TPrintPages gives this column the width left over, or narrows it before the others.
    p.yielding = TReportTable::File;
    const int count = rows.rowCount();
    p.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        TPrintout::Row r;
        r.cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            r.cells << rows.index(row, column).data().toString();
        const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
        // Bold is read from the pupil's cell alone and then holds for the whole row.
        r.bold = pupil.data(Qt::FontRole).value<QFont>().bold();
        p.rows << std::move(r);
    }
    return p;
}
