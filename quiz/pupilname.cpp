// SPDX-License-Identifier: GPL-3.0-or-later
#include "pupilname.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBoundaryFinder>

#ifdef Q_OS_WIN
#include <QLibrary>
#else
#include <unicode/uspoof.h>
#endif

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

#ifdef Q_OS_WIN
// Windows 10 (1903) and later carry ICU as icu.dll, with its C functions under their plain names; where
// it is missing, names are compared as they are written.
namespace {

struct USpoofChecker;
using UErrorCode = int;
constexpr UErrorCode U_ZERO_ERROR = 0;
constexpr UErrorCode U_UNSUPPORTED_ERROR = 16;
bool U_FAILURE(UErrorCode code) { return code > U_ZERO_ERROR; }
bool U_SUCCESS(UErrorCode code) { return code <= U_ZERO_ERROR; }

struct SystemIcu {
    using Open = USpoofChecker* (*)(UErrorCode*);
    using Skeleton = int32_t (*)(const USpoofChecker*, uint32_t, const char16_t*, int32_t, char16_t*, int32_t,
                                 UErrorCode*);
    using Close = void (*)(USpoofChecker*);

    static const SystemIcu& get()
    {
        static const SystemIcu icu;
        return icu;
    }

    Open open = nullptr;
    Skeleton skeleton = nullptr;
    Close close = nullptr;

private:
    SystemIcu()
    {
        QLibrary library(u"icu"_s);
        open = reinterpret_cast<Open>(library.resolve("uspoof_open"));
        skeleton = reinterpret_cast<Skeleton>(library.resolve("uspoof_getSkeleton"));
        close = reinterpret_cast<Close>(library.resolve("uspoof_close"));
        if (!open || !skeleton || !close)
            open = nullptr;
    }
};

USpoofChecker* uspoof_open(UErrorCode* status)
{
    if (SystemIcu::get().open)
        return SystemIcu::get().open(status);
    *status = U_UNSUPPORTED_ERROR;
    return nullptr;
}

int32_t uspoof_getSkeleton(const USpoofChecker* checker, uint32_t type, const char16_t* text, int32_t length,
                           char16_t* out, int32_t capacity, UErrorCode* status)
{
    return SystemIcu::get().skeleton(checker, type, text, length, out, capacity, status);
}

void uspoof_close(USpoofChecker* checker)
{
    if (checker)
        SystemIcu::get().close(checker);
}

} // namespace
#endif

namespace {

constexpr char32_t RightToLeftOverride = 0x202E;
constexpr char32_t PopDirectionalFormatting = 0x202C;

// Shows nothing, or nothing of its own: format characters (U+200B, U+00AD, bidi controls …), controls
// other than spaces, and the letters and marks that fonts draw blank.
bool isHidden(char32_t c)
{
    if (QChar::isSpace(c))
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
        return true;
    default:
        break;
    }
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x180E ||
           c == 0x2800 || c == 0x3164 || c == 0xFFA0 || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

bool isApostrophe(char32_t c)
{
    return c == u'\'' || c == u'’' || c == u'ʼ' || c == u'‘' || c == u'`' || c == u'´' || c == u'′' ||
           c == u'ʹ';
}

QString reversedGraphemes(const QString& run)
{
    QStringList graphemes;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0;
         start = end, end = finder.toNextBoundary())
        graphemes.prepend(run.mid(start, end - start));
    return graphemes.join(QString());
}

struct Cleaned {
    QString shown;
    QList<char32_t> hidden; // each hidden character once, in the order met
    bool overridden = false;
};

// The text under a right-to-left override (up to its end or the name's) is shown reversed, so it is
// taken in the order seen; the override and every other hidden character are left out.
Cleaned cleaned(const QString& written)
{
    Cleaned c;
    QString run;
    bool inOverride = false;
    const auto endRun = [&] {
        c.shown += reversedGraphemes(run);
        run.clear();
        inOverride = false;
    };
    for (const char32_t ch : written.toUcs4()) {
        if (ch == RightToLeftOverride) {
            c.overridden = true;
            inOverride = true;
        } else if (ch == PopDirectionalFormatting && inOverride) {
            endRun();
        }
        if (isHidden(ch)) {
            if (!c.hidden.contains(ch))
                c.hidden << ch;
            continue;
        }
        (inOverride ? run : c.shown) += QString::fromUcs4(&ch, 1);
    }
    endRun();
    return c;
}

