#include "testattempt.h"

#include "attemptview.h"
#include "countdown.h"
#include "texts.h"

void TTestAttempt::initialize()
{
    view.stopCountdown();
    score = 0;
    current = 0;
    answeredAll = false;
    bank.fill();
    showQuestion(1);
}

void TTestAttempt::showQuestion(int n)
{
    view.showQuestion(bank.question(n));
    current = n;
}

// Common start of a retake and a pupil change. The gauge shows one twelfth on purpose while the first
// question is on screen again.
void TTestAttempt::reset()
{
    current = 0;
    score = 0;
    answeredAll = false;
    view.setProgress(1);
    showQuestion(1);
    view.setQuestionGroupVisible(true);
    // The status line would otherwise keep naming the question the pupil left.
    view.setStatusText(Texts::questionStatus(view.surname(), view.givenName(), 1));
}

void TTestAttempt::next(int selected)
{
    if (answeredAll)
        return; // the results were already shown; a second press must not count question 12 again

    if (current >= 1 && current < bank.count()) {
        const int n = current;
        if (selected == bank.question(n).correct)
            ++score;
        showQuestion(n + 1);
        view.setProgress(n);
        view.setStatusText(Texts::questionStatus(view.surname(), view.givenName(), n + 1));
    } else if (current == bank.count()) {
        if (selected == bank.question(current).correct)
            ++score;
        answeredAll = true;
        view.setProgress(bank.count());
        view.stopCountdown();
        view.setQuestionGroupVisible(false);
        view.showResult(score);
        view.showResultsModal();
        view.setStatusText(Texts::finishedStatus(view.surname(), view.givenName()));
    }
}

void TTestAttempt::retake()
{
    if (!view.askYesNo(Texts::retakeQuestion(), Texts::confirmationCaption()))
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
    view.resetCountdown();
    reset();
    view.setCountdownText(TCountdown::labelText(TCountdown::FullTime));
    view.showLoginAndCloseTest();
}
