// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds every file of a fuzz target's corpus through its check, as libFuzzer would, in the normal build.
// Usage: fuzz_replay <target> <corpus folder>
#include "checks.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

// Finds the named target in FuzzTargets and runs its check on each file in name order; an empty
// string from the check means a pass. Failures are printed and counted instead of aborting, so one
// run reports them all.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <corpus folder>\n");
        return 2;
    }
    for (const TFuzzTarget& target : FuzzTargets) {
        if (std::strcmp(target.name, argv[1]) != 0)
            continue;
        const QDir corpus(QFile::decodeName(argv[2]));
        const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
        int failed = 0;
        for (const QString& name : names) {
            QFile file(corpus.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: cannot be read\n", qPrintable(name));
                // An unreadable input counts as failed, so the run cannot succeed with a file left
                // unchecked.
                ++failed;
                continue;
            }
            const QString failure = target.check(file.readAll());
            if (!failure.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(failure));
                ++failed;
            }
        }
        std::printf("%s: %lld inputs, %d failed\n", target.name, qlonglong(names.size()), failed);
        // A missing or empty folder gives no names and so returns 1: zero failures out of zero
        // inputs proves nothing. Status 2 is kept for bad arguments.
        return names.isEmpty() || failed > 0 ? 1 : 0;
    }
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
}
