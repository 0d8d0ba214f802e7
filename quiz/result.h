// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the results window shows for a score of 0 … the number of questions: the pie, the two counts and the
// grade, which is the score followed by the word for "point" in the form the number asks for.
enum class GradeWord {
    Baliv, // 0, 5 … 12
    Bala,  // 2, 3, 4
    Bal,   // 1
};

struct TResult {
    int pie = 0;
    int correct = 0;
    int wrong = 0;
    int grade = 0;
    GradeWord word = GradeWord::Baliv;
};

TResult resultFor(int score);

// The word itself, as the results window writes it after the grade.
QString gradeWordText(GradeWord word);
