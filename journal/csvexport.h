// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QAbstractItemModel;

// The rows as a spreadsheet opens them: UTF-8 with a byte-order mark (so that Excel, too, takes the
// Cyrillic for what it is), a header row, fields quoted as RFC 4180 says, lines ended by CR LF. The
// grade is its number, for sums and means.
QByteArray csvOf(const QAbstractItemModel& rows);
