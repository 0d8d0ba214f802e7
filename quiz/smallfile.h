// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The bytes of a small regular file, or why they could not be read. A link is followed. What is at the
// path is looked at before it is opened for reading, through the one descriptor, so that a fifo, a
// socket or a device is never opened even when the path is replaced meanwhile; a file larger than
// `maxSize` is turned down by its size, and at most `maxSize` bytes are ever read. Nothing here can block
// or fill the memory.
struct TSmallFile {
    std::optional<QByteArray> bytes;
    QString reason;
    QDateTime modified; // of the file read
    bool tooLarge = false; // the reason: larger than `maxSize`
};

TSmallFile readSmallFile(const QString& path, qint64 maxSize);
