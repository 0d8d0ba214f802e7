// SPDX-License-Identifier: GPL-3.0-or-later
#include "smallfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return {std::nullopt, reason};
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
    return failure(u"завеликий для звіту"_s);
}

} // namespace

TSmallFile readSmallFile(const QString& path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    // The type and size are known before anything is opened: opening a fifo for reading could wait
    // for a writer, and a device could act on being opened.
    struct stat status {
    };
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        struct stat link {
        };
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return failure(u"посилання нікуди не веде"_s);
        return failure(error);
    }
    if (!S_ISREG(status.st_mode))
        return notAFile(status.st_mode);
    if (status.st_size > maxSize)
        return tooLarge();

    // The path may have been replaced since: O_NONBLOCK keeps a fifo from blocking the open, and
    // the open file is checked again.
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return failure(errno);
    if (::fstat(file.get(), &status) != 0)
        return failure(errno);
    if (!S_ISREG(status.st_mode))
        return notAFile(status.st_mode);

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
    return {std::move(bytes), QString()};
}
