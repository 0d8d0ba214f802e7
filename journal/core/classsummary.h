// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionbank.h"

#include <QString>

#include <array>

class QAbstractItemModel;
class QModelIndex;
class TMissingPupils;

// How many pupils got each grade, 0 … 12.
using TGradeCounts = std::array<int, TQuestionBank::Size + 1>;

// The class at a glance, over the rows shown: each pupil counted once, by the report that counts
// (TReportTable::CountedRole).
struct TClassSummary {
    int reports = 0;
    int pupils = 0;
    TGradeCounts pupilsPerGrade{};
    qint64 gradeSum = 0; // of the pupils counted
    // Of the class list, when there is one: how many of its pupils have a report among the days shown.
    int listed = 0;
    int handedIn = 0;

    // What one row adds to the counts, so that a view can keep them as its rows come, go and change
    // instead of reading every row again.
    struct Share {
        bool report = false;
        int grade = -1; // the pupil's, when the row is the report that counts; -1 when it is not
        bool operator==(const Share&) const = default;
    };
    // The row of the cell given: a row of TReportTable or of TMissingPupils, or of a view on them.
    static Share shareOf(const QModelIndex& row);
    void add(const Share& share) { count(share, 1); }
    void take(const Share& share) { count(share, -1); }

    // Rows of TReportTable, or of a view on it; the rows of missing pupils (TMissingPupils) are no reports.
    // With `classList`, the pupils of the list beside those rows, its counts come too.
    static TClassSummary of(const QAbstractItemModel& rows, const TMissingPupils* classList = nullptr);

    double meanGrade() const { return pupils > 0 ? double(gradeSum) / pupils : 0; }

    // "Звітів: 27, учнів: 25, середня оцінка: 8,4", and "здали 23 з 25" with a class list
    QString text() const;
    // What the chart shows, in words: the pupils at each grade that has any.
    QString chartDescription() const;

private:
    void count(const Share& share, int times);
};

// The grade as the journal writes it: "1 бал", "4 бали", "12 балів". (The pupil's results window keeps
// its own word, gradeWordText().)
QString gradeText(int grade);

// "1 учень", "3 учні", "25 учнів".
QString pupilsText(int count);
