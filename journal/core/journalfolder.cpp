// SPDX-License-Identifier: GPL-3.0-or-later
#include "journalfolder.h"

#include "reporttable.h"
#include "texts.h"
#include "unreadfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPromise>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// How often a look still running is asked whether it gets on.
constexpr int AnsweringCheckMs = 250;

// The files of a batch taken at once, and how long a turn of the event loop takes parts: the window
// answers between turns, and a fast machine takes many parts a turn (each turn repaints the table).
constexpr qsizetype TakenAtOnce = 100;
constexpr qint64 TurnMs = 8;

} // namespace

QString everyText(int ms)
{
    const int seconds = ms / 1000;
    if (seconds <= 1)
        return u"щосекунди"_s;
    if (seconds % 60 == 0) {
        const int minutes = seconds / 60;
        return minutes == 1 ? u"щохвилини"_s
                            : u"кожні %1 %2"_s.arg(minutes).arg(
                                  Texts::plural(minutes, u"хвилину"_s, u"хвилини"_s, u"хвилин"_s));
    }
    return u"кожні %1 %2"_s.arg(seconds).arg(Texts::plural(seconds, u"секунду"_s, u"секунди"_s, u"секунд"_s));
}

// The looks' threads still running, counted so that they can be waited for, and those whose look has
// ended, to be joined: a thread's own end (its thread-local data let go of) must not meet the program's.
struct TJournalFolder::Looks {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    std::vector<std::thread::id> done;
};

TJournalFolder::TJournalFolder(QObject* parent)
    : QObject(parent), reportRows(new TReportTable(this)), unreadRows(new TUnreadFiles(this)),
      looks(std::make_shared<Looks>())
{
    connect(&watcher, &TFolderWatch::look, this, &TJournalFolder::look);
    answering.setInterval(AnsweringCheckMs);
    connect(&answering, &QTimer::timeout, this, &TJournalFolder::checkAnswering);
    // The window is closed by now; the teacher has nothing more to wait for.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (stopLooks())
            return;
        std::fflush(nullptr);
        std::_Exit(0);
    });
}

// A look still stuck when this goes is left to end on its own: its results go nowhere.
TJournalFolder::~TJournalFolder()
{
    if (!stopLooks())
        for (std::thread& thread : threads)
            thread.detach();
}

bool TJournalFolder::stopLooks()
{
    leaveLook(); // a look left behind was asked to stop when it was left
    {
        std::unique_lock lock(looks->mutex);
        if (!looks->ended.wait_for(lock, std::chrono::milliseconds(StopWaitMs),
                                   [this] { return looks->running == 0; }))
            return false;
    }
    joinEnded();
    return true;
}

void TJournalFolder::joinEnded()
{
    std::vector<std::thread::id> done;
    {
        const std::lock_guard lock(looks->mutex);
        done.swap(looks->done);
    }
    std::erase_if(threads, [&](std::thread& thread) {
        if (std::find(done.begin(), done.end(), thread.get_id()) == done.end())
            return false;
        thread.join(); // at its very end by now
        return true;
    });
}

void TJournalFolder::leaveLook()
{
    if (!looking)
        return;
    looking->disconnect(this);
    looking->cancel();
    looking->deleteLater();
    looking = nullptr;
    inProgress = false;
}

void TJournalFolder::open(const QString& folder, bool withSubfolders)
{
    leaveLook();
    watcher.stop();
    root = QDir::cleanPath(folder);
    recursive = withSubfolders;
    known.clear();
    regularFiles.clear();
    reportRows->reset({});
    unreadRows->clear();
    folderProblem.clear();
    outOfReach = {};
    pending = false;
    pendingWrittenTo.clear();
    start(TReportFolder::Kind::Read, {});
}

void TJournalFolder::reread()
{
    if (!root.isEmpty())
        open(root, recursive);
}

void TJournalFolder::setAlwaysReread(bool always)
{
    if (always == watcher.alwaysRereads())
        return;
    watcher.setAlwaysReread(always);
    reread();
}

