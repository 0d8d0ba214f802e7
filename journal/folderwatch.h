// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

// Tells when the folder should be read again. Where the file system reports changes, the folders and
// their files are watched (a file written in place, not only one added, renamed or removed), and a burst
// of changes (a file saved in steps: written under another name, then renamed) is told once, after it. On a
// network share a change made on another machine is never reported, so there the folder is read again every
// second instead; so too when watching is refused (too many files for the system's limit) or when asked to.
class TFolderWatch : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Watching, Rereading };
    enum class Reason { None, NetworkShare, Asked, TooManyFiles, FolderMissing };

    // A change is told once no other follows within SettleMs, or MostSettleMs after the first.
    static constexpr int SettleMs = 100;
    static constexpr int MostSettleMs = 400;
    static constexpr int RereadMs = 1000;
    // Files are watched one by one up to this many (adding a watch costs more the more there are); in a
    // larger folder a file written in place, with no file added or renamed, is found by a slow re-read.
    static constexpr int MostWatchedFiles = 1000;
    static constexpr int SlowRereadMs = 10'000;

    explicit TFolderWatch(QObject* parent = nullptr);

    void setAlwaysReread(bool always);
    // Watches these folders and files instead of those before.
    void watch(const QStringList& folders, const QStringList& files);
    // A folder that cannot be listed (gone, unmounted) is read again until it is back.
    void waitForFolder();

    Mode mode() const { return rereading ? Mode::Rereading : Mode::Watching; }
    Reason reason() const { return why; }

    // Whether changes to files in the folder, made anywhere, are reported to a watcher here.
    static bool reportsChanges(const QString& folder);

signals:
    // The files known to be written to (they are read again even if they look the same).
    void changed(const QSet<QString>& writtenTo);

private:
    void noticed(const QString& file);
    void reread(Reason reason);
    void unwatchAll();

    QFileSystemWatcher watcher;
    QTimer settle;
    QElapsedTimer burst;
    QTimer rereadTimer;
    QSet<QString> writtenTo;
    bool alwaysReread = false;
    bool rereading = false;
    Reason why = Reason::None;
};
