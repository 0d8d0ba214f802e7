#include "result.h"

#include <algorithm>

TResult resultFor(int score)
{
    score = std::clamp(score, 0, 12);
    TResult r;
    r.pie = score;
    r.correct = score;
    r.wrong = 12 - score;
    r.grade = score;
    if (score == 1)
        r.word = GradeWord::Bal;
    else if (score >= 2 && score <= 4)
        r.word = GradeWord::Bala;
    else
        r.word = GradeWord::Baliv;
    return r;
}
