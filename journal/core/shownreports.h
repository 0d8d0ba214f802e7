// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classsummary.h"
#include "datefilter.h"
#include "missingpupils.h"
#include "reportorder.h"

#include <QConcatenateTablesProxyModel>
#include <QObject>

class TReportTable;

// The chain of models the journal's table shows, built here and nowhere else:
//   the reports (TReportTable)
//   → of the days chosen (TDateFilter, days())
//   → beside them the pupils of the class list with none of those days (TMissingPupils, missing(), joined
//     by QConcatenateTablesProxyModel)
//   → found and sorted as the teacher asks (TReportOrder, shown()).
// The exports take their model from here: the CSV and the printout the rows shown, the summary those
// rows with the class list's counts.
class TShownReports : public QObject
{
    Q_OBJECT

public:
    explicit TShownReports(TReportTable& reports, QObject* parent = nullptr);

    TDateFilter& days() { return dayRows; }
    const TDateFilter& days() const { return dayRows; }
    TMissingPupils& missing() { return missingRows; }
    const TMissingPupils& missing() const { return missingRows; }
    TReportOrder& shown() { return shownRows; }
    const TReportOrder& shown() const { return shownRows; }

    // The rows shown at a glance, with the class list's "здали 23 з 25".
    TClassSummary summary() const;
    // The rows shown as CSV, every report a row or one row per pupil (csvexport.h).
    QByteArray csv(QChar separator) const;
    QByteArray pupilsCsv(QChar separator) const;

private:
    TDateFilter dayRows;
    TMissingPupils missingRows;
    QConcatenateTablesProxyModel both;
    TReportOrder shownRows;
};
