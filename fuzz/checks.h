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
// The class list of any file (classlistcheck.cpp).
QString checkClassList(QByteArrayView bytes);
// The pupil a class list finds for any name, against a plain count of edits (classlistcheck.cpp).
QString checkClassListMatching(QByteArrayView bytes);
// A pupil's name of any letters, folded (namecheck.cpp).
QString checkNameFolding(QByteArrayView bytes);
// The text of any bytes taken for RTF (rtfcheck.cpp).
QString checkRtfText(QByteArrayView bytes);
// A classroom network message of any bytes (messagecheck.cpp).
QString checkMessage(QByteArrayView bytes);

struct TFuzzTarget {
    const char* name; // also the corpus folder's, corpus/<name>/
    QString (*check)(QByteArrayView bytes);
};

// clang-format off: a target a line
inline constexpr TFuzzTarget FuzzTargets[]{
    {"report", checkReportReading},
    {"csv", checkCsvExport},
    {"classlist", checkClassList},
    {"matching", checkClassListMatching},
    {"names", checkNameFolding},
    {"rtf", checkRtfText},
    {"message", checkMessage},
};
// clang-format on
