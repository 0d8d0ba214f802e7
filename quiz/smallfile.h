// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

// The bytes of a small regular file, or why they could not be read. A link is followed. What is at the
// path is looked at before it is opened for reading, through the one descriptor, so that a fifo, a
// socket or a device is never opened even when the path is replaced meanwhile; a file larger than
// `maxSize` is turned down by its size, and at most `maxSize` bytes are ever read. Nothing here can block
// or fill the memory.
struct TSmallFile {
    std::optional<QByteArray> bytes;
    QString reason;
    QDateTime modified; // of the file read, in UTC
    bool tooLarge = false; // the reason: larger than `maxSize`
};

TSmallFile readSmallFile(const QString& path, qint64 maxSize);

// What is at a path, found without opening it: looked at first (a folder's reader skips a file it
// already knows by its size and times), then read as readSmallFile does, through the same descriptor.
class TFoundFile
{
public:
    explicit TFoundFile(const QString& path);
    ~TFoundFile();
    TFoundFile(const TFoundFile&) = delete;
    TFoundFile& operator=(const TFoundFile&) = delete;

#ifdef Q_OS_WIN
    // What the handle found: its times in Windows' steps of 100 ns since 1601, and the file's index on
    // its volume, which tells one file from another as an inode does.
    struct Status {
        qint64 size = 0;
        qint64 written = 0;
        qint64 created = 0;
        quint64 index = 0;
        quint32 volume = 0;
        quint32 attributes = 0;
        bool folder() const;
    };

    // Whether something is at the path, a link followed; what it is, when it can be told.
    bool found() const { return handle != nullptr; }
    std::optional<Status> status() const;

    TSmallFile read(qint64 maxSize) const;

private:
    QString name;
    void* handle = nullptr; // the file's HANDLE, opened to read
    unsigned long error = 0;
#else
    // Whether something is at the path, a link followed; what it is.
    bool found() const { return descriptor >= 0; }
    const struct stat& status() const { return looked; }

    TSmallFile read(qint64 maxSize) const;

private:
    QByteArray name;
    int descriptor = -1;
    int error = 0;
    struct stat looked {
    };
#endif
};
