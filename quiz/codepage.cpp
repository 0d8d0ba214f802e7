// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"

#include "quizerror.h"

#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// UTF-32 in the machine's byte order: one character is one unit, whatever its length elsewhere.
constexpr const char* Utf32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE";

using Converter = std::unique_ptr<void, decltype(&iconv_close)>;

// iconv_open loads the code page's module and iconv_close unloads it again, which costs far more than
// converting a report: each converter this thread opened is kept, and only reset for the next text.
iconv_t converter(const char* to, const char* from)
{
    thread_local std::map<std::pair<std::string, std::string>, Converter> opened;
    const auto key = std::pair<std::string, std::string>(to, from);
    if (const auto it = opened.find(key); it != opened.end()) {
        iconv(it->second.get(), nullptr, nullptr, nullptr, nullptr);
        return it->second.get();
    }
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    opened.emplace(key, Converter(cd, iconv_close));
    return cd;
}

// Runs the converter over all of `in`; where it stops at something it cannot convert, `skipped` is
// told and the input steps on by `step` bytes.
template <typename Skipped>
void convert(void* cd, char* in, size_t inLeft, size_t step, QByteArray& out, Skipped skipped)
{
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            skipped(out);
            const size_t n = std::min(step, inLeft);
            in += n;
            inLeft -= n;
        }
    }
    // A page that composes a letter with the marks after it (Hebrew's, Vietnamese's) still holds the
    // last letter.
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
}

// A single-byte code page is decoded by a table of its 256 characters, asked of iconv once: far
// cheaper than iconv and a conversion from UTF-32 for every report of a large folder. A code page is
// taken as single-byte when each byte alone is one character or none of the page's; a double-byte
// page's lead byte, or a byte that only shifts a state, makes it one that iconv decodes.
using ByteTable = std::array<char16_t, 256>;

std::optional<ByteTable> singleByteTable(iconv_t cd)
{
    const auto reset = [cd] { iconv(cd, nullptr, nullptr, nullptr, nullptr); };
    const auto resetAtTheEnd = qScopeGuard(reset);
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        reset();
        char byte = char(b);
        char* in = &byte;
        size_t inLeft = 1;
        char32_t decoded[2] = {};
        char* out = reinterpret_cast<char*>(decoded);
        size_t outLeft = sizeof decoded;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        const size_t written = sizeof decoded - outLeft;
        if (rc == static_cast<size_t>(-1) && errno == EILSEQ)
            table[b] = u'\uFFFD';
        else if (rc != static_cast<size_t>(-1) && written == sizeof(char32_t) && decoded[0] <= 0xFFFF)
            table[b] = char16_t(decoded[0]);
        else
            return std::nullopt;
    }
    return table;
}

const ByteTable* byteTable(iconv_t cd, const char* codePage)
{
    thread_local std::map<std::string, std::optional<ByteTable>> tables;
    auto [it, added] = tables.try_emplace(codePage);
    if (added)
        it->second = singleByteTable(cd);
    return it->second ? &*it->second : nullptr;
}

} // namespace

namespace CodePage {

QByteArray encode(const QString& text, const char* codePage)
{
    void* const cd = converter(codePage, Utf32);
    if (!cd)
        throw TQuizError(QString::fromLatin1(codePage) + u" is not available"_s);
    QList<uint> codePoints = text.toUcs4();
    QByteArray out;
    out.reserve(codePoints.size());
    convert(cd, reinterpret_cast<char*>(codePoints.data()), size_t(codePoints.size()) * sizeof(uint),
            sizeof(uint), out, [](QByteArray& o) { o.append('?'); });
    return out;
}

std::optional<QString> decode(QByteArrayView bytes, const char* codePage)
{
    void* const cd = converter(Utf32, codePage);
    if (!cd)
        return std::nullopt;
    if (const ByteTable* table = byteTable(cd, codePage)) {
        QString text(bytes.size(), Qt::Uninitialized);
        std::transform(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(text.data()),
                       [table](char c) { return (*table)[static_cast<unsigned char>(c)]; });
        return text;
    }
    QByteArray copy = bytes.toByteArray(); // iconv takes its input as not const
    QByteArray out;
    out.reserve(copy.size() * qsizetype(sizeof(char32_t)));
    const char32_t replacement = 0xFFFD;
    convert(cd, copy.data(), size_t(copy.size()), 1, out, [&](QByteArray& o) {
        o.append(reinterpret_cast<const char*>(&replacement), sizeof replacement);
    });
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()),
                             out.size() / qsizetype(sizeof(char32_t)));
}

} // namespace CodePage
