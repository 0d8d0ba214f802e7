// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderlisting.h"

#include "smallfile.h"

#include <QDir>
#include <QHash>

#include <windows.h>

namespace FolderListing {

using namespace Qt::StringLiterals;

namespace {

const wchar_t* native(const QString& path)
{
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

qint64 ticks(FILETIME t)
{
    return qint64(quint64(t.dwHighDateTime) << 32 | t.dwLowDateTime);
}

// Windows counts a file's time in 100 ns steps from 1601; the key keeps seconds and nanoseconds since
// 1970, as on Linux.
constexpr qint64 TicksPerSecond = 10'000'000;
constexpr qint64 From1601To1970S = 11'644'473'600;

Status statusFrom(qint64 size, qint64 written, qint64 created, quint64 index, quint32 volume,
                  DWORD attributes)
{
    Status status;
    status.key = {size,
                  written / TicksPerSecond - From1601To1970S,
                  written % TicksPerSecond * 100,
                  created / TicksPerSecond - From1601To1970S,
                  created % TicksPerSecond * 100,
                  index,
                  volume};
    status.modifiedMs = written / 10'000 - From1601To1970S * 1000;
    status.folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    status.regular = !status.folder;
    return status;
}

// What is at a path, a link not followed, as a listing tells it: no file index without opening it.
std::optional<Status> attributesOf(const QString& path, DWORD* error)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(native(QDir::toNativeSeparators(path)), GetFileExInfoStandard, &data)) {
        *error = GetLastError();
        return std::nullopt;
    }
    return statusFrom(qint64(data.nFileSizeHigh) << 32 | data.nFileSizeLow, ticks(data.ftLastWriteTime),
                      ticks(data.ftCreationTime), 0, 0, data.dwFileAttributes);
}

QString folderProblem(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return told(Unreadable::Missing);
    case ERROR_ACCESS_DENIED:
        return told(Unreadable::NotAllowed);
    case ERROR_FILENAME_EXCED_RANGE:
        return told(Unreadable::PathTooLong);
    default:
        return told(Unreadable::Other);
    }
}

} // namespace

std::optional<Status> statusOf(const TFoundFile& found)
{
    const std::optional<TFoundFile::Status> s = found.status();
    if (!s)
        return std::nullopt;
    return statusFrom(s->size, s->written, s->created, s->index, s->volume, s->attributes);
}

std::optional<Status> linkStatus(const QString& path)
{
    DWORD error = 0;
    if (std::optional<Status> status = attributesOf(path, &error))
        return status;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return std::nullopt;
    return Status{};
}

Status folderStatus(const QString& path)
{
    DWORD error = 0;
    return attributesOf(path, &error).value_or(Status{});
}

QString probe(const QString& folder)
{
    DWORD error = 0;
    const std::optional<Status> status = attributesOf(folder, &error);
    if (status && status->folder)
        return {};
    return status ? told(Unreadable::Missing) : folderProblem(error);
}

// Qt's watcher (ReadDirectoryChangesW) hears of a change on a network share only when this machine makes
// it: a report saved from a pupil's machine is never told. A share is a path \\server\share, or a drive
// letter that Windows maps to one.
bool reportsChanges(const QString& folder)
{
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    if (path.startsWith(u"\\\\"_s))
        return false;
    if (path.size() >= 2 && path[1] == u':')
        return GetDriveTypeW(native(path.first(2) + u'\\')) != DRIVE_REMOTE;
    return true;
}

struct TListing::Private {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    DWORD error = 0;
    bool first = true; // data holds the first name, not yet gone to
    bool atEnd = false;
};

// The names with their attributes, sizes and times in one call per batch (a network share answers a
// batch at a time: FIND_FIRST_EX_LARGE_FETCH), without the short 8.3 names (FindExInfoBasic).
TListing::TListing(const QString& path) : d(std::make_unique<Private>())
{
    const QString pattern = QDir::toNativeSeparators(path) + u"\\*"_s;
    d->find = FindFirstFileExW(native(pattern), FindExInfoBasic, &d->data, FindExSearchNameMatch, nullptr,
                               FIND_FIRST_EX_LARGE_FETCH);
    if (d->find != INVALID_HANDLE_VALUE)
        return;
    d->error = GetLastError();
    d->atEnd = true;
    // A folder with no name at all in it, not even "." (a drive's root): listed, and empty.
    if (d->error == ERROR_FILE_NOT_FOUND && probe(path).isEmpty())
        d->error = 0;
}

TListing::~TListing()
{
    if (d->find != INVALID_HANDLE_VALUE)
        FindClose(d->find);
}

QString TListing::problem() const
{
    return d->error == 0 ? QString() : folderProblem(d->error);
}

bool TListing::next()
{
    for (;;) {
        if (d->atEnd)
            return false;
        if (!std::exchange(d->first, false) && !FindNextFileW(d->find, &d->data)) {
            d->atEnd = true;
            return false;
        }
        if (wcscmp(d->data.cFileName, L".") != 0 && wcscmp(d->data.cFileName, L"..") != 0)
            return true;
    }
}

QString TListing::name() const
{
    return QString::fromWCharArray(d->data.cFileName);
}

bool TListing::tellsFolders() const
{
    return true;
}

// A link or junction to a folder is a reparse point: not followed, as on Linux.
bool TListing::isFolder() const
{
    const DWORD attributes = d->data.dwFileAttributes;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The listing gives no file index (only opening the file does), but it gives the size and the times
// of each file: together they tell a file saved over another, and one written to in place as well.
quint64 TListing::identity() const
{
    const WIN32_FIND_DATAW& data = d->data;
    return quint64(qHashMulti(0, data.nFileSizeHigh, data.nFileSizeLow, ticks(data.ftLastWriteTime),
                              ticks(data.ftCreationTime)));
}

} // namespace FolderListing
