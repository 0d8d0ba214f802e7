// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QStringView>

// Every moment a report's date and time texts can stand for, read in the short patterns that the clock
// writes in the locales of the world: day, month and year in the orders they are written in (dd.MM.yy,
// d/M/yyyy, M/d/yy, yyyy-MM-dd, yy-MM-dd, …) and the time in 24 or 12 hours, the likeliest reading
// first. A designator that cannot be read (lost to "?") gives both halves of the day. Empty when the texts
// follow no such pattern.
QList<QDateTime> writtenMoments(QStringView date, QStringView time);

// The likeliest of them; invalid when there is none.
QDateTime writtenMoment(QStringView date, QStringView time);
