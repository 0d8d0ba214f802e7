// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attemptview.h"
#include "questionbank.h"

#include <QStringList>

#include <functional>

// Records what the attempt asks of its window, and answers the Yes/No boxes from a script.
class FakeAttemptView : public TAttemptView
{
public:
    // What surname() and givenName() hand to the attempt; a test sets other values before the
    // attempt reads them.
    QString surnameText = QStringLiteral("Шевченко");
    QString givenNameText = QStringLiteral("Тарас");

    QString question;
    int progress = 0;
    QString status;
    bool questionGroupVisible = true;
    QString countdownText = QStringLiteral("05:00");
    bool countdownRunning = false;
    int countdownStarts = 0;
    int countdownResets = 0;
    QList<bool> answers; // next answers to Yes/No boxes; No when empty
    bool shown = true;
    std::function<void()> whileAsking; // what happens while a Yes/No box is open
    QStringList asked;
    QStringList informed;
    // inform() appends to informed, statusWhenInformed and countdownWhenInformed together, so
    // entry i of each belongs to the same call. A test that clears one has to clear all three to
    // keep them aligned.
    QStringList statusWhenInformed;
    QList<bool> countdownWhenInformed;
    QStringList announced;
    // Stays at -1 until showResult() is called, so a real score of 0 can be told from no result.
    int resultScore = -1;
    int resultsShown = 0;
    int loginShown = 0;

    QString surname() const override { return surnameText; }
    bool onScreen() const override { return shown; }
    QString givenName() const override { return givenNameText; }
    void showQuestion(const TQuestion& q) override { question = q.text; }
    void setProgress(int p) override { progress = p; }
    void setStatusText(const QString& text) override { status = text; }
    void setQuestionGroupVisible(bool visible) override { questionGroupVisible = visible; }
    void setCountdownText(const QString& text) override { countdownText = text; }
    void announce(const QString& text) override { announced << text; }
    bool askYesNo(const QString& text, const QString& caption) override
    {
        // Logged before the hook runs, so whileAsking already finds this box in asked.
        asked << caption + u'|' + text;
        if (whileAsking)
            whileAsking();
        // Taken after the hook returns, so whileAsking can still add the answer to its own box. If
        // the hook leads to a second askYesNo(), that inner call takes the first answer and this
        // one the next.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void inform(const QString& text) override
    {
        informed << text;
        statusWhenInformed << status;
        countdownWhenInformed << countdownRunning;
    }
    void startCountdown() override
    {
        // The count rises even when the countdown is already running, which makes a repeated start
        // visible to a test.
        countdownRunning = true;
        ++countdownStarts;
    }
    void resetCountdown() override
    {
        // A reset also ends the running state, but leaves countdownText as the attempt last set
        // it.
        countdownRunning = false;
        ++countdownResets;
    }
    void stopCountdown() override { countdownRunning = false; }
    void showResult(int score) override { resultScore = score; }
    void showResultsModal() override { ++resultsShown; }
    void showLoginAndCloseTest() override { ++loginShown; }
};
