// SPDX-License-Identifier: GPL-3.0-or-later
#include "result.h"

#include "questionbank.h"

#include <algorithm>

TResult resultFor(int score)
{
    score = std::clamp(score, 0, TQuestionBank::Size);
    TResult r;
    r.pie = score;
    r.correct = score;
    r.wrong = TQuestionBank::Size - score;
    r.grade = score;
    if (score == 1)
        r.word = GradeWord::Bal;
    else if (score >= 2 && score <= 4)
        r.word = GradeWord::Bala;
    else
        r.word = GradeWord::Baliv;
    return r;
}
