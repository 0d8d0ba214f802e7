// SPDX-License-Identifier: GPL-3.0-or-later
#include "result.h"

#include "questionbank.h"
#include "texts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Turns a number of right answers into the figures and the grade word of the results window. The
// word follows the plural rule in Texts.
GradeWord gradeWordFor(int score)
{
    switch (Texts::pluralForm(score)) {
    case Texts::PluralForm::One:
        return GradeWord::Bal;
    case Texts::PluralForm::Few:
        return GradeWord::Bala;
    case Texts::PluralForm::Many:
        break;
    }
    return GradeWord::Baliv;
}

} // namespace

TResult resultFor(int score)
{
    // Held in range before anything is derived from it, so that correct and wrong are never
    // negative and add up to Size.
    score = std::clamp(score, 0, TQuestionBank::Size);
    TResult r;
    r.pie = score;
    r.correct = score;
    r.wrong = TQuestionBank::Size - score;
    r.grade = score;
    r.word = gradeWordFor(score);
    return r;
}

QString gradeWordText(GradeWord word)
{
    switch (word) {
    case GradeWord::Bal:
        return u"бал"_s;
    case GradeWord::Bala:
        return u"бала"_s;
    case GradeWord::Baliv:
        break;
    }
    return u"балів"_s;
}
