// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionbank.h"

#include <QString>

class TAttemptView;

// One pupil's walk through the questions: which question is on screen and how many answers were right
// so far.
class TTestAttempt
{
public:
    explicit TTestAttempt(TAttemptView& view) : view(view) {}

    int current() const { return currentQuestion; }
    int score() const { return rightAnswers; }
    int questionCount() const { return bank.count(); }
    bool finished() const { return answeredAll; }
    // The attempt's identifier, made as it begins (a retake or another pupil begins a new one): its report
    // is known by it wherever it goes, so that a report sent twice is stored once.
    const QString& id() const { return attemptId; }

    // The status line for where the attempt stands: the question on screen, or all answered.
    QString statusText() const;

    void initialize();
    // The pupil starts, or starts again after closing the test window: the status line names where the
    // attempt stands, the pupil is greeted, and then the countdown runs unless every question has been
    // answered already.
    void start();
    void next(int selected);
    void retake();
    void changePupil();

private:
    void reset();
    void showQuestion(int n);

    TAttemptView& view;
    TQuestionBank bank;
    int currentQuestion = 0;
    int rightAnswers = 0;
    bool answeredAll = false;
    QString attemptId;
};
