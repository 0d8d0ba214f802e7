// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages through Windows' own conversions (MultiByteToWideChar, WideCharToMultiByte), where
// there is no iconv. The same results as the iconv build for the code pages reports and RTF files use.
#include "codepage.h"

#include "quizerror.h"

#include <QList>
#include <QMutex>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// The iconv names the program uses ("WINDOWS-1251", "CP1252") as Windows' code page numbers.
std::optional<UINT> codePageNumber(const char* name)
{
    const QByteArray upper = QByteArray(name).toUpper();
    for (const char* prefix : {"WINDOWS-", "CP"}) {
        if (!upper.startsWith(prefix))
            continue;
        bool ok = false;
        const uint number = upper.mid(qsizetype(std::strlen(prefix))).toUInt(&ok);
        if (ok && IsValidCodePage(number))
            return number;
    }
    return std::nullopt;
}

// A single-byte page decodes through a table of its 256 characters, each asked of Windows once; a byte
// the page lacks is U+FFFD, as iconv's is. Windows gives such a byte of the 125x pages (0x98 in
// Windows-1251) as the control character of the same number, which no text of these pages holds.
using ByteTable = std::array<char16_t, 256>;

std::optional<ByteTable> singleByteTable(UINT codePage)
{
    CPINFO info{};
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 1)
        return std::nullopt;
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        wchar_t decoded[2] = {};
        const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, decoded, 2);
        const bool control = b >= 0x80 && n == 1 && decoded[0] >= 0x80 && decoded[0] <= 0x9F;
        table[b] = n == 1 && !control ? char16_t(decoded[0]) : u'\uFFFD';
    }
    return table;
}

// Shared by the threads, and never a thread-local: with MinGW a thread-local variable's destructor can
// crash as its thread ends. A table once made does not change, and the map never moves it.
const ByteTable* byteTable(UINT codePage)
{
    static QMutex making;
    static std::map<UINT, std::optional<ByteTable>> tables;
    const QMutexLocker locked(&making);
    auto [it, added] = tables.try_emplace(codePage);
    if (added)
        it->second = singleByteTable(codePage);
    return it->second ? &*it->second : nullptr;
}

} // namespace

namespace CodePage {

QByteArray encode(const QString& text, const char* codePage)
{
    const std::optional<UINT> number = codePageNumber(codePage);
    if (!number)
        throw TQuizError(QString::fromLatin1(codePage) + u" is not available"_s);
    // No single-byte page has a character beyond the first 65,536: each is one "?", not two.
    QString units;
    units.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        units += c > 0xFFFF ? QChar(u'?') : QChar(char16_t(c));
    if (units.isEmpty())
        return {};
    // Without WC_NO_BEST_FIT_CHARS Windows would write "a" for "ā"; a character the page lacks is "?".
    const auto* wide = reinterpret_cast<const wchar_t*>(units.utf16());
    const int size = WideCharToMultiByte(*number, WC_NO_BEST_FIT_CHARS, wide, int(units.size()), nullptr, 0,
                                         "?", nullptr);
    QByteArray out(size, Qt::Uninitialized);
    WideCharToMultiByte(*number, WC_NO_BEST_FIT_CHARS, wide, int(units.size()), out.data(), size, "?", nullptr);
    return out;
}

std::optional<QString> decode(QByteArrayView bytes, const char* codePage)
{
    const std::optional<UINT> number = codePageNumber(codePage);
    if (!number)
        return std::nullopt;
    if (const ByteTable* table = byteTable(*number)) {
        QString text(bytes.size(), Qt::Uninitialized);
        std::transform(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(text.data()),
                       [table](char c) { return (*table)[static_cast<unsigned char>(c)]; });
        return text;
    }
    if (bytes.isEmpty())
        return QString();
    const int size = MultiByteToWideChar(*number, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(*number, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()),
                        size);
    return text;
}

} // namespace CodePage
