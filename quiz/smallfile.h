// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes of a small regular file, or why they could not be read. A file larger than `maxSize` is
// turned down by its size before it is opened, and at most `maxSize` bytes are ever read; a fifo, a
// socket or a device is never read from, so nothing here can block or fill the memory.
struct TSmallFile {
    std::optional<QByteArray> bytes;
    QString reason;
};

TSmallFile readSmallFile(const QString& path, qint64 maxSize);
