// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

// Sorts errno values into the causes the teacher is told of, and commits a saved file on systems
// with POSIX calls. An unlisted number becomes Other. errno holds only until a later call changes
// it, so lastWriteError() belongs right after the failure.
WriteProblem writeProblem(int error)
{
    switch (error) {
    case ENOSPC:
        return WriteProblem::DiskFull;
    case EDQUOT:
        return WriteProblem::QuotaUsedUp;
    case EFBIG:
        return WriteProblem::FileTooLarge;
    case EACCES:
    case EPERM:
        return WriteProblem::NotAllowed;
    case EROFS:
        return WriteProblem::ReadOnlyDisk;
    case ENOENT:
        return WriteProblem::NoFolder;
    case ENOTDIR:
        return WriteProblem::NotAFolder;
    case EISDIR:
        return WriteProblem::IsAFolder;
    case ENAMETOOLONG:
        return WriteProblem::NameTooLong;
    case EIO:
        return WriteProblem::DiskError;
    default:
        return WriteProblem::Other;
    }
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int lastWriteError()
{
    return errno;
}

int commitWhole(QSaveFile& file)
{
    // fsync() knows only of bytes already handed to the system, so Qt's own buffer is emptied
    // first.
    if (!file.flush())
        return errno;
    // Where syncing is not what the file system does (EINVAL), the bytes are as far as they go.
    if (::fsync(file.handle()) != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EIO))
        return errno;
    // Renaming comes last: a return above leaves the earlier file untouched.
    if (!file.commit())
        return errno;
    return 0;
}
