// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeattemptview.h"
#include "testattempt.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Runs TTestAttempt against a FakeAttemptView, which records what the attempt shows, announces and
// asks, and holds the answers for its Yes/No boxes. Each test calls initialize() first, then
// answers questions through next() with option 1, 2 or 3, and compares the attempt's state with
// what the view recorded. An answer has to be in view.answers before retake() or changePupil()
// asks for it. The pupil's name here is the one expected in the status line and the greeting.
const QString Pupil = u"Шевченко Тарас"_s;
// n is the question now on screen, not the number answered: after three answers the status names
// question 4.
QString statusFor(int n)
{
    return u"Шановний "_s + Pupil + u", ви відповідаєте на питання: "_s + QString::number(n) + u" з 12"_s;
}
} // namespace

class TestAttempt : public QObject
{
    Q_OBJECT

private slots:
    void initializeShowsQuestionOneAndTouchesNothingElse()
    {
        FakeAttemptView view;
        view.status = u"Текст"_s;
        // Set to true beforehand, so that the last check shows initialize() stopping the countdown
        // and not merely leaving it off.
        view.countdownRunning = true;
        TTestAttempt attempt(view);
        attempt.initialize();
        QCOMPARE(attempt.current(), 1);
        QCOMPARE(attempt.score(), 0);
        QVERIFY(view.question.startsWith(u"1. "_s));
        QCOMPARE(view.progress, 0);
        QCOMPARE(view.status, u"Текст"_s);
        QVERIFY(!view.countdownRunning);
    }

    // Each question is announced as it comes, with its number of all; the results come after the last.
    void eachQuestionIsAnnouncedAsItComes()
    {
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        QCOMPARE(
            view.announced,
            QStringList{
                u"Питання 1 з 12. Пані Барлотті займалася: А) Тканням килимів; Б) Вишиванням бісером; В) Торгівлею меблями."_s});
        // Started on the view directly, which skips the greeting that start() would show.
        view.startCountdown();
        // initialize() made the first announcement and each next() adds one, so there are n of
        // them once question n is on screen.
        for (int n = 2; n <= 12; ++n) {
            attempt.next(1);
            QCOMPARE(view.announced.size(), n);
            QVERIFY2(view.announced.last().startsWith(u"Питання "_s + QString::number(n) + u" з 12. "_s),
                     qPrintable(view.announced.last()));
        }
        QVERIFY(view.announced.last().startsWith(u"Питання 12 з 12. Чому люди з фабрики"_s));
        // The twelfth answer leads to the results, not to another question, so the number of
        // announcements stays at 12.
        attempt.next(1);
        QCOMPARE(view.announced.size(), 12);

        // The Yes for retake(), which then announces question 1 as the 13th text.
        view.answers = {true};
        attempt.retake();
        QCOMPARE(view.announced.size(), 13);
        QVERIFY(view.announced.last().startsWith(u"Питання 1 з 12. "_s));
    }

