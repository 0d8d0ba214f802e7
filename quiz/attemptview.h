// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct TQuestion;

// What a test attempt needs from the window that shows it. The test window implements it; tests
// drive the attempt through a fake.
class TAttemptView
{
public:
    virtual ~TAttemptView() = default;

    virtual QString surname() const = 0;
    virtual QString givenName() const = 0;

    virtual void showQuestion(const TQuestion& question) = 0;
    virtual void setProgress(int progress) = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setQuestionGroupVisible(bool visible) = 0;
    virtual void setCountdownText(const QString& text) = 0;
    // Says the text to a pupil who listens through a screen reader, once the window is in front.
    virtual void announce(const QString& text) = 0;

    // Whether the test window is on screen.
    virtual bool onScreen() const = 0;

    // A Yes/No box that leaves the test window usable and the countdown running: true only for Yes. By
    // the time it is answered the test window may have gone.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    virtual void inform(const QString& text) = 0;

    virtual void startCountdown() = 0;
    virtual void resetCountdown() = 0;
    virtual void stopCountdown() = 0;

    virtual void showResult(int score) = 0;
    // Hides the test window and returns once the results window has been closed.
    virtual void showResultsModal() = 0;
    virtual void showLoginAndCloseTest() = 0;
};
