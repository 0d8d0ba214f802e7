// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How the clock and the report write a date and a time in the user's locale: the locale's short date
// pattern, and a time built as hour, separator, minutes, separator, seconds with the locale's hour
// width, separator and, in 12-hour locales, its AM/PM designator.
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
};

struct TClockTexts {
    QString date;
    QString time;
};

TClockTexts clockTexts(const QDateTime& moment, const QLocale& locale);

// The status bar's clock: date, " - ", time.
QString clockPanelText(const TClockTexts& texts);
