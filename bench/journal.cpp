// SPDX-License-Identifier: GPL-3.0-or-later
// The journal on a large folder, in its own window on the current display: how long reading and
// showing the folder takes, and how soon a report saved into it appears, watched and read again every
// second (as on a network share).
//
// Usage: bench_journal FOLDER [ROUNDS]   (3 rounds unless given; the folder is left as it was)
// Prints "rows=N open_ms=MEDIAN appear_watched_ms=MEDIAN appear_reread_ms=MEDIAN peak_kib=P": the
// time to read the folder into the table and paint it, then the time from a new report's save (by the
// program's writer) to its row in the table.
//
// Usage: bench_journal --stall FOLDER
// Prints "rows=N read_ms=T stall_ms=LONGEST": the folder read into the shown window, and the longest the
// window's event loop did not turn meanwhile (the longest it would have left the teacher unanswered).
//
// Usage: bench_journal --remove FOLDER
// Prints "removed=N remove_ms=T stall_ms=LONGEST": every report of the read folder moved out of it at
// once (into a folder beside it), and the time from the folder emptied until the table is; then they
// are moved back.

#include "clock.h"
#include "journalfolder.h"
#include "journalwindow.h"
#include "report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the event loop until `done` holds; false after a minute.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer ceiling;
    ceiling.start();
    while (!done()) {
        if (ceiling.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Saves a new report as the quiz does and returns the milliseconds until the journal shows one row
// more; the report is removed again and its row waited out.
double appearMs(TJournalWindow& journal, const QDir& folder, int round)
{
    const int before = journal.shownRows().rowCount();
    const QString path = folder.filePath(u"Новий Учень %1.rtf"_s.arg(round));
    const TClockTexts now = TClockPatterns::fromLocale(QLocale(u"uk_UA"_s)).now();
    QElapsedTimer timer;
    timer.start();
    Report::write(path, Report::compose({u"Новий"_s, u"Учень"_s, u"9"_s, u"3"_s, now.date, now.time}));
    if (!waitFor([&] { return journal.shownRows().rowCount() == before + 1; }))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    QFile::remove(path);
    if (!waitFor([&] { return journal.shownRows().rowCount() == before; }))
        return -1;
    return ms;
}

// The longest wait between two turns of the event loop since start().
class TStallMeter
{
public:
    TStallMeter()
    {
        QObject::connect(&tick, &QTimer::timeout,
                         [this] { longest = std::max(longest, sinceTick.restart()); });
    }
    void start()
    {
        longest = 0;
        sinceTick.start();
        tick.start(0);
    }
    qint64 longestMs() const { return std::max(longest, sinceTick.elapsed()); }

private:
    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
};

int readStalls(const QDir& folder)
{
    TJournalWindow journal;
    journal.show();
    if (!waitFor([&] { return journal.windowHandle() && journal.windowHandle()->isExposed(); }))
        return 1;
    TStallMeter stalls;
    stalls.start();
    QElapsedTimer timer;
    timer.start();
    journal.openFolder(folder.path());
    if (!waitFor([&] { return !journal.journalFolder().isReading(); }))
        return 1;
    QCoreApplication::processEvents(); // the last rows' signals
    std::printf("rows=%d read_ms=%.1f stall_ms=%lld\n", journal.shownRows().rowCount(),
                timer.nsecsElapsed() / 1e6, static_cast<long long>(stalls.longestMs()));
    return 0;
}

int removeAll(const QDir& folder)
{
    TJournalWindow journal;
    journal.show();
    journal.openFolder(folder.path());
    if (!waitFor([&] { return !journal.journalFolder().isReading() && journal.shownRows().rowCount() > 0; }))
        return 1;
    const int rows = journal.shownRows().rowCount();
    const QString away = folder.path() + u".away"_s;
    if (!QDir().mkpath(away))
        return 1;
    const QStringList names = folder.entryList(QDir::Files);
    for (const QString& name : names)
        QFile::rename(folder.filePath(name), away + u'/' + name);
    // Timed from the folder emptied: the moves themselves hold this thread, not the journal.
    TStallMeter stalls;
    stalls.start();
    QElapsedTimer timer;
    timer.start();
    const bool emptied = waitFor([&] { return journal.shownRows().rowCount() == 0; });
    const double ms = timer.nsecsElapsed() / 1e6;
    const qint64 stall = stalls.longestMs();
    for (const QString& name : names)
        QFile::rename(away + u'/' + name, folder.filePath(name));
    QDir().rmdir(away);
    if (!emptied)
        return 1;
    std::printf("removed=%d remove_ms=%.1f stall_ms=%lld\n", rows, ms, static_cast<long long>(stall));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TZ")) // as storyquiz-journal does
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    if (argc < 2 || (argv[1][0] == '-' && argc < 3)) {
        std::fprintf(stderr, "usage: bench_journal FOLDER [ROUNDS] | --stall FOLDER | --remove FOLDER\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    if (mode == "--stall" || mode == "--remove") {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        return mode == "--stall" ? readStalls(folder) : removeAll(folder);
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    QList<double> openMs;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
        TJournalWindow journal;
        QElapsedTimer timer;
        timer.start();
        journal.openFolder(folder.path());
        journal.show();
        bool painted = false;
        QTimer::singleShot(0, &journal, [&] { painted = true; }); // after the first paint's events
        if (!waitFor(
                [&] { return journal.windowHandle() && journal.windowHandle()->isExposed() && painted; }))
            return 1;
        // The folder is read on a worker after the window is shown: timed to its last rows.
        if (!waitFor([&] { return !journal.journalFolder().isReading() && journal.shownRows().rowCount() > 0; }))
            return 1;
        journal.repaint(); // the whole table painted once, as on screen
        openMs << timer.nsecsElapsed() / 1e6;
        rows = journal.shownRows().rowCount();
    }

    TJournalWindow journal;
    journal.openFolder(folder.path());
    journal.show();
    QList<double> watched, reread;
    for (int round = 0; round < rounds; ++round)
        watched << appearMs(journal, folder, round);
    journal.setAlwaysReread(true);
    for (int round = 0; round < rounds; ++round)
        reread << appearMs(journal, folder, round);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows=%d open_ms=%.1f appear_watched_ms=%.1f appear_reread_ms=%.1f peak_kib=%ld\n", rows,
                median(openMs), median(watched), median(reread), usage.ru_maxrss);
    return 0;
}
