// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtftext.h"

#include "codepage.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Groups that hold no text of the document.
constexpr std::string_view Hidden[]{
    "fonttbl", "colortbl",  "stylesheet",        "info",      "pict",         "header",
    "headerl", "headerr",   "headerf",           "footer",    "footerl",      "footerr",
    "footerf", "object",    "fldinst",           "listtable", "footnote",     "annotation",
    "rsidtbl", "generator", "listoverridetable", "themedata", "latentstyles", "xmlnstbl",
};

// Settings that hold until the closing brace: each group starts with a copy of its parent's, and
// what it changes goes away with it.
struct Group {
    bool hidden = false;
    int fallbackLength = 1; // \ucN: how many characters stand after each \uN for readers without Unicode
};

// Reads the document once from front to back. Text bytes gather in `pending`, still encoded, and
// flush() decodes them onto `out` before anything else is added there, so that the order of the
// document is kept.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : in(bytes) {}

    QString text()
    {
        // One group stands for what is outside all braces. A closing brace too many removes it,
        // and reading stops there.
        QList<Group> groups{Group{}};
        while (at < in.size() && !groups.isEmpty()) {
            const char c = in[at++];
            if (c == '{') {
                flush();
                // A group inside a hidden one is hidden from its start, because it takes over the
                // flag.
                const Group inner = groups.last();
                groups << inner;
            } else if (c == '}') {
                flush();
                groups.removeLast();
                fallbackLeft = 0; // a \uN's fallback ends with its group
            } else if (c == '\\') {
                escape(groups.last());
            } else if (c != '\r' && c != '\n') {
                character(groups.last(), c);
            }
        }
        flush();
        return out;
    }

private:
    // A byte of text in the document's code page, or a character of a \u's fallback.
    void character(const Group& group, char byte)
    {
        // The fallback is counted before the hidden flag is looked at, so that the count stays
        // right in hidden groups too.
        if (fallbackLeft > 0) {
            --fallbackLeft;
            return;
        }
        if (!group.hidden)
            pending += byte;
    }

    void append(const Group& group, QStringView text)
    {
        // A break or a symbol ends a fallback that is still being skipped, and is itself written.
        fallbackLeft = 0;
        if (group.hidden)
            return;
        // Bytes read earlier belong before this text, so they are decoded first.
        flush();
        out += text;
    }

    // Bytes of the code page are decoded together, as a double-byte code page needs.
    void flush()
    {
        if (pending.isEmpty())
            return;
        // When the code page cannot be decoded the bytes are read as CP1252; if that fails too,
        // they are left out.
        const QByteArray name = "CP" + QByteArray::number(codePage);
        out += CodePage::decode(pending, name.constData())
                   .value_or(CodePage::decode(pending, "CP1252").value_or(QString()));
        pending.clear();
    }

    void escape(Group& group)
    {
        if (at >= in.size())
            return;
        const char c = in[at];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            controlWord(group);
            return;
        }
        ++at;
        switch (c) {
        case '\'':
            if (at + 2 <= in.size() && std::isxdigit(static_cast<unsigned char>(in[at])) &&
                std::isxdigit(static_cast<unsigned char>(in[at + 1]))) {
                character(group, char(in.sliced(at, 2).toByteArray().toInt(nullptr, 16)));
                at += 2;
            }
            break;
        case '*':
            group.hidden = true; // a destination that a reader may skip when it does not know it
            break;
        case '\\':
        case '{':
        case '}':
            character(group, c);
            break;
        case '~':
            append(group, u"\u00A0");
            break;
        case '_':
            append(group, u"\u2011");
            break;
        case '\r':
        case '\n':
            append(group, u"\n");
            break;
        default: // \- and other symbols that show nothing
            break;
        }
    }

    // Starts with `at` on the word's first letter and leaves it after the word, its number and one
    // space.
    void controlWord(Group& group)
    {
        const qsizetype start = at;
        while (at < in.size() && std::isalpha(static_cast<unsigned char>(in[at])))
            ++at;
        const std::string_view word(in.data() + start, size_t(at - start));
        const qsizetype numberStart = at;
        if (at < in.size() && in[at] == '-')
            ++at;
        // At most ten characters, the sign included, so the number cannot overflow a long long;
        // digits beyond that are read as text.
        while (at < in.size() && std::isdigit(static_cast<unsigned char>(in[at])) && at - numberStart < 10)
            ++at;
        const bool hasNumber = at > numberStart && in[at - 1] != '-';
        const long long number =
            hasNumber ? in.sliced(numberStart, at - numberStart).toByteArray().toLongLong() : 0;
        // One space belongs to the control word; a second one is text.
        if (at < in.size() && in[at] == ' ')
            ++at;

        if (std::find(std::begin(Hidden), std::end(Hidden), word) != std::end(Hidden)) {
            group.hidden = true;
        } else if (word == "bin" && hasNumber) {
            // Skipped whole, since a brace or backslash among these bytes would be taken for
            // markup. The clamp keeps `at` from passing the end or moving back.
            at += qsizetype(std::clamp(number, 0LL, (long long)(in.size() - at))); // binary data, not text
        } else if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
            append(group, u"\n");
        } else if (word == "tab") {
            append(group, u"\t");
        } else if (word == "u" && hasNumber) {
            // A signed 16-bit number: -1 is U+FFFF. A pair of them spells a character beyond U+FFFF.
            append(group, QString(QChar(char16_t(number & 0xFFFF))));
            fallbackLeft = group.fallbackLength;
        } else if (word == "uc" && hasNumber) {
            group.fallbackLength = int(std::clamp(number, 0LL, 16LL));
        } else if (word == "ansicpg" && hasNumber) {
            // Bytes gathered so far are decoded in the old code page before it changes.
            flush();
            codePage = int(std::clamp(number, 0LL, 99999LL));
        } else if (fallbackLeft > 0) {
            --fallbackLeft; // a control word in a \u's fallback counts as one of its characters
        } else {
            // A word found neither here nor above adds nothing to the text.
            for (const auto& [name, text] : Quotes)
                if (word == name)
                    append(group, text);
        }
    }

    static constexpr std::pair<std::string_view, QStringView> Quotes[]{
        {"lquote", u"\u2018"},    {"rquote", u"\u2019"},  {"ldblquote", u"\u201C"},
        {"rdblquote", u"\u201D"}, {"emdash", u"\u2014"},  {"endash", u"\u2013"},
        {"bullet", u"\u2022"},    {"emspace", u"\u2003"}, {"enspace", u"\u2002"},
    };

    QByteArrayView in;
    qsizetype at = 0;
    QString out;
    // Bytes of visible text not decoded yet.
    QByteArray pending;
    int codePage = 1252;
    int fallbackLeft = 0;
};

} // namespace

std::optional<QString> rtfText(QByteArrayView bytes)
{
    // Only the opening is checked: a document that breaks off gives its text up to there, and one
    // without text gives an empty string rather than nothing.
    if (!bytes.startsWith("{\\rtf"))
        return std::nullopt;
    return Reader(bytes).text();
}
