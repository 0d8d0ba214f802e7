// SPDX-License-Identifier: GPL-3.0-or-later
#include "testattempt.h"

#include "attemptview.h"
#include "countdown.h"
#include "spoken.h"
#include "texts.h"

#include <QUuid>

namespace {

QString newAttemptId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

void TTestAttempt::initialize()
{
    view.stopCountdown();
    rightAnswers = 0;
    currentQuestion = 0;
    answeredAll = false;
    attemptId = newAttemptId();
    bank.fill();
    showQuestion(1);
}

void TTestAttempt::showQuestion(int n)
{
    view.showQuestion(bank.question(n));
    currentQuestion = n;
    view.announce(Spoken::question(n, bank.count(), bank.question(n)));
}

QString TTestAttempt::statusText() const
{
    return answeredAll
               ? Texts::finishedStatus(view.surname(), view.givenName())
               : Texts::questionStatus(view.surname(), view.givenName(), currentQuestion, bank.count());
}

void TTestAttempt::start()
{
    // The attempt may go on where a closed test window left it, so name the question on screen.
    view.setStatusText(statusText());
    view.inform(Texts::greeting(view.surname(), view.givenName()));
    // Over a finished test a running countdown could only end in the failure window.
    if (!answeredAll)
        view.startCountdown();
}

// Common start of a retake and a pupil change. The gauge shows one twelfth on purpose while the first
// question is on screen again.
void TTestAttempt::reset()
{
    attemptId = newAttemptId();
    currentQuestion = 0;
    rightAnswers = 0;
    answeredAll = false;
    view.setProgress(1);
    showQuestion(1);
    view.setQuestionGroupVisible(true);
    // The status line would otherwise keep naming the question the pupil left.
    view.setStatusText(statusText());
}

void TTestAttempt::next(int selected)
{
    if (answeredAll)
        return; // the results were already shown; a second press must not count the last question again

    const int n = currentQuestion;
    if (n < 1 || n > bank.count())
        return;
    if (selected == bank.question(n).correct)
        ++rightAnswers;
    if (n < bank.count()) {
        showQuestion(n + 1);
        view.setProgress(n);
        view.setStatusText(statusText());
        return;
    }
    answeredAll = true;
    view.setProgress(bank.count());
    view.stopCountdown();
    view.setQuestionGroupVisible(false);
    view.showResult(rightAnswers);
    view.showResultsModal();
    view.setStatusText(statusText());
}

// A Yes that comes after the test window has gone (the pupil changed, the test finished) is an answer
// to a question nobody sees any more: it changes nothing.
void TTestAttempt::retake()
{
    if (!view.askYesNo(Texts::retakeQuestion(), Texts::confirmationCaption()) || !view.onScreen())
        return;
    view.startCountdown();
    reset();
}

void TTestAttempt::changePupil()
{
    if (!view.askYesNo(Texts::changePupilQuestion(), Texts::confirmationCaption())) {
        view.inform(Texts::continueMessage());
        return;
    }
    if (!view.onScreen())
        return;
    view.resetCountdown();
    reset();
    view.setCountdownText(TCountdown::labelText(TCountdown::FullTime));
    view.showLoginAndCloseTest();
}
