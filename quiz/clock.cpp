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
        p.separator = locale.timeFormat(QLocale::ShortFormat).mid(hourEnd, minute - hourEnd).remove(u'\'');

    const qsizetype designator = indexOfLetter(time, u'a');
    p.twelveHour = designator >= 0 && time[hour] == u'h';
    p.designatorFirst = p.twelveHour && designator < hour;
    return p;
}

QString TClockPatterns::dateText(const QDate& date) const
{
    return locale.toString(date, datePattern);
}

QString TClockPatterns::timeText(const QTime& time) const
{
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const auto twoDigits = [this](int n) {
        return n < 10 ? locale.zeroDigit() + locale.toString(n) : locale.toString(n);
    };
    const QString hourText = leadingZeroHour ? twoDigits(hour) : locale.toString(hour);
    const QString text =
        hourText + separator + twoDigits(time.minute()) + separator + twoDigits(time.second());
    if (!twelveHour)
        return text;
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    return designatorFirst ? designator + u' ' + text : text + u' ' + designator;
}

TClockTexts clockTexts(const QDateTime& moment, const QLocale& locale)
{
    const auto patterns = TClockPatterns::fromLocale(locale);
    return {patterns.dateText(moment.date()), patterns.timeText(moment.time())};
}

QString clockPanelText(const TClockTexts& texts)
{
    return texts.date + QStringLiteral(" - ") + texts.time;
}
