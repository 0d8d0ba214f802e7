// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionbank.h"

#include <QString>

#include <array>

class QAbstractItemModel;

// The class at a glance, over the rows shown: each pupil counted once, by the report that counts
// (TReportTable::CountedRole).
struct TClassSummary {
    int reports = 0;
    int pupils = 0;
    std::array<int, TQuestionBank::Size + 1> pupilsPerGrade{};
    double meanGrade = 0;

    // Rows of TReportTable, or of a view on it.
    static TClassSummary of(const QAbstractItemModel& rows);

    // "Звітів: 27, учнів: 25, середня оцінка: 8,4"
    QString text() const;
    // What the chart shows, in words: the pupils at each grade that has any.
    QString chartDescription() const;
};

// "1 учень", "3 учні", "25 учнів".
QString pupilsText(int count);
