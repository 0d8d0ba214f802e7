// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's files on Windows go through Windows' own calls, which tell their failures by GetLastError(),
// never by errno.
#include "savedialog.h"

#include <QSaveFile>

#include <io.h>
#include <windows.h>

namespace {

// A user's quota on an NTFS disk is used up; mingw-w64's headers lack the name.
constexpr DWORD DiskQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED

} // namespace

WriteProblem writeProblem(int error)
{
    switch (DWORD(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return WriteProblem::DiskFull;
    case DiskQuotaExceeded:
        return WriteProblem::QuotaUsedUp;
    case ERROR_FILE_TOO_LARGE:
        return WriteProblem::FileTooLarge;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return WriteProblem::NotAllowed;
    case ERROR_WRITE_PROTECT:
        return WriteProblem::ReadOnlyDisk;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return WriteProblem::NoFolder;
    case ERROR_DIRECTORY:
        return WriteProblem::NotAFolder;
    case ERROR_FILENAME_EXCED_RANGE:
        return WriteProblem::NameTooLong;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        return WriteProblem::DiskError;
    default:
        return WriteProblem::Other;
    }
}

QString systemText(int error)
{
    return qt_error_string(error).trimmed();
}

int lastWriteError()
{
    return int(GetLastError());
}

// FlushFileBuffers brings the bytes to the disk, or to the server of a share, which tells then of a full
// disk or a lost connection.
int commitWhole(QSaveFile& file)
{
    if (!file.flush())
        return lastWriteError();
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle != INVALID_HANDLE_VALUE && !FlushFileBuffers(handle)) {
        const DWORD error = GetLastError();
        // Where flushing is not what the device does, the bytes are as far as they go.
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED)
            return int(error);
    }
    if (!file.commit())
        return lastWriteError();
    return 0;
}
