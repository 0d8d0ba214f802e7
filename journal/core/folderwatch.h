// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reportfolder.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

// Tells when, and how closely, to look at the folder again. Where the file system reports changes, the
// folders and their files are watched (a file written in place, not only one added, renamed or removed),
// and a burst of changes (a file saved in steps: written under another name, then renamed) is told once,
// after it. Where it reports none (a network share: a change made on another machine is never told), the
// folder is listed every listMs and every file looked at every sweepMs (Intervals); so too when watching
// is refused or when asked to. A watched folder is also asked every listMs whether it is still there. A
// look is asked for only once the one before is done: looks never overlap.
class TFolderWatch : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Watching, Listing };
    enum class Reason { None, NetworkShare, Asked, TooManyFiles, FolderMissing };

    // How often the folder is looked at. The journal runs with the defaults; a test that would wait for
    // a sweep sets shorter ones in the environment, as STORYQUIZ_JOURNAL_WATCH_MS="settle=20,list=100,
    // sweep=1000" (any of the three, in milliseconds), read by fromEnvironment() and nowhere else.
    struct Intervals {
        // A change is told once no other follows within settleMs, or twice that after the first.
        int settleMs = 250;
        // Listing the names costs one call per folder: new, renamed and removed reports show this soon.
        int listMs = 1000;
        // Looking at every file costs a call per file: a report changed in place, where no event tells
        // of it, shows this soon.
        int sweepMs = 20'000;

        static Intervals fromEnvironment();
    };
    // Files are watched one by one up to this many (adding a watch costs more the more there are); in a
    // larger folder a file written in place, with no file added or renamed, is found by the sweep.
    static constexpr int MostWatchedFiles = 1000;

    explicit TFolderWatch(QObject* parent = nullptr);

    const Intervals& intervals() const { return every; }

    void setAlwaysReread(bool always);
    bool alwaysRereads() const { return alwaysReread; }
    // After a look: the folders and files it found, and whether their file system reports changes.
    void watch(const QStringList& folders, const QStringList& files, bool reportsChanges);
    // A folder that cannot be listed (gone, unmounted) is listed again until it is back.
    void waitForFolder();
    // Nothing is watched or looked for (no folder, or another about to be read).
    void stop();
    // The look asked for is done: the next is timed from now.
    void lookDone();

    Mode mode() const { return listing ? Mode::Listing : Mode::Watching; }
    Reason reason() const { return why; }
    // Whether each file is watched, so that one written in place shows at once.
    bool watchesEachFile() const { return !listing && eachFile; }

signals:
    // Look now; the files known to be written to are read again even if they look the same.
    void look(TReportFolder::Kind kind, const QSet<QString>& writtenTo);

private:
    void noticed(const QString& file);
    void pollDue();
    void list(Reason reason);
    void unwatchAll();

    const Intervals every = Intervals::fromEnvironment();
    QFileSystemWatcher watcher;
    QTimer settle;
    QElapsedTimer burst;
    QTimer poll;
    QElapsedTimer sinceSweep;
    QSet<QString> writtenTo;
    bool alwaysReread = false;
    bool listing = false;
    bool eachFile = true;
    bool stopped = true;
    Reason why = Reason::None;
};
