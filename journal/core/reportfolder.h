// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

template <typename T>
class QPromise;

// One file of the folder as last read: a report, or the reason it is not one.
struct TFolderFile {
    // What tells a changed file from an unchanged one without reading it.
    struct Key {
        qint64 size = -1;
        // Seconds and nanoseconds apart: nanoseconds since the epoch overflow 64 bits after 2262.
        qint64 modifiedS = 0;
        qint64 modifiedNs = 0;
        qint64 changedS = 0;
        qint64 changedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        quint64 listedInode = 0; // as the folder's listing gives it: a file saved over another changes it
        bool unlistedFolder = false; // a subfolder that could not be listed, shown among the files not read
        bool operator==(const Key&) const = default;
    };

    QString path;
    QString name; // relative to the folder opened, so that a subfolder shows
    Key key;
    bool regular = false;  // a file, or a link to one: what can be watched
    qint64 modifiedMs = 0; // since the epoch
    std::optional<Report::TReadReport> report;
    QString reason;
};

// One look at a folder (and, with subfolders, at every folder below it), made on a worker thread: it
// tells what changed since the files it is given were read. Nothing here ever writes in the folder.
//
// A look costs what its kind asks of the file system. Read and Sweep look at every file's size, times
// and inode and read those that changed; List only lists the names, reads the new ones and those
// known to be written to, and so costs one call per folder however many files it holds. A file
// changed in place, with no event to tell of it, is found by the next Sweep.
class TReportFolder
{
public:
    enum class Kind { Probe, List, Sweep, Read };

    // What a look found, handed over in batches as it goes. The last batch also tells what the look
    // found of the folder itself.
    struct Changes {
        QList<TFolderFile> added; // new, or changed: each replaces what had its path
        QStringList removed;      // paths
        bool last = false;
        QStringList folders;       // listed, the opened one first
        QString problem;           // why the folder itself could not be listed; empty when it could
        bool reportsChanges = true; // whether its file system tells a watcher here of changes
        bool isEmpty() const { return added.isEmpty() && removed.isEmpty(); }
    };

    // The last moment a look was seen to get on, for telling a file system that stopped answering.
    using Heartbeat = std::atomic<std::chrono::steady_clock::rep>;

    QString root;
    bool recursive = false;
    Kind kind = Kind::Read;
    QHash<QString, TFolderFile::Key> known; // as last read
    QSet<QString> writtenTo;                // read again even if they look the same
    std::shared_ptr<Heartbeat> heartbeat = std::make_shared<Heartbeat>(0);

    // Runs the look, each batch a result of the promise; stops early once it is cancelled.
    void run(QPromise<Changes>& promise) const;

    static std::chrono::steady_clock::rep now();
};
