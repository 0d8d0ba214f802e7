// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoken.h"

#include "questionbank.h"
#include "result.h"
#include "texts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Latin letters drawn like Cyrillic ones, and those Cyrillic letters.
constexpr char16_t latinLookalikes[] = u"ABCEHIKMOPTXaceiopxy";
// In the same order as the Latin letters: readable() uses one index for both, so a letter added to
// one needs its pair at the same place in the other.
constexpr char16_t cyrillicLetters[] = u"АВСЕНІКМОРТХасеіорху";

bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic;
}

QString minutes(int n)
{
    return QString::number(n) + u' ' + Texts::plural(n, u"хвилина"_s, u"хвилини"_s, u"хвилин"_s);
}

QString seconds(int n)
{
    return QString::number(n) + u' ' + Texts::plural(n, u"секунда"_s, u"секунди"_s, u"секунд"_s);
}

// "Залишилась одна хвилина", but "залишилось дві, п'ять хвилин".
QString remains(int n)
{
    return Texts::plural(n, u"Залишилась"_s, u"Залишилось"_s, u"Залишилось"_s);
}

// "12. Чому …" without its "12. ".
QString withoutOwnNumber(const QString& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    // The length is checked before the character after the digits is looked at. Digits without a
    // full stop, as in "12 учнів", are part of the text and stay.
    if (digits == 0 || digits == text.size() || text[digits] != u'.')
        return text;
    return text.mid(digits + 1).trimmed();
}

// One line, single spaces, no spaces at the ends.
QString tidy(const QString& text)
{
    return Texts::singleLine(text).simplified();
}

} // namespace

namespace Spoken {

// Takes each run of letters as a word and decides for the whole word. In "Tканням" the Cyrillic
// letters mark the word, so the T at index 10 becomes the Cyrillic letter at index 10.
QString readable(const QString& text)
{
    QString result = text;
    qsizetype start = 0;
    while (start < result.size()) {
        if (!result[start].isLetter()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool cyrillic = false;
        // isCyrillic() stands first in the || so that `end` moves on at every letter; the other
        // way round the loop would stick after the first Cyrillic one.
        while (end < result.size() && result[end].isLetter())
            cyrillic = isCyrillic(result[end++]) || cyrillic;
        const QStringView lookalikes(latinLookalikes);
        const bool alone = end - start == 1 && lookalikes.contains(result[start]);
        if (cyrillic || alone) {
            // One letter replaces one letter, so `start` and `end` stay valid.
            for (qsizetype i = start; i < end; ++i)
                if (const qsizetype at = lookalikes.indexOf(result[i]); at >= 0)
                    result[i] = QChar(cyrillicLetters[at]);
        }
        start = end;
    }
    return result;
}

// A part that is zero is left out: 298 gives 4 minutes 58 seconds, 60 gives the minute alone. Zero
// itself is said as seconds.
QString timeLeft(int secondsLeft)
{
    const int m = secondsLeft / 60;
    const int s = secondsLeft % 60;
    if (m == 0)
        return seconds(s);
    if (s == 0)
        return minutes(m);
    return minutes(m) + u' ' + seconds(s);
}

QString countdownAnnouncement(int secondsLeft)
{
    if (secondsLeft == 30)
        return u"Залишилось "_s + seconds(30);
    // 180 is announced as 3 minutes; 90 is no full minute and 300 is above the limit, so both give
    // an empty string.
    if (secondsLeft % 60 == 0 && secondsLeft >= 60 && secondsLeft <= 240)
        return remains(secondsLeft / 60) + u' ' + minutes(secondsLeft / 60);
    return {};
}

QString question(int number, int count, const TQuestion& q)
{
    // Tidied before the number is removed, since a leading space would hide the digits.
    QString text = withoutOwnNumber(tidy(readable(q.text)));
    if (!text.isEmpty() && !text.back().isPunct())
        text += u':';
    // Indexed together with the options, so each option needs a letter here.
    const QString letters[] = {u"А)"_s, u"Б)"_s, u"В)"_s};
    QStringList options;
    for (std::size_t i = 0; i < q.options.size(); ++i)
        options << letters[i] + u' ' + tidy(readable(q.options[i]));
    return u"Питання "_s + QString::number(number) + u" з "_s + QString::number(count) + u". "_s + text +
           u' ' + options.join(u"; "_s) + u'.';
}

QString result(const TResult& r)
{
    return u"Вірних відповідей: "_s + QString::number(r.correct) + u". Не вірних відповідей: "_s +
           QString::number(r.wrong) + u". Ваша оцінка: "_s + QString::number(r.grade) + u' ' +
           gradeWordText(r.word) + u'.';
}

} // namespace Spoken
