// SPDX-License-Identifier: GPL-3.0-or-later
#include "smallfile.h"

#include <QFile>

#include <algorithm>
#include <utility>
#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

TSmallFile failure(const QString& reason)
{
    return {std::nullopt, reason, {}};
}

TSmallFile tooLarge()
{
    TSmallFile large = failure(u"завеликий для звіту"_s);
    large.tooLarge = true;
    return large;
}

} // namespace

TSmallFile readSmallFile(const QString& path, qint64 maxSize)
{
    return TFoundFile(path).read(maxSize);
}

#ifdef Q_OS_WIN

namespace {

TSmallFile failure(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return failure(u"немає дозволу на читання"_s);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return failure(u"файл зник"_s);
    default:
        return failure(u"не вдається прочитати"_s);
    }
}

// Windows counts a file's time in 100 ns steps from 1601.
QDateTime fromFileTime(FILETIME t)
{
    constexpr qint64 From1601To1970Ms = 11'644'473'600'000;
    const qint64 ticks = qint64(t.dwHighDateTime) << 32 | t.dwLowDateTime;
    return QDateTime::fromMSecsSinceEpoch(ticks / 10'000 - From1601To1970Ms, Qt::UTC);
}

} // namespace

// Opened once to read, sharing the file with whoever has it open; a folder too, so that it can be told.
// What the handle found is looked at before anything is read.
TFoundFile::TFoundFile(const QString& path) : name(path)
{
    const HANDLE opened =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        error = GetLastError();
    else
        handle = opened;
}

TFoundFile::~TFoundFile()
{
    if (handle)
        CloseHandle(handle);
}

bool TFoundFile::Status::folder() const
{
    return attributes & FILE_ATTRIBUTE_DIRECTORY;
}

std::optional<TFoundFile::Status> TFoundFile::status() const
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    const auto ticks = [](FILETIME t) { return qint64(quint64(t.dwHighDateTime) << 32 | t.dwLowDateTime); };
    return Status{qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow,
                  ticks(info.ftLastWriteTime),
                  ticks(info.ftCreationTime),
                  quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
                  quint32(info.dwVolumeSerialNumber),
                  quint32(info.dwFileAttributes)};
}

TSmallFile TFoundFile::read(qint64 maxSize) const
{
    if (!handle)
        return failure(error);
    // A reserved name (CON, NUL, COM1) in a folder is a device, not a file.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return failure(u"не звичайний файл"_s);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return failure(GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return failure(u"це папка"_s);
    const qint64 size = qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    if (size > maxSize)
        return tooLarge();

    // Room for one byte more than the size says, to see a file that grew. Each read says where it
    // begins, so that the handle's own position does not matter.
    QByteArray bytes(std::min(size, maxSize) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        OVERLAPPED at = {};
        at.Offset = DWORD(done);
        at.OffsetHigh = DWORD(quint64(done) >> 32);
        DWORD got = 0;
        if (!ReadFile(handle, bytes.data() + done, DWORD(bytes.size() - done), &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return failure(GetLastError());
        }
        if (got == 0)
            break;
        done += got;
        if (done == bytes.size()) {
            if (done > maxSize)
                break;
            bytes.resize(maxSize + 1);
        }
    }
    if (done > maxSize) // it grew while being read
        return tooLarge();
    bytes.truncate(done);
    return {std::move(bytes), QString(), fromFileTime(info.ftLastWriteTime)};
}

#else

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

TSmallFile failure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return failure(u"немає дозволу на читання"_s);
    case ENOENT:
        return failure(u"файл зник"_s);
    default:
        return failure(u"не вдається прочитати"_s);
    }
}

// What is at the path when it is not a regular file.
TSmallFile notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return failure(u"це папка"_s);
    if (S_ISFIFO(mode))
        return failure(u"не звичайний файл, а канал"_s);
    return failure(u"не звичайний файл"_s);
}

} // namespace

// O_PATH finds the file without opening it: a fifo cannot wait for a writer, a device cannot act on
// being opened. What the descriptor found is looked at, and only a regular file is opened to read.
TFoundFile::TFoundFile(const QString& path)
    : name(QFile::encodeName(path)), descriptor(::open(name.constData(), O_PATH | O_CLOEXEC)),
      error(descriptor < 0 ? errno : 0)
{
    if (descriptor >= 0 && ::fstat(descriptor, &looked) != 0) {
        error = errno;
        ::close(std::exchange(descriptor, -1));
    }
}

TFoundFile::~TFoundFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

TSmallFile TFoundFile::read(qint64 maxSize) const
{
    if (descriptor < 0) {
        struct stat link {
        };
        if (error == ENOENT && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return failure(u"посилання нікуди не веде"_s);
        return failure(error);
    }
    struct stat status = looked;
    if (!S_ISREG(status.st_mode))
        return notAFile(status.st_mode);
    if (status.st_size > maxSize)
        return tooLarge();

    // Opened again through the descriptor, not the path, which may have been replaced since. Without
    // /proc the path is opened, never blocking, and must still be the file looked at.
    const QByteArray again = "/proc/self/fd/" + QByteArray::number(descriptor);
    constexpr int ToRead = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(again.constData(), ToRead);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(name.constData(), ToRead);
    const FileDescriptor file(fd);
    if (file.get() < 0)
        return failure(errno);
    if (::fstat(file.get(), &status) != 0)
        return failure(errno);
    if (status.st_ino != looked.st_ino || status.st_dev != looked.st_dev)
        return failure(u"файл замінили під час читання"_s);
    // In UTC: a local time would cost a conversion for every file of a large folder. A time beyond some
    // 30,000 years from now is held there, so that milliseconds cannot overflow.
    constexpr qint64 FarSecs = qint64(1) << 40;
    const qint64 modifiedMs = std::clamp<qint64>(status.st_mtim.tv_sec, -FarSecs, FarSecs) * 1000 +
                              status.st_mtim.tv_nsec / 1'000'000;
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(modifiedMs, Qt::UTC);

    // Room for one byte more than the size says, to see a file that grew; more room only if it did.
    QByteArray bytes(std::min<qint64>(status.st_size, maxSize) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(errno);
        if (n == 0)
            break;
        done += n;
        if (done == bytes.size()) {
            if (done > maxSize)
                break;
            bytes.resize(maxSize + 1);
        }
    }
    if (done > maxSize) // it grew while being read
        return tooLarge();
    bytes.truncate(done);
    return {std::move(bytes), QString(), modified};
}

#endif
