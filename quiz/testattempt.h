#pragma once

#include "questionbank.h"

class TAttemptView;

// One pupil's walk through the twelve questions: which question is on screen and how many answers
// were right so far.
class TTestAttempt
{
public:
    explicit TTestAttempt(TAttemptView& view) : view(view) {}

    int current = 0;
    int score = 0;

    void initialize();
    void next(int selected);
    void retake();
    void changePupil();

    bool finished() const { return answeredAll; }
    const TQuestionBank& questions() const { return bank; }

private:
    void reset();
    void showQuestion(int n);

    TAttemptView& view;
    TQuestionBank bank;
    bool answeredAll = false;
};
