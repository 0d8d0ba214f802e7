// SPDX-License-Identifier: GPL-3.0-or-later
// The class list against a large folder: how long matching a long list against every report's name
// takes (on the worker thread), the longest the event loop waits meanwhile, and how soon one new
// report is matched.
//
// Usage: bench_classlist [REPORTS] [LISTED]   (10000 reports of distinct names and 1000 listed pupils
// unless given: most of them hand in, some under a name a letter off, some not at all)
// Prints "reports=N listed=M full_ms=T stall_ms=S window_cpu_ms=C one_ms=MEDIAN": the stall is the
// longest the event loop waited, which a busy machine's scheduler lengthens too; the window's thread's
// own processor time over the whole match (its event loop ticking every millisecond included) is what
// the matching left on it.

#include "classlist.h"
#include "missingpupils.h"
#include "pupilname.h"
#include "reporttable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Names of syllables: as long as real ones, many distinct, none the same.
QStringList distinctNames(int count)
{
    static constexpr const char16_t* Syllables[]{u"ко", u"ва",  u"лен", u"шев", u"чен",  u"бой", u"ри",
                                                 u"на", u"мар", u"тин", u"гна", u"тюк",  u"ли",  u"сен",
                                                 u"ол", u"ег",  u"ір",  u"ан",  u"дрій", u"ус"};
    QRandomGenerator random(2026);
    const auto word = [&](int syllables) {
        QString w;
        for (int i = 0; i < syllables; ++i)
            w += QString::fromUtf16(Syllables[random.bounded(int(std::size(Syllables)))]);
        w[0] = w[0].toUpper();
        return w;
    };
    QStringList names;
    QSet<QString> seen;
    while (names.size() < count) {
        const QString name = word(3 + random.bounded(2)) + u' ' + word(2 + random.bounded(2));
        if (!seen.contains(TPupilName::fold(name))) {
            seen.insert(TPupilName::fold(name));
            names << name;
        }
    }
    return names;
}

TFolderFile reportOf(const QString& pupil, int n)
{
    TFolderFile f;
    f.name = u"%1.rtf"_s.arg(n);
    f.path = u"/class/"_s + f.name;
    f.regular = true;
    Report::TReadReport report;
    report.pupil = pupil;
    report.correct = 9;
    report.wrong = 3;
    report.moment = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    f.report = report;
    return f;
}

qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Runs the event loop until the missing pupils are matched; the longest wait of the loop meanwhile.
qint64 untilMatched(TMissingPupils& missing, const std::function<void()>& change)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&missing, &TMissingPupils::matched, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    ticks.start(1);
    sinceTick.start();
    QTimer::singleShot(0, &loop, change);
    loop.exec();
    longest = std::max(longest, sinceTick.elapsed());
    QObject::disconnect(connection);
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int listedCount = argc > 2 ? std::atoi(argv[2]) : 1'000;
    const QStringList names = distinctNames(count + listedCount + 10);

    // Listed: seven in ten hand in as listed, two in ten under a name a letter off, one in ten not.
    QStringList listed;
    QList<TFolderFile> files;
    for (int n = 0; n < count; ++n) {
        QString written = names[n];
        if (n < listedCount) {
            listed << names[n];
            if (n % 10 >= 7 && n % 10 < 9)
                written += u"а"_s;
            else if (n % 10 == 9)
                written = names[count + n];
        }
        files << reportOf(written, n);
    }
    TReportTable reports;
    reports.reset(files);
    TMissingPupils missing;
    missing.setReports(&reports);
    const TClassList list = TClassList::fromText(listed.join(u'\n'));

    QElapsedTimer full;
    full.start();
    const qint64 cpuBefore = threadCpuMs();
    const qint64 stall = untilMatched(missing, [&] { missing.setClassList(list); });
    const qint64 windowCpu = threadCpuMs() - cpuBefore;
    const qint64 fullMs = full.elapsed();

    QList<qint64> one;
    for (int round = 0; round < 5; ++round) {
        TReportFolder::Changes changes;
        changes.added << reportOf(names[count + listedCount + round], count + round);
        QElapsedTimer timer;
        timer.start();
        untilMatched(missing, [&] { reports.apply(changes); });
        one << timer.elapsed();
    }
    std::sort(one.begin(), one.end());
    std::printf(
        "reports=%d listed=%d full_ms=%lld stall_ms=%lld window_cpu_ms=%lld one_ms=%lld handed_in=%d offers=%lld\n",
        count, int(list.size()), fullMs, stall, windowCpu, one[one.size() / 2], missing.handedIn(),
        qlonglong(missing.offers().size()));
    return 0;
}
