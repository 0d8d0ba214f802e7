// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// The CSV export of rows made from any bytes, read back: empty when all holds, else what did not.
QString checkCsvExport(QByteArrayView bytes);
