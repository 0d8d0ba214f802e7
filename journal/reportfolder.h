// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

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

// The files of a folder, and with subfolders of every folder below it, read and kept. A rescan lists
// the folders again and reads only the files whose size, times or inode changed, or that it is told
// were written to. Nothing here ever writes in the folder.
class TReportFolder
{
public:
    struct Changes {
        QList<TFolderFile> added; // new, or changed: each replaces what had its path
        QStringList removed;      // paths
        bool isEmpty() const { return added.isEmpty() && removed.isEmpty(); }
    };

    void open(const QString& folder, bool withSubfolders);
    const QString& folder() const { return root; }
    bool withSubfolders() const { return recursive; }

    Changes rescan(const QSet<QString>& writtenTo = {});

    const QHash<QString, TFolderFile>& files() const { return known; }
    // The folders listed by the last rescan, the opened one first.
    const QStringList& folders() const { return listed; }
    // Why the folder itself could not be listed; empty when it could.
    const QString& problem() const { return folderProblem; }

private:
    struct Scan {
        const QSet<QString>& writtenTo;
        QHash<QString, TFolderFile> found;
        Changes changes;
    };
    void list(const QString& folder, const QString& prefix, Scan& scan);

    QString root;
    bool recursive = false;
    QHash<QString, TFolderFile> known;
    QStringList listed;
    QString folderProblem;
};
