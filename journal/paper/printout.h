// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classsummary.h"
#include "datefilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// What the journal puts on paper, copied out of the rows shown: a heading with the folder, the class at
// a glance, the chart and the table. A plain value, so the pages can be laid out and painted while the
// window goes on changing its model.
struct TPrintout {
    struct Row {
        QStringList cells;
        bool bold = false; // the newest of a pupil's several reports, as in the window
    };

    QString title;
    QStringList lines; // under the title
    bool withChart = true;
    QString chartTitle;
    TGradeCounts counts{};
    QStringList header;
    QList<Qt::Alignment> alignments; // of each column
    int yielding = -1;               // the column that gives up width first, its text elided at its start
    int wrapping = -1;               // the column that gives up width next, its text wrapped onto more lines
    QList<Row> rows;
    QStringList closing; // under the table, kept together: a signature line
};

// The printout of the rows of TReportTable (or of a view on it) read from `folder`.
TPrintout printout(const QString& folder, const QAbstractItemModel& rows, const TClassSummary& summary);

// The class's results to hand in: the class, the test, the days shown (`days`; for all days, the date or
// the range of dates of the rows), the summary, and one row per pupil with the grade that counts
// (TReportTable::CountedRole), in the order shown, with the class where the rows are of several; a line for
// the teacher's signature.
TPrintout handIn(const QAbstractItemModel& rows, const TClassSummary& summary, const QString& className,
                 const QString& testTitle, const TDateRange& days = {});
