// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderlisting.h"

#include "smallfile.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FolderListing {

namespace {

// A file's time may be set to any second (touch -d 2300-01-01 or later): past some 30,000 years from
// now it is held there, so that milliseconds cannot overflow.
qint64 milliseconds(const timespec& t)
{
    constexpr qint64 Far = qint64(1) << 40;
    return std::clamp<qint64>(t.tv_sec, -Far, Far) * 1000 + t.tv_nsec / 1'000'000;
}

Status statusFrom(const struct stat& s)
{
    return {{qint64(s.st_size), qint64(s.st_mtim.tv_sec), qint64(s.st_mtim.tv_nsec), qint64(s.st_ctim.tv_sec),
             qint64(s.st_ctim.tv_nsec), quint64(s.st_ino), quint64(s.st_dev)},
            milliseconds(s.st_mtim),
            S_ISDIR(s.st_mode),
            S_ISREG(s.st_mode)};
}

// Why a folder cannot be listed, in the teacher's words.
QString folderProblem(int error)
{
    switch (error) {
    case ENOENT:
        return told(Unreadable::Missing);
    case EACCES:
    case EPERM:
        return told(Unreadable::NotAllowed);
    case ENAMETOOLONG:
        return told(Unreadable::PathTooLong);
    default:
        return told(Unreadable::Other);
    }
}

} // namespace

std::optional<Status> statusOf(const TFoundFile& found)
{
    if (!found.found())
        return std::nullopt;
    return statusFrom(found.status());
}

std::optional<Status> linkStatus(const QString& path)
{
    struct stat status {
    };
    if (lstat(QFile::encodeName(path).constData(), &status) == 0)
        return statusFrom(status);
    if (errno == ENOENT)
        return std::nullopt;
    return Status{};
}

Status folderStatus(const QString& path)
{
    struct stat status {
    };
    if (stat(QFile::encodeName(path).constData(), &status) == 0)
        return statusFrom(status);
    return {};
}

QString probe(const QString& folder)
{
    struct stat status {
    };
    if (stat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return {};
    return told(errno == EACCES ? Unreadable::NotAllowed : Unreadable::Missing);
}

// File systems that tell a watcher here of a change made anywhere. Network file systems do not (a
// file saved from another machine is never reported), nor FUSE mounts of network file systems such
// as sshfs or the desktop's SMB mounts; local FUSE disks (ntfs-3g, exFAT sticks) are "fuseblk".
bool reportsChanges(const QString& folder)
{
    const QByteArray type = QStorageInfo(folder).fileSystemType();
    static constexpr const char* Network[] = {"nfs", "nfs4", "cifs", "smb", "smb2", "smb3", "smbfs",
                                              "ncpfs", "afs", "9p", "ceph", "glusterfs", "lustre",
                                              "gfs2", "ocfs2", "vboxsf", "fuse", "davfs"};
    for (const char* network : Network)
        if (type == network)
            return false;
    return !type.startsWith("fuse.");
}

struct TListing::Private {
    DIR* dir = nullptr;
    int error = 0;
    const dirent* entry = nullptr;
};

TListing::TListing(const QString& path) : d(std::make_unique<Private>())
{
    d->dir = opendir(QFile::encodeName(path).constData());
    if (!d->dir)
        d->error = errno;
}

TListing::~TListing()
{
    if (d->dir)
        closedir(d->dir);
}

QString TListing::problem() const
{
    return d->dir ? QString() : folderProblem(d->error);
}

bool TListing::next()
{
    if (!d->dir)
        return false;
    do
        d->entry = readdir(d->dir);
    while (d->entry && (qstrcmp(d->entry->d_name, ".") == 0 || qstrcmp(d->entry->d_name, "..") == 0));
    return d->entry != nullptr;
}

QString TListing::name() const
{
    return QFile::decodeName(d->entry->d_name);
}

bool TListing::tellsFolders() const
{
    return d->entry->d_type != DT_UNKNOWN;
}

// Where the listing does not tell a folder from a file (FUSE, some network file systems), the name is
// looked at in the folder already open.
bool TListing::isFolder() const
{
    if (d->entry->d_type != DT_UNKNOWN)
        return d->entry->d_type == DT_DIR;
    struct stat own {
    };
    return fstatat(dirfd(d->dir), d->entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode);
}

quint64 TListing::identity() const
{
    return quint64(d->entry->d_ino);
}

} // namespace FolderListing
