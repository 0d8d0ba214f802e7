// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reportfolder.h"

#include <QString>

#include <memory>
#include <optional>

class TFoundFile;

// What the folder's reader (reportfolder.cpp) asks of the file system, in each system's own calls:
// folderlisting_posix.cpp, folderlisting_windows.cpp.
namespace FolderListing {

// Why a folder cannot be read; each system's many errors come to one of these.
enum class Unreadable { Missing, NotAllowed, PathTooLong, Other };

// The same in the teacher's words.
inline QString told(Unreadable why)
{
    switch (why) {
    case Unreadable::Missing:
        return QStringLiteral("папки немає");
    case Unreadable::NotAllowed:
        return QStringLiteral("немає дозволу читати папку");
    case Unreadable::PathTooLong:
        return QStringLiteral("шлях до папки задовгий");
    case Unreadable::Other:
        break;
    }
    return QStringLiteral("папку не вдається прочитати");
}

// What a file's status tells the reader.
struct Status {
    TFolderFile::Key key;
    qint64 modifiedMs = 0; // since the epoch
    bool folder = false;
    bool regular = false;
};

// The status of what was found at a path, a link followed; none when nothing was.
std::optional<Status> statusOf(const TFoundFile& found);
// The status of what is at a path, a link not followed: none only when nothing is there; a path that
// cannot be looked at (longer than the system takes) has an empty one.
std::optional<Status> linkStatus(const QString& path);
// The status of a folder, a link followed; an empty one when it cannot be had.
Status folderStatus(const QString& path);
// Why a folder cannot be read, in the teacher's words; empty when it can.
QString probe(const QString& folder);
// Whether the file system of a folder tells a watcher here of a change made anywhere.
bool reportsChanges(const QString& folder);

// The names of one folder, read as they come, "." and ".." left out.
class TListing
{
public:
    explicit TListing(const QString& path);
    ~TListing();
    TListing(const TListing&) = delete;
    TListing& operator=(const TListing&) = delete;

    // Why the folder cannot be listed, in the teacher's words; empty when it can.
    QString problem() const;
    // Goes to the next name; false after the last.
    bool next();

    QString name() const;
    // Whether the name is a folder's (a link to one is not), looked at where the listing does not tell.
    bool isFolder() const;
    // Whether the listing tells a folder from a file itself, so that isFolder() costs nothing.
    bool tellsFolders() const;
    // What the listing says of the file that tells one written over by another without looking at it:
    // its inode on Linux.
    quint64 identity() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace FolderListing
