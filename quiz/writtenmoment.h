// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringView>

// The moment a report's date and time texts stand for, read in the short patterns that the clock
// writes in the locales of the world: day, month and year in any order that can be told apart
// (dd.MM.yy, d/M/yyyy, M/d/yy, yyyy-MM-dd, …) and the time in 24 or 12 hours. Invalid when the texts
// follow no such pattern, or when the order of day and month cannot be told.
QDateTime writtenMoment(QStringView date, QStringView time);