// ICU's confusables data (Unicode's UTS #39): what a letter looks like, its skeleton, and for each
// skeleton the letter of Cyrillic, Latin and Greek, the scripts of pupils' names, that looks so. Built on
// first use, from any thread, and only read after.
class Confusables
{
public:
    static const Confusables& data()
    {
        static const Confusables built;
        return built;
    }

    // The letter of `script` that looks like `letter`, if there is one.
    std::optional<char32_t> inScript(char32_t letter, QChar::Script script) const
    {
        const auto table = byScript.find(script);
        if (table == byScript.end())
            return std::nullopt;
        const auto found = table->second.constFind(skeleton(letter));
        return found == table->second.cend() ? std::nullopt : std::optional(*found);
    }

    // Cyrillic first: a pupil's name at a Ukrainian school is most often written in it.
    static constexpr std::array Targets{QChar::Script_Cyrillic, QChar::Script_Latin, QChar::Script_Greek};

private:
    Confusables() : checker(nullptr, uspoof_close)
    {
        UErrorCode status = U_ZERO_ERROR;
        checker.reset(uspoof_open(&status));
        if (U_FAILURE(status))
            checker.reset();
        for (const QChar::Script script : Targets)
            byScript[script];
        for (char32_t c = 0; c <= 0x1FFFF; ++c) {
            const auto table = byScript.find(QChar::script(c));
            if (table == byScript.end() || !QChar::isLetter(c))
                continue;
            const QString looks = skeleton(c);
            if (!table->second.contains(looks))
                table->second.insert(looks, c); // the lowest code point: the common letter
        }
    }

    QString skeleton(char32_t letter) const
    {
        const QString text = QString::fromUcs4(&letter, 1);
        if (!checker)
            return text;
        std::array<char16_t, 32> out{}; // a letter's skeleton is a few letters and marks at most
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            uspoof_getSkeleton(checker.get(), 0, reinterpret_cast<const char16_t*>(text.utf16()),
                               int32_t(text.size()), out.data(), int32_t(out.size()), &status);
        return U_SUCCESS(status) ? QString::fromUtf16(out.data(), length) : text;
    }

    std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker;
    std::map<QChar::Script, QHash<QString, char32_t>> byScript;
};

// The script a letter is written in; none for digits, marks and signs, which every script shares.
std::optional<QChar::Script> scriptOf(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    if (!QChar::isLetter(c) || script == QChar::Script_Common || script == QChar::Script_Inherited ||
        script == QChar::Script_Unknown)
        return std::nullopt;
    return script;
}

bool inWord(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

struct LookAlike {
    char32_t written;
    QChar::Script script; // written in
    QChar::Script readAs;
};

struct LookAlikesFound {
    QList<LookAlike> letters; // each once, in the order met
    QStringList mixedWords;   // of letters of several scripts that no one script can write
};

// A word of letters of several scripts, written wholly in the first of Cyrillic, Latin and Greek it can
// be: each letter of another script becomes the letter of that script that looks the same. Nothing when
// no one script can write it.
std::optional<std::u32string> inOneScript(const std::u32string& word, QList<LookAlike>* found)
{
    const Confusables& confusables = Confusables::data();
    for (const QChar::Script target : Confusables::Targets) {
        std::u32string written = word;
        QList<LookAlike> replaced;
        bool whole = true;
        for (char32_t& c : written) {
            const auto script = scriptOf(c);
            if (!script || *script == target)
                continue;
            const auto lookAlike = confusables.inScript(c, target);
            if (!lookAlike) {
                whole = false;
                break;
            }
            replaced << LookAlike{c, *script, target};
            c = *lookAlike;
        }
        if (!whole)
            continue;
        if (found)
            for (const LookAlike& letter : replaced)
                if (std::none_of(found->cbegin(), found->cend(),
                                 [&](const LookAlike& l) { return l.written == letter.written; }))
                    *found << letter;
        return written;
    }
    return std::nullopt;
}

// Each word that holds letters of several scripts is written in one, where it can be (inOneScript); a
// word written in one script, as most are, is kept as it is.
QString foldedLookAlikes(const QString& text, LookAlikesFound* found)
{
    const std::u32string all = text.toStdU32String();
    std::u32string out;
    out.reserve(all.size());
    for (size_t i = 0; i < all.size();) {
        if (!inWord(all[i])) {
            out += all[i++];
            continue;
        }
        size_t end = i;
        std::optional<QChar::Script> first;
        bool mixed = false;
        for (; end < all.size() && inWord(all[end]); ++end)
            if (const auto script = scriptOf(all[end])) {
                mixed = mixed || (first && *first != *script);
                first = first.value_or(*script);
            }
        const std::u32string word = all.substr(i, end - i);
        const auto oneScript = mixed ? inOneScript(word, found ? &found->letters : nullptr) : std::nullopt;
        if (mixed && !oneScript && found)
            found->mixedWords << QString::fromStdU32String(word);
        out += oneScript.value_or(word);
        i = end;
    }
    return QString::fromStdU32String(out);
}

// One pass of fold(). Apostrophes go first, so that they never split a word whose scripts are weighed.
QString foldedOnce(const QString& shown, LookAlikesFound* found)
{
    QString letters;
    letters.reserve(shown.size());
    for (const QChar c : shown)
        if (!isApostrophe(c.unicode()))
            letters += c;
    const QString folded =
        foldedLookAlikes(letters.normalized(QString::NormalizationForm_KC), found).toCaseFolded();
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded)
        key += c.category() == QChar::Punctuation_Dash || c == u'−' ? QChar(u'-') : c;
    return key.normalized(QString::NormalizationForm_KC).simplified();
}