    void wholeAttempts_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("score");
        // Each option is right four times. By the answer key below, А is right for questions 1, 5,
        // 7 and 11, hence 4.
        QTest::newRow("always А") << QList<int>(12, 1) << 4;
        QTest::newRow("always Б") << QList<int>(12, 2) << 4;
        QTest::newRow("always В") << QList<int>(12, 3) << 4;
        QTest::newRow("answer key") << QList<int>{1, 2, 2, 3, 1, 3, 1, 3, 2, 3, 1, 2} << 12;
        // Option 2 is given where the key has 1, and option 1 everywhere else, so no answer
        // matches.
        QTest::newRow("all wrong") << QList<int>{2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 2, 1} << 0;
        // A score of 1 here shows that the twelfth answer is counted before the results are shown.
        QTest::newRow("only the last right") << QList<int>{2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 2, 2} << 1;
    }
    void wholeAttempts()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, score);
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        view.startCountdown();
        // The twelfth answer stands apart after the loop, because it ends the test instead of
        // bringing a question.
        for (int n = 1; n <= 11; ++n) {
            // Questions count from 1 and the list from 0. After answer n the progress is n and
            // question n + 1 is on screen.
            attempt.next(answers[n - 1]);
            QCOMPARE(attempt.current(), n + 1);
            QCOMPARE(view.progress, n);
            QCOMPARE(view.status, statusFor(n + 1));
            QVERIFY(view.question.startsWith(QString::number(n + 1) + u". "_s));
            QCOMPARE(view.resultsShown, 0);
        }
        attempt.next(answers[11]);
        QCOMPARE(attempt.score(), score);
        // There is no question 13: current() stays at 12 while the progress reaches 12.
        QCOMPARE(attempt.current(), 12);
        QCOMPARE(view.progress, 12);
        QVERIFY(!view.countdownRunning);
        QVERIFY(!view.questionGroupVisible);
        QCOMPARE(view.resultScore, score);
        QCOMPARE(view.resultsShown, 1);
        QCOMPARE(view.status, u"Шановний "_s + Pupil + u", ви відповіли на всі питання"_s);

        // Pressing "next" again after the results must neither count nor show them a second time.
        attempt.next(2);
        QCOMPARE(attempt.score(), score);
        QCOMPARE(view.resultsShown, 1);
    }

    void retakeAndPupilChange_data()
    {
        QTest::addColumn<bool>("changePupil");
        QTest::addColumn<bool>("consent");
        QTest::newRow("retake, Yes") << false << true;
        QTest::newRow("retake, No") << false << false;
        QTest::newRow("pupil change, Yes") << true << true;
        QTest::newRow("pupil change, No") << true << false;
    }
    void retakeAndPupilChange()
    {
        QFETCH(bool, changePupil);
        QFETCH(bool, consent);
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        view.startCountdown();
        attempt.next(1);
        attempt.next(2);
        attempt.next(2); // three right answers
        // A time other than 05:00 lets the checks below tell a reset, which puts 05:00 back, from
        // a start, which leaves this text alone.
        view.countdownText = u"04:17"_s;
        QCOMPARE(attempt.score(), 3);

        // The counts so far are kept, so that only the calls made by retake() or changePupil() are
        // measured.
        const int starts = view.countdownStarts;
        const int resets = view.countdownResets;
        view.answers = {consent};
        changePupil ? attempt.changePupil() : attempt.retake();
        // The bool adds 1 or 0: a Yes to a retake starts the countdown once, a Yes to a pupil
        // change resets it once, and a No does neither.
        QCOMPARE(view.countdownStarts, starts + int(consent && !changePupil));
        QCOMPARE(view.countdownResets, resets + int(consent && changePupil));

        const QString caption = u" Учень, увага! "_s;
        const QString question = changePupil ? u"Бажаєте вийти, щоб змінити учня, який тестується?"_s
                                             : u"Будуть втрачені всі результати, бажаєте продовжити?"_s;
        QCOMPARE(view.asked, QStringList{caption + u'|' + question});

        // After a No the attempt stands where three answers left it, at question 4 with score 3
        // and the countdown running. Only a refused pupil change is followed by a message.
        if (!consent) {
            QCOMPARE(attempt.current(), 4);
            QCOMPARE(attempt.score(), 3);
            QCOMPARE(view.progress, 3);
            QVERIFY(view.countdownRunning);
            QCOMPARE(view.countdownText, u"04:17"_s);
            QCOMPARE(view.informed, changePupil ? QStringList{u"Продовжуємо!"_s} : QStringList{});
            QCOMPARE(view.loginShown, 0);
            return;
        }
        QCOMPARE(attempt.current(), 1);
        QCOMPARE(attempt.score(), 0);
        QCOMPARE(view.progress, 1); // one twelfth while question 1 is on screen again
        QVERIFY(view.question.startsWith(u"1. "_s));
        QVERIFY(view.questionGroupVisible);
        QCOMPARE(view.status, statusFor(1));
        QVERIFY(view.informed.isEmpty());
        // A retake goes straight on with the countdown running; after a pupil change it stands
        // still while the login is shown.
        QCOMPARE(view.countdownRunning, !changePupil);
        QCOMPARE(view.countdownText, changePupil ? u"05:00"_s : u"04:17"_s);
        QCOMPARE(view.loginShown, changePupil ? 1 : 0);

        // Option 1 is right for question 1, so the score counts up from zero again.
        attempt.next(1);
        QCOMPARE(view.progress, 1); // still 1 after question 1 was answered
        QCOMPARE(attempt.score(), 1);
    }

    void retakeAfterTheResultsStartsAgain()
    {
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        // Twelve answers finish the test and hide the question group, which the retake has to
        // bring back.
        for (int n = 1; n <= 12; ++n)
            attempt.next(1);
        view.answers = {true};
        attempt.retake();
        QCOMPARE(attempt.current(), 1);
        QVERIFY(view.questionGroupVisible);
        for (int n = 1; n <= 12; ++n)
            attempt.next(2);
        QCOMPARE(view.resultsShown, 2);
        // Option 2 throughout scores 4, as option 1 did in the first round; a score carried over
        // would make it 8.
        QCOMPARE(view.resultScore, 4);
    }

    // An attempt is known by one identifier from its first question to its results, also when the pupil
    // closes the test window and goes on; a retake or another pupil is a new attempt, a No keeps it.
    void eachAttemptHasAnIdentifierOfItsOwn_data()
    {
        QTest::addColumn<bool>("changePupil");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("windowGone"); // the test window went while the box asked
        QTest::addColumn<bool>("newAttempt");
        QTest::newRow("retake, Yes") << false << true << false << true;
        QTest::newRow("retake, No") << false << false << false << false;
        // The pupil says Yes, but with the window gone the retake does not happen, so the
        // identifier stays.
        QTest::newRow("retake, Yes after the window went") << false << true << true << false;
        QTest::newRow("pupil change, Yes") << true << true << false << true;
        QTest::newRow("pupil change, No") << true << false << false << false;
    }
    void eachAttemptHasAnIdentifierOfItsOwn()
    {
        QFETCH(bool, changePupil);
        QFETCH(bool, consent);
        QFETCH(bool, windowGone);
        QFETCH(bool, newAttempt);
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        // The identifier exists right after initialize(), before start() is called.
        const QString first = attempt.id();
        // The form the journal takes: a UUID without braces, in lower case.
        QVERIFY2(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s)
                     .match(first)
                     .hasMatch(),
                 qPrintable(first));
        attempt.start();
        attempt.next(1);
        attempt.start(); // the test window closed and opened again
        attempt.next(2);
        QCOMPARE(attempt.id(), first);

        view.answers = {consent};
        // whileAsking runs while the box waits for its answer, so the window is already gone when
        // the Yes arrives.
        if (windowGone)
            view.whileAsking = [&view] { view.shown = false; };
        changePupil ? attempt.changePupil() : attempt.retake();
        QCOMPARE(attempt.id() != first, newAttempt);
        const QString second = attempt.id();
        // Twelve answers reach the results from any question. If the attempt was kept at question
        // 3, ten are enough and the last two change nothing.
        for (int n = 1; n <= 12; ++n)
            attempt.next(1);
        QCOMPARE(attempt.id(), second); // the results are the attempt's own

        // Each attempt of a long lesson is new.
        QSet<QString> ids{attempt.id()};
        for (int retakes = 0; retakes < 20; ++retakes) {
            // Undoes what the row with the vanished window left behind; otherwise the Yes would
            // again change nothing and no new identifier would come.
            view.shown = true;
            view.whileAsking = nullptr;
            // Each retake asks once, so its Yes is laid in anew every time round.
            view.answers = {true};
            attempt.retake();
            ids << attempt.id();
        }
        // The identifier at hand and 20 from the retakes make 21 only if none repeats, since a set
        // drops duplicates.
        QCOMPARE(ids.size(), 21);
        TTestAttempt another(view);
        another.initialize();
        QVERIFY(!ids.contains(another.id()));
    }

    // Starting names the question on screen, greets the pupil, and only then runs the countdown, unless
    // the test was finished already.
    void start_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("countdown");
        QTest::newRow("a fresh attempt") << 0 << statusFor(1) << true;
        // Three answers put question 4 on screen, and start() goes on from there without returning
        // to question 1.
        QTest::newRow("going on at question 4") << 3 << statusFor(4) << true;
        QTest::newRow("a finished attempt")
            << 12 << u"Шановний Шевченко Тарас, ви відповіли на всі питання"_s << false;
    }
    void start()
    {
        QFETCH(int, answered);
        QFETCH(QString, status);
        QFETCH(bool, countdown);
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        for (int n = 0; n < answered; ++n)
            attempt.next(1);
        // The answers above have already set a status, so it is overwritten to show that start()
        // sets it itself.
        view.status = u"Текст"_s;
        attempt.start();
        QCOMPARE(view.status, status);
        QCOMPARE(view.informed.size(), 1);
        QVERIFY(view.informed[0].startsWith(u"Увага, Шевченко Тарас!\n"_s));
        // The view noted the status and the countdown at the moment of the greeting. Together the
        // two checks prove the order: the status is set by then, the countdown does not run yet.
        QCOMPARE(view.statusWhenInformed, QStringList{status});
        QCOMPARE(view.countdownWhenInformed, QList<bool>{false});
        QCOMPARE(view.countdownRunning, countdown);
        // One start for an unfinished attempt, none for a finished one, although both are greeted.
        QCOMPARE(view.countdownStarts, int(countdown));
    }

    // The Yes/No boxes leave the test window usable: the pupil may change pupil, close the window or
    // finish the test before answering. A Yes that comes after the window has gone changes nothing.
    void aYesAfterTheWindowHasGoneChangesNothing_data()
    {
        QTest::addColumn<bool>("changePupil");
        QTest::newRow("retake") << false;
        QTest::newRow("pupil change") << true;
    }
    void aYesAfterTheWindowHasGoneChangesNothing()
    {
        QFETCH(bool, changePupil);
        FakeAttemptView view;
        TTestAttempt attempt(view);
        attempt.initialize();
        attempt.next(1);
        attempt.next(2);
        // The flag is set directly, since startCountdown() could count as a start and spoil the
        // check for zero starts below.
        view.countdownRunning = true;
        view.progress = 2;
        view.answers = {true};
        view.whileAsking = [&view] { view.shown = false; };
        changePupil ? attempt.changePupil() : attempt.retake();
        // The question was asked once, so the unchanged state below is not due to a box that never
        // came up.
        QCOMPARE(view.asked.size(), 1);
        QCOMPARE(attempt.current(), 3);
        // Options 1 and 2 are right for the first two questions; a retake or a pupil change would
        // have cleared this score.
        QCOMPARE(attempt.score(), 2);
        QCOMPARE(view.progress, 2);
        QVERIFY(view.question.startsWith(u"3. "_s));
        QVERIFY(view.countdownRunning);
        // None of the three counts can be negative, so a sum of 0 means that no start, no reset
        // and no login took place.
        QCOMPARE(view.countdownStarts + view.countdownResets + view.loginShown, 0);
        QCOMPARE(view.informed, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAttempt)
#include "tst_testattempt.moc"
