// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

struct TClockTexts {
    QString date;
    QString time;
};

// How the clock and the report write a date and a time in the user's locale: the locale's short date
// pattern, and a time built as hour, separator, minutes, separator, seconds with the locale's hour
// width, separator and, in 12-hour locales, its AM/PM designator. Digits are always 0-9, whatever
// digits the locale counts in, so that a report in Windows-1251 keeps them.
struct TClockPatterns {
    QLocale locale;
    QString datePattern;
    bool leadingZeroHour = true;
    QString separator = QStringLiteral(":");
    bool twelveHour = false;
    bool designatorFirst = false;

    static TClockPatterns fromLocale(const QLocale& locale);

    QString dateText(const QDate& date) const;
    QString timeText(const QTime& time) const;

    // The texts of this moment, date and time from one reading of the clock.
    TClockTexts now() const;
};

// The status bar's clock: date, " - ", time.
QString clockPanelText(const TClockTexts& texts);
