// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer's entry for the CSV export's check (and replay.cpp's): a failed check aborts, so that
// libFuzzer keeps the input.
#include "csvcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString failure = checkCsvExport(QByteArrayView(data, qsizetype(size)));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
