// SPDX-License-Identifier: GPL-3.0-or-later
#include "pupilname.h"

#include <QList>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr char32_t RightToLeftOverride = 0x202E;
constexpr char32_t PopDirectionalFormatting = 0x202C;

// Letters of the two scripts that look the same in common fonts; only those that can stand in
// Ukrainian or English names.
constexpr std::pair<char16_t, char16_t> LookAlikes[]{
    {u'a', u'а'}, {u'c', u'с'}, {u'e', u'е'}, {u'i', u'і'}, {u'o', u'о'}, {u'p', u'р'},
    {u'x', u'х'}, {u'y', u'у'}, {u'ï', u'ї'}, {u'A', u'А'}, {u'B', u'В'}, {u'C', u'С'},
    {u'E', u'Е'}, {u'H', u'Н'}, {u'I', u'І'}, {u'Ï', u'Ї'}, {u'K', u'К'}, {u'M', u'М'},
    {u'O', u'О'}, {u'P', u'Р'}, {u'T', u'Т'}, {u'X', u'Х'},
};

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

struct LookAlikesFound {
    QString latin;    // Latin letters read as Cyrillic
    QString cyrillic; // and the other way
};

// Whether the letter of one script has a look-alike in the other.
bool hasLookAlike(QChar c, bool latin)
{
    return std::any_of(std::begin(LookAlikes), std::end(LookAlikes),
                       [&](const auto& pair) { return c == QChar(latin ? pair.first : pair.second); });
}

// In each word (a run of letters and marks) that holds letters of both scripts, the look-alikes become
// the letters of the script the whole word can then be written in: Cyrillic where it can, Latin where
// only that can, else the script of most of its letters.
QString foldedLookAlikes(const QString& text, LookAlikesFound* found)
{
    QString out = text;
    qsizetype i = 0;
    while (i < out.size()) {
        if (!out[i].isLetterOrNumber() && !out[i].isMark()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        int cyrillic = 0, latin = 0, cyrillicAlone = 0, latinAlone = 0;
        while (end < out.size() && (out[end].isLetterOrNumber() || out[end].isMark())) {
            const QChar c = out[end];
            if (c.script() == QChar::Script_Cyrillic) {
                ++cyrillic;
                cyrillicAlone += !hasLookAlike(c, false);
            } else if (c.script() == QChar::Script_Latin) {
                ++latin;
                latinAlone += !hasLookAlike(c, true);
            }
            ++end;
        }
        if (cyrillic > 0 && latin > 0) {
            const bool toCyrillic = latinAlone == 0 || (cyrillicAlone > 0 && cyrillic >= latin);
            for (qsizetype k = i; k < end; ++k)
                for (const auto& [lat, cyr] : LookAlikes) {
                    const char16_t from = toCyrillic ? lat : cyr;
                    if (out[k] != QChar(from))
                        continue;
                    if (found) {
                        QString& list = toCyrillic ? found->latin : found->cyrillic;
                        if (!list.contains(QChar(from)))
                            list += QChar(from);
                    }
                    out[k] = QChar(toCyrillic ? cyr : lat);
                    break;
                }
        }
        i = end;
    }
    return out;
}

QString keyOf(const QString& shown, LookAlikesFound* found)
{
    const QString folded =
        foldedLookAlikes(shown.normalized(QString::NormalizationForm_KC), found).toCaseFolded();
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        if (isApostrophe(c.unicode()))
            continue;
        key += c.category() == QChar::Punctuation_Dash || c == u'−' ? QChar(u'-') : c;
    }
    return key.simplified();
}

QString codePoints(const QList<char32_t>& characters)
{
    QStringList names;
    for (const char32_t c : characters)
        names << u"U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
    return names.join(u", "_s);
}

QString listed(const QString& letters)
{
    QStringList each;
    for (const QChar c : letters)
        each << QString(c);
    return each.join(u", "_s);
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
    if (!lookAlikes.latin.isEmpty())
        found << u"латинські літери серед кириличних (%1)"_s.arg(listed(lookAlikes.latin));
    if (!lookAlikes.cyrillic.isEmpty())
        found << u"кириличні літери серед латинських (%1)"_s.arg(listed(lookAlikes.cyrillic));
    if (!found.isEmpty())
        name.warning = u"В імені є:\n• "_s + found.join(u"\n• "_s) +
                       u"\nЖурнал на них не зважає: учня впізнано за тим, як ім’я виглядає."_s;
    return name;
}

QString TPupilName::fold(const QString& text)
{
    return keyOf(cleaned(text).shown, nullptr);
}
