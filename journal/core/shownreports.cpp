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
}

TClassSummary TShownReports::summary() const
{
    // The order keeps the rows' counts as they change; the class list's stand beside them.
    TClassSummary s = shownRows.summary();
    s.listed = missingRows.listed();
    s.handedIn = missingRows.handedIn();
    return s;
}

QByteArray TShownReports::csv(QChar separator) const
{
    return reportsCsvOf(shownRows, separator);
}

QByteArray TShownReports::pupilsCsv(QChar separator) const
{
    return pupilsCsvOf(shownRows, separator);
}
