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

// Entries without a positive whole number, or with another name, are skipped and leave the
// default: "settle=20,list=0" gives 20 for settleMs and keeps listMs at 1000.
TFolderWatch::Intervals TFolderWatch::Intervals::fromEnvironment()
{
    Intervals every;
    const QString set = qEnvironmentVariable("STORYQUIZ_JOURNAL_WATCH_MS");
    for (const QStringView part : QStringView(set).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        bool number = false;
        const int ms = equals < 0 ? 0 : part.sliced(equals + 1).trimmed().toInt(&number);
        if (!number || ms <= 0)
            continue;
        const QStringView name = part.first(equals).trimmed();
        if (name == u"settle")
            every.settleMs = ms;
        else if (name == u"list")
            every.listMs = ms;
        else if (name == u"sweep")
            every.sweepMs = ms;
    }
    return every;
}

// Both timers fire once. The poll is started again only by lookDone(), which is what keeps a slow
// look from being overtaken by the next timed one.
TFolderWatch::TFolderWatch(QObject* parent) : QObject(parent)
{
    settle.setSingleShot(true);
    settle.setInterval(every.settleMs);
    connect(&settle, &QTimer::timeout, this, [this] {
        burst.invalidate();
        // The set is emptied before the signal goes out, so a file noticed during the look is kept
        // for the next one.
        emit look(TReportFolder::Kind::List, std::exchange(writtenTo, {}));
    });
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this] { noticed({}); });
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &TFolderWatch::noticed);
    poll.setSingleShot(true);
    connect(&poll, &QTimer::timeout, this, &TFolderWatch::pollDue);
}

// Takes effect at the next watch(); nothing already watched is dropped here.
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

    // Past the limit only folders are watched, and pollDue() sweeps the files instead.
    eachFile = files.size() <= MostWatchedFiles;
    const QSet<QString> wanted = toSet(folders) + (eachFile ? toSet(files) : QSet<QString>());
    const QSet<QString> watched = toSet(watcher.directories()) + toSet(watcher.files());
    const QStringList gone = (watched - wanted).values();
    // Only the difference is removed and added, so unchanged paths keep their watches.
    // QFileSystemWatcher warns about an empty list, hence the checks.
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
    if (listing || !sinceSweep.isValid())
        sinceSweep.start(); // the folder was just read whole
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
    // Until watch() or waitForFolder() clears this, lookDone() does not start the poll again.
    stopped = true;
    poll.stop();
    settle.stop();
    burst.invalidate();
    writtenTo.clear();
    unwatchAll();
}

void TFolderWatch::lookDone()
{
    if (stopped)
        return;
    poll.start(every.listMs);
}

// Listed: the names every time, every file now and then. Watched: whether the folder is still there
// (a folder renamed or unmounted tells no watcher), and every file now and then where there are too
// many to watch each.
void TFolderWatch::pollDue()
{
    using Kind = TReportFolder::Kind;
    const bool sweepDue = (listing || !eachFile) && why != Reason::FolderMissing &&
                          (!sinceSweep.isValid() || sinceSweep.elapsed() >= every.sweepMs);
    if (sweepDue) {
        // Restarted before the look, so the time the sweep itself takes counts towards the next
        // interval.
        sinceSweep.start();
        return emit look(Kind::Sweep, {});
    }
    emit look(listing ? Kind::List : Kind::Probe, {});
}

// Each change in the first 2 × settleMs puts the look off again; later ones do not, so steady
// writing cannot delay it forever. With 250 ms, a change at 499 ms still restarts the timer and
// the look comes at about 749 ms. An empty path, from a folder's change, starts the wait but names
// no file.
void TFolderWatch::noticed(const QString& file)
{
    if (!file.isEmpty())
        writtenTo.insert(file);
    if (!burst.isValid())
        burst.start();
    if (burst.elapsed() < 2 * every.settleMs)
        settle.start();
}

void TFolderWatch::list(Reason reason)
{
    unwatchAll();
    // watch() may come here after every listing, so when the folder is already listed the clock
    // must run on: restarted each second, it would never reach sweepMs and files changed in place
    // would not be found.
    if (!listing || why == Reason::FolderMissing)
        sinceSweep.start(); // the folder was just read whole
    listing = true;
    why = reason;
}

void TFolderWatch::unwatchAll()
{
    const QStringList paths = watcher.directories() + watcher.files();
    if (!paths.isEmpty())
        watcher.removePaths(paths);
}