void TJournalFolder::look(TReportFolder::Kind kind, const QSet<QString>& writtenTo)
{
    if (!inProgress)
        return start(kind, writtenTo);
    pendingKind = pending ? std::max(pendingKind, kind) : kind;
    pendingWrittenTo.unite(writtenTo);
    pending = true;
}

void TJournalFolder::start(TReportFolder::Kind kind, const QSet<QString>& writtenTo)
{
    TReportFolder folder;
    folder.root = root;
    folder.recursive = recursive;
    folder.kind = kind;
    folder.known = known;
    folder.writtenTo = writtenTo;
    heartbeat = folder.heartbeat;
    heartbeat->store(TReportFolder::now());
    inProgress = true;
    lookKind = kind;
    reading = kind == TReportFolder::Kind::Read;
    done = total = 0;
    QPromise<TReportFolder::Changes> promise;
    leaveLook();
    using Watcher = QFutureWatcher<TReportFolder::Changes>;
    looking = new Watcher(this);
    taken = 0;
    takenFiles = 0;
    connect(looking, &Watcher::resultsReadyAt, this, &TJournalFolder::takeLater);
    connect(looking, &Watcher::progressRangeChanged, this, [this](int, int maximum) {
        total = maximum;
        if (reading)
            emit readProgress(done, total);
    });
    connect(looking, &Watcher::progressValueChanged, this, [this](int value) {
        done = value;
        if (reading)
            emit readProgress(done, total);
    });
    looking->setFuture(promise.future());
    // Joined only once ended: see the class's comment.
    {
        const std::lock_guard lock(looks->mutex);
        ++looks->running;
    }
    joinEnded();
    threads.emplace_back([looks = looks, folder = std::move(folder), promise = std::move(promise)]() mutable {
        {
            const TReportFolder own = std::move(folder);
            QPromise<TReportFolder::Changes> told = std::move(promise);
            own.run(told);
        } // all it holds is let go of before it counts as ended
        const std::lock_guard lock(looks->mutex);
        --looks->running;
        looks->done.push_back(std::this_thread::get_id());
        looks->ended.notify_all();
    });
    answering.start();
    if (reading)
        emit readProgress(0, 0);
    emit stateChanged();
}

// A look may get far ahead of the window (a large folder read on a busy machine): its batches are taken
// a part at a time, for some milliseconds a turn of the event loop, so that the window answers between.
void TJournalFolder::take()
{
    takeDue = false;
    QElapsedTimer turn;
    turn.start();
    while (looking && taken < looking->future().resultCount()) {
        if (takePart())
            return; // the look is done
        if (turn.elapsed() >= TurnMs)
            return takeLater();
    }
}

bool TJournalFolder::takePart()
{
    const QFuture<TReportFolder::Changes> future = looking->future();
    const TReportFolder::Changes batch = future.resultAt(taken);
    TReportFolder::Changes changes;
    if (takenFiles == 0)
        changes.removed = batch.removed;
    changes.added = batch.added.mid(takenFiles, TakenAtOnce);
    takenFiles += changes.added.size();
    const bool whole = takenFiles >= batch.added.size();
    if (whole) {
        ++taken;
        takenFiles = 0;
    }
    for (const QString& path : std::as_const(changes.removed)) {
        known.remove(path);
        regularFiles.remove(path);
    }
    for (const TFolderFile& file : std::as_const(changes.added)) {
        known.insert(file.path, file.key);
        if (file.regular)
            regularFiles.insert(file.path);
        else
            regularFiles.remove(file.path);
    }
    if (!changes.isEmpty()) {
        reportRows->apply(changes);
        unreadRows->apply(changes);
    }
    if (!whole || !batch.last)
        return false;
    lookDone(batch);
    return true;
}

void TJournalFolder::takeLater()
{
    if (!std::exchange(takeDue, true))
        QTimer::singleShot(0, this, &TJournalFolder::take);
}

