// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderwatch.h"

#include <QFileInfo>

#include <utility>

namespace {

QSet<QString> toSet(const QStringList& list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

TFolderWatch::TFolderWatch(QObject* parent) : QObject(parent)
{
    settle.setSingleShot(true);
    settle.setInterval(SettleMs);
    // The burst is closed and the written files are taken out before the signal goes, so a change
    // noticed while look is handled starts a burst of its own.
    connect(&settle, &QTimer::timeout, this, [this] {
        burst.invalidate();
        emit look(TReportFolder::Kind::List, std::exchange(writtenTo, {}));
    });
    // A changed folder starts a burst but names no written file, hence the empty path.
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this] { noticed({}); });
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &TFolderWatch::noticed);
    // Single shot: after each poll nothing is timed until lookDone() is called, so a slow read is
    // not overtaken by the next.
    poll.setSingleShot(true);
    connect(&poll, &QTimer::timeout, this, &TFolderWatch::pollDue);
}

// Takes effect at the next watch().
void TFolderWatch::setAlwaysReread(bool always)
{
    alwaysReread = always;
}

void TFolderWatch::watch(const QStringList& folders, const QStringList& files, bool reportsChanges)
{
    stopped = false;
    if (alwaysReread)
        return list(Reason::Asked);
    if (!reportsChanges)
        return list(Reason::NetworkShare);

    // Above the limit just the folders are watched, and lookDone() times a sweep to find files
    // written in place.
    eachFile = files.size() <= MostWatchedFiles;
    const QSet<QString> wanted = toSet(folders) + (eachFile ? toSet(files) : QSet<QString>());
    // The watcher itself is asked, as it drops removed files on its own. Only the differences are
    // then removed and added.
    const QSet<QString> watched = toSet(watcher.directories()) + toSet(watcher.files());
    const QStringList gone = (watched - wanted).values();
    if (!gone.isEmpty())
        watcher.removePaths(gone);
    const QStringList added = (wanted - watched).values();
    if (!added.isEmpty())
        for (const QString& failed : watcher.addPaths(added)) {
            // One removed meanwhile, or one the teacher may not read, is no sign of the system's limit.
            const QFileInfo file(failed);
            if (file.exists() && file.isReadable())
                return list(Reason::TooManyFiles);
        }
    listing = false;
    why = Reason::None;
}

void TFolderWatch::waitForFolder()
{
    stopped = false;
    list(Reason::FolderMissing);
}

void TFolderWatch::stop()
{
    stopped = true;
    poll.stop();
    settle.stop();
    burst.invalidate();
    writtenTo.clear();
    unwatchAll();
}

// Called after each look, and after watch() or waitForFolder(), whose outcome decides the next
// poll. After stop() a late call starts nothing.
void TFolderWatch::lookDone()
{
    if (stopped)
        return;
    if (listing)
        poll.start(ListMs);
    else if (!eachFile)
        poll.start(SweepMs);
    else
        poll.stop();
}

void TFolderWatch::pollDue()
{
    // While listing, a sweep is due once SweepMs have passed since the last; without listing, the
    // poll runs for sweeps alone.
    const bool sweep = !listing || !sinceSweep.isValid() || sinceSweep.elapsed() >= SweepMs;
    if (sweep && why != Reason::FolderMissing)
        sinceSweep.start();
    emit look(sweep && why != Reason::FolderMissing ? TReportFolder::Kind::Sweep : TReportFolder::Kind::List,
              {});
}

void TFolderWatch::noticed(const QString& file)
{
    if (!file.isEmpty())
        writtenTo.insert(file);
    if (!burst.isValid())
        burst.start();
    // Each change puts the signal off by 100 ms until 400 ms have passed since the first. A change
    // at 390 ms still restarts the timer, so look comes at about 490 ms; one at 410 ms leaves it
    // running.
    if (burst.elapsed() < MostSettleMs)
        settle.start();
}

void TFolderWatch::list(Reason reason)
{
    unwatchAll();
    // Going from one listing reason to another keeps the sweep clock, so repeated calls do not put
    // the sweep off.
    if (!listing || why == Reason::FolderMissing)
        sinceSweep.start(); // the folder was just read whole
    listing = true;
    why = reason;
}

void TFolderWatch::unwatchAll()
{
    // The list is checked first because removePaths() warns about an empty one.
    const QStringList paths = watcher.directories() + watcher.files();
    if (!paths.isEmpty())
        watcher.removePaths(paths);
}
