// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionbank.h"

#include <QString>

#include <array>

class QAbstractItemModel;
class TMissingPupils;

// How many pupils got each grade, 0 … 12.
using TGradeCounts = std::array<int, TQuestionBank::Size + 1>;

// The class at a glance, over the rows shown: each pupil counted once, by the report that counts
// (TReportTable::CountedRole).
struct TClassSummary {
    int reports = 0;
    int pupils = 0;
    TGradeCounts pupilsPerGrade{};
    double meanGrade = 0;
    // Of the class list, when there is one: how many of its pupils have a report among the days shown.
    int listed = 0;
    int handedIn = 0;

    // Rows of TReportTable, or of a view on it; the rows of missing pupils (TMissingPupils) are no reports.
    // With `classList`, the pupils of the list beside those rows, its counts come too.
    static TClassSummary of(const QAbstractItemModel& rows, const TMissingPupils* classList = nullptr);

    // "Звітів: 27, учнів: 25, середня оцінка: 8,4", and "здали 23 з 25" with a class list
    QString text() const;
    // What the chart shows, in words: the pupils at each grade that has any.
    QString chartDescription() const;
};

// The grade as the journal writes it: "1 бал", "4 бали", "12 балів". (The pupil's results window keeps
// its own word, gradeWordText().)
QString gradeText(int grade);

// "1 учень", "3 учні", "25 учнів".
QString pupilsText(int count);
