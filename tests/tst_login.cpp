// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "gauge.h"
#include "statusbar.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void startButtonFollowsBothFields_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both empty") << QString() << QString() << false;
        QTest::newRow("surname only") << u"Шевченко"_s << QString() << false;
        QTest::newRow("given name only") << QString() << u"Тарас"_s << false;
        QTest::newRow("both") << u"Шевченко"_s << u"Тарас"_s << true;
        QTest::newRow("spaces count as filled") << u" "_s << u"  "_s << true;
    }
    void startButtonFollowsBothFields()
    {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(bool, enabled);
        Windows windows;
        QVERIFY(!logi->BitBtn2->isEnabled());
        typeInto(logi->Edit1, surname);
        typeInto(logi->Edit2, givenName);
        QCOMPARE(logi->Edit1->text(), surname);
        QCOMPARE(logi->BitBtn2->isEnabled(), enabled);

        logi->BitBtn1->click(); // "enter again" clears both and disables the start
        QVERIFY(logi->Edit1->text().isEmpty());
        QVERIFY(logi->Edit2->text().isEmpty());
        QVERIFY(!logi->BitBtn2->isEnabled());
    }

    void clearingEitherFieldDisablesTheStart()
    {
        Windows windows;
        typeInto(logi->Edit1, u"Шевченко"_s);
        typeInto(logi->Edit2, u"Тарас"_s);
        QVERIFY(logi->BitBtn2->isEnabled());
        logi->Edit2->backspace();
        QVERIFY(logi->BitBtn2->isEnabled());
        logi->Edit2->clear();
        QVERIFY(!logi->BitBtn2->isEnabled());
    }

    // The greeting comes first, the countdown only once it is dismissed, then the test window runs
    // modally with the login window hidden. Names are used exactly as typed.
    void startRoad()
    {
        Windows windows;
        logi->show();
        logi->Edit1->setText(u" Шевченко "_s);
        logi->Edit2->setText(u"Тарас"_s);

        bool countdownRanDuringGreeting = true;
        bool loginHiddenDuringGreeting = false;
        QString captionDuringGreeting, statusDuringGreeting;
        bool modalChecked = false;
        whenModal(test, [&] {
            QVERIFY(test->countdown.running());
            QCOMPARE(test->countdown.secondsLeft(), 300);
            QVERIFY(!logi->isVisible());
            modalChecked = true;
            test->close();
        });
        const QStringList boxes = answeringBoxes([&] { logi->BitBtn2->click(); },
                                                 [&](QMessageBox* box) {
                                                     countdownRanDuringGreeting = test->countdown.running();
                                                     loginHiddenDuringGreeting = !logi->isVisible();
                                                     captionDuringGreeting = test->windowTitle();
                                                     statusDuringGreeting = test->StatusBar1->panelText(0);
                                                     QCOMPARE(box->icon(), QMessageBox::NoIcon);
                                                     box->button(QMessageBox::Ok)->click();
                                                 });
        QVERIFY(modalChecked);
        QCOMPARE(boxes,
                 QStringList{TApplication::title() + u"|Увага,  Шевченко  Тарас!\nТобі надається для "
                                                     u"тестування рівно 5 хвилин.\nЯкщо в цей ти не встигнеш "
                                                     u"відповісти на всі питання,\nто тест вважається "
                                                     u"проваленим\nЧас пішов! Успіхів!"_s});
        QVERIFY(!countdownRanDuringGreeting);
        QVERIFY(loginHiddenDuringGreeting);
        QCOMPARE(captionDuringGreeting, u"Тестується учень  Шевченко  Тарас"_s);
        QCOMPARE(statusDuringGreeting, u"Шановний  Шевченко  Тарас, ви відповідаєте на питання: 1 з 12"_s);

        // Closing the test window brings the login window back; the countdown goes on.
        QVERIFY(logi->isVisible());
        QVERIFY(!test->isVisible());
        QVERIFY(test->countdown.running());
    }

    // A test window closed mid-test keeps its attempt: starting again goes on at the same question,
    // with a fresh countdown and a status line that names that question.
    void startingAgainContinuesTheAttempt()
    {
        Windows windows;
        fillInTheTestPupil();
        // A minute gone: the countdown's own second may pass too while a slow machine shows the window,
        // so a fresh countdown is told by being well above what was left.
        whenModal(test, [] {
            test->Image3->click(); // question 1 answered with А: right
            test->Image3->click(); // question 2 answered with А: wrong
            for (int second = 0; second < 60; ++second)
                test->countdown.tick();
            test->close();
        });
        startFromLogin();
        QCOMPARE_LE(test->countdown.secondsLeft(), 240);

        QString status;
        whenModal(test, [&] {
            status = test->StatusBar1->panelText(0);
            test->close();
        });
        startFromLogin();
        QCOMPARE(test->attempt.current(), 3);
        QCOMPARE(test->attempt.score(), 1);
        QCOMPARE_GT(test->countdown.secondsLeft(), 240);
        QCOMPARE(status, u"Шановний Шевченко Тарас, ви відповідаєте на питання: 3 з 12"_s);
    }

    // Over a finished test (results left, test window closed) starting again starts no countdown: the
    // label stays as it was and the status line says every question was answered.
    void startingAgainOverAFinishedTest()
    {
        Windows windows;
        fillInTheTestPupil();
        whenModal(test, [] {
            whenModal(succ, [] { succ->BitBtn3->click(); });
            for (int n = 1; n <= test->attempt.questionCount(); ++n)
                test->Image3->click();
            test->close();
        });
        startFromLogin();
        QVERIFY(test->attempt.finished());
        const QString label = test->Label1->text();

        bool running = true;
        QString status;
        whenModal(test, [&] {
            running = test->countdown.running();
            status = test->StatusBar1->panelText(0);
            test->close();
        });
        startFromLogin();
        QVERIFY(!running);
        QCOMPARE(test->Label1->text(), label);
        QCOMPARE(status, u"Шановний Шевченко Тарас, ви відповіли на всі питання"_s);
    }
};

WINDOW_TEST_MAIN(TestLogin)
#include "tst_login.moc"
