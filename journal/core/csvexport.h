// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>

class QAbstractItemModel;
class QLocale;

// The rows as a spreadsheet opens them: UTF-8 with a byte-order mark (so that Excel, too, takes the
// Cyrillic for what it is), a header row, fields quoted as RFC 4180 says, lines ended by CR LF. A cell
// holds the model's TReportTable::ExportRole where it has one (the grade is its number, for sums and
// means), else what the cell shows. A text that a spreadsheet would take for a formula gets a leading
// apostrophe. Every column of the model, as it stands.
QByteArray csvOf(const QAbstractItemModel& rows, QChar separator);

// The same of rows with TReportTable's columns (the table, or a view on it), in reportColumns()' order.
QByteArray reportsCsvOf(const QAbstractItemModel& rows, QChar separator);

// The columns an export of rows with TReportTable's columns shows, in order: the class first where any
// row has one (the journal reads subfolders), then the others.
QList<int> reportColumns(const QAbstractItemModel& rows);

// The same with one row per pupil, the report that counts (TReportTable::CountedRole), and the number of
// the pupil's reports last; a pupil of the class list with none is a row "не здано" with 0 reports.
QByteArray pupilsCsvOf(const QAbstractItemModel& rows, QChar separator);

// What a spreadsheet under the locale's regional settings splits a CSV line at: ";" where numbers are
// written with a decimal comma (a "," would split them), "," elsewhere.
QChar csvSeparatorFor(const QLocale& locale);

// The start of a text that a spreadsheet would run as a formula.
bool startsAFormula(const QString& text);
