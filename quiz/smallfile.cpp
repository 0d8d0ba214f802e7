// SPDX-License-Identifier: GPL-3.0-or-later
#include "smallfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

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

TSmallFile failure(const QString& reason)
{
    return {std::nullopt, reason, {}};
}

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
