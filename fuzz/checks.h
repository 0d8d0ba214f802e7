// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// What each fuzz target checks of one input: empty when all holds, else what did not. The same checks run
// under libFuzzer (fuzzer.cpp, built with clang) and over the checked-in corpus in every test run
// (replay.cpp).
QString checkReportReading(QByteArrayView bytes);
// The CSV export of rows made from the bytes, read back (csvcheck.cpp says how the bytes make rows).
QString checkCsvExport(QByteArrayView bytes);

struct TFuzzTarget {
    const char* name; // also the corpus folder's, corpus/<name>/
    QString (*check)(QByteArrayView bytes);
};

inline constexpr TFuzzTarget FuzzTargets[]{
    {"report", checkReportReading},
    {"csv", checkCsvExport},
};
