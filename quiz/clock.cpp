// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <algorithm>

namespace {

// Positions in a QLocale format pattern outside the quoted literal parts.
QString unquoted(const QString& pattern)
{
    QString result;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        result += quoted || c == u'\'' ? QChar(u' ') : c;
    }
    return result;
}

// First position of either letter case of `letter`; a regular expression would load PCRE for this.
qsizetype indexOfLetter(const QString& text, char16_t letter)
{
    const auto it =
        std::find_if(text.begin(), text.end(), [letter](QChar c) { return c.toLower() == letter; });
    return it == text.end() ? -1 : it - text.begin();
}

// Every decimal digit as its ASCII digit, and the invisible direction marks of right-to-left patterns
// left out: what remains are the pattern's own separators.
QString withPlainDigits(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format)
            continue;
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            plain += QChar(u'0' + QChar::digitValue(c));
        else
            plain += QString::fromUcs4(&c, 1);
    }
    return plain;
}

} // namespace

TClockPatterns TClockPatterns::fromLocale(const QLocale& locale)
{
    TClockPatterns p;
    p.locale = locale;
    p.datePattern = locale.dateFormat(QLocale::ShortFormat);

    const QString time = unquoted(locale.timeFormat(QLocale::ShortFormat));
    const qsizetype hour = indexOfLetter(time, u'h');
    if (hour < 0)
        return p;
    qsizetype hourEnd = hour;
    while (hourEnd < time.size() && time[hourEnd].toLower() == u'h')
        ++hourEnd;
    p.leadingZeroHour = hourEnd - hour >= 2;

    const qsizetype minute = time.indexOf(u'm', hourEnd);
    if (minute > hourEnd)
        p.separator = withPlainDigits(
            locale.timeFormat(QLocale::ShortFormat).mid(hourEnd, minute - hourEnd).remove(u'\''));

    const qsizetype designator = indexOfLetter(time, u'a');
    p.twelveHour = designator >= 0 && time[hour] == u'h';
    p.designatorFirst = p.twelveHour && designator < hour;
    return p;
}

QString TClockPatterns::dateText(const QDate& date) const
{
    return withPlainDigits(locale.toString(date, datePattern));
}

QString TClockPatterns::timeText(const QTime& time) const
{
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const auto twoDigits = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    const QString hourText = leadingZeroHour ? twoDigits(hour) : QString::number(hour);
    const QString text =
        hourText + separator + twoDigits(time.minute()) + separator + twoDigits(time.second());
    if (!twelveHour)
        return text;
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    return designatorFirst ? designator + u' ' + text : text + u' ' + designator;
}

TClockTexts TClockPatterns::now() const
{
    // One reading, so that a tick at midnight never pairs one day's date with the other's time.
    const QDateTime moment = QDateTime::currentDateTime();
    return {dateText(moment.date()), timeText(moment.time())};
}

QString clockPanelText(const TClockTexts& texts)
{
    return texts.date + QStringLiteral(" - ") + texts.time;
}