// Folded until folding again changes nothing: case folding can leave a word that one script can write,
// or a compatibility form, for the next pass to fold.
QString keyOf(const QString& shown, LookAlikesFound* found)
{
    QString key = foldedOnce(shown, found);
    for (int pass = 0; pass < 4; ++pass) {
        QString again = foldedOnce(key, nullptr);
        if (again == key)
            break;
        key = std::move(again);
    }
    return key;
}

QString scriptName(QChar::Script script, bool among)
{
    switch (script) {
    case QChar::Script_Cyrillic:
        return among ? u"кириличних"_s : u"кириличні"_s;
    case QChar::Script_Latin:
        return among ? u"латинських"_s : u"латинські"_s;
    case QChar::Script_Greek:
        return among ? u"грецьких"_s : u"грецькі"_s;
    default:
        return among ? u"інших"_s : u"інші"_s;
    }
}

// "латинські літери серед кириличних (a, c)": a line for each pair of scripts, in the order met.
QStringList lookAlikeLines(const QList<LookAlike>& letters)
{
    QList<std::pair<QChar::Script, QChar::Script>> pairs;
    for (const LookAlike& l : letters)
        if (!pairs.contains(std::pair{l.script, l.readAs}))
            pairs << std::pair{l.script, l.readAs};
    QStringList lines;
    for (const auto& [script, readAs] : pairs) {
        QStringList each;
        for (const LookAlike& l : letters)
            if (l.script == script && l.readAs == readAs)
                each << QString::fromUcs4(&l.written, 1);
        lines << u"%1 літери серед %2 (%3)"_s.arg(scriptName(script, false), scriptName(readAs, true),
                                                  each.join(u", "_s));
    }
    return lines;
}

QString codePoints(const QList<char32_t>& characters)
{
    QStringList names;
    for (const char32_t c : characters)
        names << u"U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
    return names.join(u", "_s);
}

} // namespace

TPupilName TPupilName::of(const QString& written)
{
    const Cleaned c = cleaned(written);
    LookAlikesFound lookAlikes;
    TPupilName name;
    name.shown = c.shown;
    name.key = keyOf(c.shown, &lookAlikes);
    QStringList found;
    if (c.overridden)
        found << u"знак U+202E, що показує текст справа наліво: ім’я показано так, як його було видно"_s;
    QList<char32_t> hidden = c.hidden;
    hidden.removeAll(RightToLeftOverride);
    if (c.overridden)
        hidden.removeAll(PopDirectionalFormatting);
    if (!hidden.isEmpty())
        found << u"невидимі знаки (%1)"_s.arg(codePoints(hidden));
    found << lookAlikeLines(lookAlikes.letters);
    if (!lookAlikes.mixedWords.isEmpty())
        found << u"літери різних абеток в одному слові (%1)"_s.arg(lookAlikes.mixedWords.join(u", "_s));
    if (!found.isEmpty())
        name.warning = u"В імені є:\n• "_s + found.join(u"\n• "_s) +
                       u"\nЖурнал на них не зважає: учня впізнано за тим, як ім’я виглядає."_s;
    return name;
}

QString TPupilName::fold(const QString& text)
{
    return keyOf(cleaned(text).shown, nullptr);
}
