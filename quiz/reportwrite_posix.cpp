// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a report on Linux: a file without a name until it is whole, renamed over the report's name.
#include "report.h"

#include "quizerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Some file systems (network shares, ext4 with delayed allocation) tell of a full disk only when the
// bytes are flushed to it.
bool reachedTheDisk(int fd)
{
    if (::fsync(fd) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT && errno != EIO;
}

} // namespace

namespace Report {

namespace {

QString cannotCreate(const QString& fileName)
{
    return u"Cannot create file "_s + fileName;
}

// A new report is as readable as any file the pupil saves, so that the teacher can read it.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// All of the bytes, on the disk.
bool writtenWhole(int fd, const QByteArray& bytes)
{
    return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && reachedTheDisk(fd);
}

// An unfinished save is always named "<name>.XXXXXX", so that the journal lists it as one; a name near
// the length limit is cut short to make room.
QString temporaryTemplate(const QString& fileName)
{
    const QFileInfo info(fileName);
    QString name = info.fileName();
    while (name.size() > 1 && QFile::encodeName(name).size() + 7 > NAME_MAX)
        name.chop(1);
    return QDir(info.path()).filePath(name + u".XXXXXX"_s);
}

// Where the file system cannot keep a file without a name: named from the start, removed on failure.
std::optional<QByteArray> namedTemporary(const QString& fileName, const QByteArray& bytes, mode_t mode)
{
    QTemporaryFile file(temporaryTemplate(fileName));
    file.setAutoRemove(true);
    if (!file.open()) {
        if (errno == EACCES)
            return std::nullopt;
        throw TQuizError(cannotCreate(fileName));
    }
    if (::fchmod(file.handle(), mode) != 0)
        throw TQuizError(cannotCreate(fileName));
    if (!writtenWhole(file.handle(), bytes))
        throw TQuizError(u"Stream write error"_s);
    file.setAutoRemove(false); // placed or removed by name from here on
    QByteArray name = QFile::encodeName(file.fileName());
    file.close();
    return name;
}

// Gives the open file a name of the template's not yet taken; nothing when none can be given.
std::optional<QByteArray> linkedUnderTemporaryName(int fd, const QString& fileName)
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray pattern = QFile::encodeName(temporaryTemplate(fileName)).chopped(6);
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray name = pattern;
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
        if (::linkat(AT_FDCWD, open.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

// The bytes on the disk in a file of their own beside fileName, under a temporary name (temporaryTemplate).
// Where the file system allows, the file gets that name only once it is whole (O_TMPFILE): a program
// killed while writing leaves nothing behind. Returns the name, or nothing when the folder does not let
// files be created in it.
std::optional<QByteArray> finishedTemporary(const QString& fileName, const QByteArray& bytes, mode_t mode)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).path());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EACCES ? std::nullopt : namedTemporary(fileName, bytes, mode);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (::fchmod(fd, mode) != 0)
        throw TQuizError(cannotCreate(fileName));
    if (!writtenWhole(fd, bytes))
        throw TQuizError(u"Stream write error"_s);
    if (auto name = linkedUnderTemporaryName(fd, fileName))
        return name;
    return namedTemporary(fileName, bytes, mode);
}

// Over the report itself, where the folder lets a pupil change a report but not create files beside it.
// Only a regular file is written: a link is never followed, and a fifo or a device is never opened
// (opening a fifo waits for a reader).
void writeInPlace(const QString& fileName, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        throw TQuizError(cannotCreate(fileName));
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw TQuizError(cannotCreate(fileName));
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    // Something else may have been put under the name in the meantime.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw TQuizError(cannotCreate(fileName));
    if (::ftruncate(fd, 0) != 0 || !writtenWhole(fd, bytes))
        throw TQuizError(u"Stream write error"_s);
}

} // namespace

// In a folder others can write, whatever stands under the name was put there by someone: replacing it
// replaces the name, never what a link there points to.
void write(const QString& fileName, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat existing = {};
    const bool regular = ::lstat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    // A report made read-only stays as it is, and one replaced keeps the rights it had.
    if (regular && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        throw TQuizError(cannotCreate(fileName));
    const auto temporary =
        finishedTemporary(fileName, bytes, regular ? existing.st_mode & 0777 : newFileMode());
    if (!temporary) {
        writeInPlace(fileName, bytes);
        return;
    }
    // A rename replaces the name in one step, whatever it was: a link, a fifo or a device under it goes.
    if (::rename(temporary->constData(), name.constData()) != 0) {
        ::unlink(temporary->constData());
        throw TQuizError(cannotCreate(fileName));
    }
}

namespace {

enum class Placed { Done, NameTaken };

// Gives the finished file its name unless something has that name already, in one step: a hard link
// where the file system has them, else a rename that refuses to replace (FAT sticks, some shares).
Placed placeWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return Placed::Done;
    }
    int error = errno;
    if (error != EEXIST &&
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    if (error != EEXIST)
        error = errno;
    ::unlink(from.constData());
    if (error == EEXIST)
        return Placed::NameTaken;
    throw TQuizError(cannotCreate(QFile::decodeName(to)));
}

} // namespace

bool writeNew(const QString& fileName, const QByteArray& bytes)
{
    const auto temporary = finishedTemporary(fileName, bytes, newFileMode());
    if (!temporary)
        throw TQuizError(cannotCreate(fileName));
    return placeWithoutReplacing(*temporary, QFile::encodeName(fileName)) == Placed::Done;
}

} // namespace Report