void TJournalFolder::lookDone(const TReportFolder::Changes& last)
{
    answering.stop();
    leaveLook(); // its batches are all in: what they hold lives in the models now
    reading = false;
    folderProblem = last.problem;
    if (!folderProblem.isEmpty()) {
        if (!outOfReach.isValid())
            outOfReach = QDateTime::currentDateTime();
        setReachable(false);
        watcher.waitForFolder();
    } else {
        // Any look that got through, a probe too, tells that the folder answers again.
        outOfReach = {};
        setReachable(true);
        if (lookKind != TReportFolder::Kind::Probe)
            watcher.watch(last.folders, QStringList(regularFiles.cbegin(), regularFiles.cend()),
                          last.reportsChanges);
        // A file saved after the read listed the folder and before the watch began told no one: the
        // names are listed once more now that the watch is on (a report received over the network
        // comes in just then).
        if (lookKind == TReportFolder::Kind::Read && watcher.mode() == TFolderWatch::Mode::Watching && !pending) {
            pending = true;
            pendingKind = TReportFolder::Kind::List;
        }
    }
    const TReportFolder::Kind kind = lookKind;
    if (pending) {
        pending = false;
        start(pendingKind, std::exchange(pendingWrittenTo, {}));
    } else {
        watcher.lookDone();
    }
    emit stateChanged();
    emit looked(kind);
}

// Only a look still reading can be stuck: one that has read the folder to its end has had every answer,
// however long the window then takes over its batches (100,000 reports on a busy machine).
void TJournalFolder::checkAnswering()
{
    if (looking && looking->future().isFinished())
        return;
    using namespace std::chrono;
    const auto silent = duration_cast<milliseconds>(steady_clock::duration(TReportFolder::now() - heartbeat->load()));
    if (silent.count() < NotAnsweringMs || outOfReach.isValid())
        return;
    outOfReach = QDateTime::currentDateTime().addMSecs(-silent.count());
    folderProblem = u"папка не відповідає"_s;
    setReachable(false);
    emit stateChanged();
}

void TJournalFolder::setReachable(bool reachable)
{
    reportRows->setReachable(reachable);
    unreadRows->setReachable(reachable);
}

QString TJournalFolder::stateText() const
{
    if (root.isEmpty())
        return u"Папку не вибрано: Файл → Відкрити папку (Ctrl+O)"_s;
    if (outOfReach.isValid()) {
        const QLocale locale(QLocale::Ukrainian);
        const QString since = outOfReach.date() == QDate::currentDate()
                                  ? locale.toString(outOfReach.time(), u"HH:mm:ss"_s)
                                  : locale.toString(outOfReach, u"d MMMM HH:mm:ss"_s);
        return u"Папка недоступна з %1 (%2): показано звіти, прочитані раніше; папка перевіряється %3"_s.arg(
            since, folderProblem, everyText(watcher.intervals().listMs));
    }
    if (reading)
        return u"Папка читається…"_s;
    const QString sweep = everyText(watcher.intervals().sweepMs);
    switch (watcher.reason()) {
    case TFolderWatch::Reason::None:
        if (watcher.watchesEachFile())
            return u"Нові й змінені звіти з’являються одразу"_s;
        return u"Нові звіти з’являються одразу; у папці понад %1 файлів, тож звіт, змінений на місці, "
               u"з’являється лише під час перегляду всіх файлів (%2)"_s.arg(TFolderWatch::MostWatchedFiles)
            .arg(sweep);
    case TFolderWatch::Reason::NetworkShare:
        return u"Мережева папка не повідомляє про зміни: нові звіти шукаються %1, змінені на місці — %2"_s
            .arg(everyText(watcher.intervals().listMs), sweep);
    case TFolderWatch::Reason::Asked:
        return u"Папка перечитується: нові звіти шукаються %1, змінені на місці — %2"_s.arg(
            everyText(watcher.intervals().listMs), sweep);
    case TFolderWatch::Reason::TooManyFiles:
        return u"Система не дає стежити за всіма файлами: нові звіти шукаються %1, змінені на місці — %2"_s
            .arg(everyText(watcher.intervals().listMs), sweep);
    case TFolderWatch::Reason::FolderMissing:
        return u"Папка перевіряється %1"_s.arg(everyText(watcher.intervals().listMs));
    }
    return {};
}
