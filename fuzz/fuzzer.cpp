// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer's entry for the target named by STORYQUIZ_FUZZ_TARGET: a failed check aborts, so that
// libFuzzer keeps the input.
#include "checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const TFuzzTarget& target()
{
    for (const TFuzzTarget& t : FuzzTargets)
        if (std::strcmp(t.name, STORYQUIZ_FUZZ_TARGET) == 0)
            return t;
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzTarget& fuzzed = target();
    const QString failure = fuzzed.check(QByteArrayView(data, qsizetype(size)));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
