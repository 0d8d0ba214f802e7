// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A strict reader of the journal's CSV, for the tests and the fuzz target: RFC 4180 as written (every
// record ended by CR LF, a field either bare or wholly quoted with quotes doubled), after a UTF-8
// byte-order mark. Anything else is not read.

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

inline std::optional<QList<QStringList>> readCsv(const QByteArray& bytes, QChar separator)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes.sliced(3));
    if (utf8.hasError())
        return std::nullopt;
    QList<QStringList> records;
    QStringList record;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        QString field;
        if (text[i] == u'"') {
            for (++i;; ++i) {
                if (i >= n)
                    return std::nullopt; // a quote left open
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < n && text[i] != separator && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"')
                    return std::nullopt; // a quote inside a bare field
                field += text[i++];
            }
        }
        record << field;
        if (i < n && text[i] == separator) {
            ++i;
            if (i == n)
                return std::nullopt;
            continue;
        }
        if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n') {
            i += 2;
            records << record;
            record.clear();
            continue;
        }
        return std::nullopt; // a bare CR or LF, text after a closing quote, or no CR LF at the end
    }
    if (!record.isEmpty())
        return std::nullopt;
    return records;
}
