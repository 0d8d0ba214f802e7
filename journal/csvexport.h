// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QAbstractItemModel;

// The rows as a spreadsheet opens them: UTF-8 with a byte-order mark (so that Excel, too, takes the
// Cyrillic for what it is), a header row, fields quoted as RFC 4180 says, lines ended by CR LF. The
// grade is its number, for sums and means. With reports in classes (subfolders) the class comes first.
QByteArray csvOf(const QAbstractItemModel& rows);

// The same with one row per pupil, the report that counts (TReportTable::CountedRole), and the number of
// the pupil's reports last.
QByteArray pupilsCsvOf(const QAbstractItemModel& rows);
