// SPDX-License-Identifier: GPL-3.0-or-later
#include "shownreports.h"

#include "csvexport.h"
#include "reporttable.h"

TShownReports::TShownReports(TReportTable& reports, QObject* parent) : QObject(parent)
{
    dayRows.setSourceModel(&reports);
    missingRows.setReports(&dayRows);
    both.addSourceModel(&dayRows);
    both.addSourceModel(&missingRows);
    shownRows.setSourceModel(&both);
    shownRows.setFilterRole(TReportTable::FilterRole);
    shownRows.setFilterKeyColumn(TReportTable::Pupil);
}

TClassSummary TShownReports::summary() const
{
    return TClassSummary::of(shownRows, &missingRows);
}

QByteArray TShownReports::csv(QChar separator) const
{
    return reportsCsvOf(shownRows, separator);
}

QByteArray TShownReports::pupilsCsv(QChar separator) const
{
    return pupilsCsvOf(shownRows, separator);
}
