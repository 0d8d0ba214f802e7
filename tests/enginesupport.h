// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the engine tests share: reading and writing report files, running a writer in a child process,
// and the seam through which tests set the engine's state. The window tests add windowsupport.h.

#include "countdown.h"
#include "quizerror.h"
#include "report.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QLibrary>
#include <QString>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// The one way tests change the engine's state other than through its commands.
struct TEngineSeam {
    static void setSecondsLeft(TCountdown& countdown, int seconds) { countdown.left = seconds; }
};

// Waits until a running timer has at most `msLeft` milliseconds left of its period, without running the
// event loop, so that the timer cannot fire meanwhile. Then a restart would show as more time left.
// False if that takes longer than a generous minute.
inline bool waitForTimeLeft(const QTimer& timer, int msLeft)
{
    const QDeadlineTimer ceiling(60'000);
    while (timer.remainingTime() > msLeft) {
        if (ceiling.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The bytes of a file; a missing file reads as empty.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a report and returns the error message, or an empty string when it was written.
inline QString writeError(const QString& fileName, const QByteArray& bytes)
{
    try {
        Report::write(fileName, bytes);
    } catch (const TQuizError& e) {
        return e.message();
    }
    return {};
}

// Whether look-alike letters are folded here: by ICU on Linux, on Windows by the ICU that Windows 10
// (1903) and later carries as icu.dll. Without it (Wine) names are compared as written, and a check of
// look-alikes skips: if (!foldsLookAlikes()) QSKIP(NoLookAlikes);
inline bool foldsLookAlikes()
{
#ifdef Q_OS_WIN
    return QLibrary(QStringLiteral("icu")).load();
#else
    return true;
#endif
}
inline constexpr char NoLookAlikes[] = "no icu.dll here: names are compared as written";

// What follows uses Linux's own calls; the tests built for Windows do without it.
#ifndef Q_OS_WIN

// Runs `body` in a child process (where it may change limits or rights of its own) and returns what it
// returned, passed back through a pipe.
inline QString inChild(const std::function<QString()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const QByteArray bytes = body().toUtf8();
        for (qsizetype done = 0; done < bytes.size();) {
            const auto n = ::write(fds[1], bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return QString::fromUtf8(received);
}

// How many times the file at the path was opened since the watch began (inotify sees every open, even
// one that does not block; a descriptor that opens nothing, O_PATH, it does not see).
class OpenWatch
{
public:
    explicit OpenWatch(const QString& path) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { close(fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    int opens() const
    {
        int events = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;
                 at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                ++events;
        return events;
    }

private:
    int fd;
};

// Sets the file's modification time, to the second.
inline void setModified(const QString& path, const QDateTime& moment)
{
    const timespec times[2]{{moment.toSecsSinceEpoch(), 0}, {moment.toSecsSinceEpoch(), 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A folder in which no file can be created: for root, whom permissions do not stop, a file system
// mounted read-only on it; for anyone else, its write permission taken away. Undone at the end.
class TReadOnlyFolder
{
public:
    explicit TReadOnlyFolder(const QString& path) : folder(path)
    {
        if (geteuid() == 0)
            mounted = ::mount("storyquiz-test", QFile::encodeName(path).constData(), "tmpfs", MS_RDONLY,
                              "size=64k") == 0;
        else
            locked = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~TReadOnlyFolder()
    {
        if (mounted)
            ::umount(QFile::encodeName(folder).constData());
        if (locked)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    // False where it could not be made so (root without the right to mount).
    bool holds() const { return mounted || locked; }

private:
    QString folder;
    bool mounted = false;
    bool locked = false;
};

#else

// Sets the file's modification time, to the second.
inline void setModified(const QString& path, const QDateTime& moment)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
    QVERIFY(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

#endif
