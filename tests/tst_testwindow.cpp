// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "gauge.h"
#include "statusbar.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

int checkedRadio()
{
    return test->Radio1->isChecked() ? 1 : test->Radio2->isChecked() ? 2 : test->Radio3->isChecked() ? 3 : 0;
}

} // namespace

class TestTestWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsQuestionOneAtStart()
    {
        Windows windows;
        QCOMPARE(test->StaticText1->text(), u"1. Пані Барлотті займалася:"_s);
        QCOMPARE(test->RadioButton1->text(), u"Tканням килимів"_s);
        QCOMPARE(checkedRadio(), 1);
        QCOMPARE(test->progress->progress(), 0);
        QCOMPARE(test->Label1->text(), u"05:00"_s);
        QCOMPARE(test->StatusBar1->panelText(1), u"Зараз:"_s);
        QCOMPARE(test->StatusBar1->panelText(2), u"12:34:56"_s);
        QVERIFY(!test->countdown.running());
        QVERIFY(test->Timer2->isActive()); // the clock runs from creation, the window hidden
    }

    // The option letters as designed: the first is a Latin A (U+0041), not the Cyrillic А (U+0410) it
    // looks like; the other two are Cyrillic.
    void optionLetters_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("letter");
        QTest::newRow("A), Latin") << 1 << u"\u0041)"_s;
        QTest::newRow("Б), Cyrillic") << 2 << u"\u0411)"_s;
        QTest::newRow("В), Cyrillic") << 3 << u"\u0412)"_s;
    }
    void optionLetters()
    {
        QFETCH(int, option);
        QFETCH(QString, letter);
        Windows windows;
        QCOMPARE(QList<QLabel*>({test->Label3, test->Label4, test->Label5})[option - 1]->text(), letter);
    }

    // The four timers of the windows tick at the designed pace, repeating: the countdown and the clock
    // every second, the failure text's two colours every half second each.
    void designTimings_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("runsFromCreation");
        QTest::newRow("countdown") << u"test.Timer1"_s << 1000 << false;
        QTest::newRow("clock") << u"test.Timer2"_s << 1000 << true;
        QTest::newRow("failure text black") << u"error_v.Timer1"_s << 500 << true;
        QTest::newRow("failure text red") << u"error_v.Timer2"_s << 500 << true;
    }
    void designTimings()
    {
        QFETCH(QString, timer);
        QFETCH(int, interval);
        QFETCH(bool, runsFromCreation);
        Windows windows;
        const QHash<QString, QTimer*> timers{{u"test.Timer1"_s, test->Timer1},
                                             {u"test.Timer2"_s, test->Timer2},
                                             {u"error_v.Timer1"_s, error_v->Timer1},
                                             {u"error_v.Timer2"_s, error_v->Timer2}};
        QTimer* t = timers.value(timer);
        QCOMPARE(t->interval(), interval);
        QVERIFY(!t->isSingleShot());
        QCOMPARE(t->isActive(), runsFromCreation);
        QCOMPARE(t->timerType(), Qt::PreciseTimer);
        if (!runsFromCreation) { // the countdown runs once the pupil starts
            startTest([&] { QCOMPARE(t->interval(), interval); });
            QVERIFY(t->isActive());
        }
    }

    void clickingAnOptionTextSelectsIt_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("А") << 1;
        QTest::newRow("Б") << 2;
        QTest::newRow("В") << 3;
    }
    void clickingAnOptionTextSelectsIt()
    {
        QFETCH(int, option);
        Windows windows;
        const QList<TStaticText*> texts{test->RadioButton1, test->RadioButton2, test->RadioButton3};
        startTest([&] {
            QTest::mouseClick(test->RadioButton2, Qt::LeftButton); // start from another option
            QTest::mouseClick(texts[option - 1], Qt::LeftButton);
            QCOMPARE(checkedRadio(), option);
        });
    }

    // The choice persists from question to question; the answer is counted only on "next".
    void wholeTestOnScreen_data()
    {
        QTest::addColumn<int>("persistingChoice");
        QTest::addColumn<int>("score");
        QTest::newRow("never touching the options") << 0 << 4;
        QTest::newRow("Б throughout") << 2 << 4;
        QTest::newRow("В throughout") << 3 << 4;
    }
    void wholeTestOnScreen()
    {
        QFETCH(int, persistingChoice);
        QFETCH(int, score);
        Windows windows;
        QStringList resultsSeen;
        startTest([&] {
            const QList<QRadioButton*> radios{test->Radio1, test->Radio2, test->Radio3};
            if (persistingChoice)
                QTest::mouseClick(radios[persistingChoice - 1], Qt::LeftButton);
            for (int n = 1; n <= 11; ++n) {
                test->Image3->click();
                QCOMPARE(test->progress->progress(), n);
                QVERIFY(test->StaticText1->text().startsWith(QString::number(n + 1) + u". "_s));
                QVERIFY(test->StatusBar1->panelText(0).endsWith(QString::number(n + 1) + u" з 12"_s));
            }
            // Question 12's third option keeps its line break.
            QVERIFY(test->RadioButton3->text().contains(u"тому, \nщо"_s));
            whenModal(succ, [&] {
                QVERIFY(!test->isVisible());
                QVERIFY(!test->GroupBox1->isVisible());
                QVERIFY(!test->countdown.running());
                resultsSeen << succ->Label5->text() << succ->Label6->text();
                succ->BitBtn3->click();
            });
            test->Image3->click();
            QVERIFY(test->isVisible());
            QCOMPARE(test->progress->progress(), 12);
            QCOMPARE(test->StatusBar1->panelText(0),
                     u"Шановний Шевченко Тарас, ви відповіли на всі питання"_s);
            test->Image3->click(); // after the results, "next" does nothing
            QVERIFY(!succ->isVisible());
        });
        QCOMPARE(resultsSeen, (QStringList{QString::number(score), QString::number(12 - score)}));
        QCOMPARE(test->attempt.score(), score);
    }

    void retakeAndPupilChange_data()
    {
        QTest::addColumn<bool>("changePupil");
        QTest::addColumn<bool>("yes");
        QTest::newRow("retake, Yes") << false << true;
        QTest::newRow("retake, No") << false << false;
        QTest::newRow("pupil change, Yes") << true << true;
        QTest::newRow("pupil change, No") << true << false;
    }
    void retakeAndPupilChange()
    {
        QFETCH(bool, changePupil);
        QFETCH(bool, yes);
        Windows windows;
        test->Timer1->setInterval(24h); // no tick of its own comes between the ones made here
        QStringList boxes;
        bool stillOnScreen = false;
        startTest([&] {
            test->Image3->click();
            test->Image3->click();
            test->Image3->click();
            test->countdown.tick();
            test->countdown.tick();
            test->Timer1Timer(); // the label now shows 04:58
            boxes = answeringBoxes([&] { (changePupil ? test->Image1 : test->Image2)->click(); },
                                   [&](QMessageBox* box) {
                                       if (box->windowTitle() == u" Учень, увага! "_s) {
                                           QVERIFY(test->isEnabled()); // the box disables no window
                                           press(box, yes ? QMessageBox::Yes : QMessageBox::No);
                                       } else {
                                           press(box, QMessageBox::Ok);
                                       }
                                   });
            stillOnScreen = test->isVisible();
        });
        const QString question = changePupil ? u"Бажаєте вийти, щоб змінити учня, який тестується?"_s
                                             : u"Будуть втрачені всі результати, бажаєте продовжити?"_s;
        QCOMPARE(boxes.value(0), u" Учень, увага! |"_s + question);
        if (!yes) {
            QCOMPARE(boxes.value(1), changePupil ? TApplication::title() + u"|Продовжуємо!"_s : QString());
            QVERIFY(stillOnScreen);
            QCOMPARE(test->attempt.current(), 4);
            QCOMPARE(test->progress->progress(), 3);
            QCOMPARE(test->Label1->text(), u"04:58"_s);
            QVERIFY(test->countdown.running());
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(test->attempt.current(), 1);
        QCOMPARE(test->attempt.score(), 0);
        QCOMPARE(test->progress->progress(), 1);
        QVERIFY(test->StaticText1->text().startsWith(u"1. "_s));
        QCOMPARE(test->StatusBar1->panelText(0),
                 u"Шановний Шевченко Тарас, ви відповідаєте на питання: 1 з 12"_s);
        QCOMPARE(test->countdown.secondsLeft(), 300);
        if (changePupil) {
            QVERIFY(!stillOnScreen);
            QVERIFY(logi->isVisible());
            QVERIFY(!test->countdown.running());
            QCOMPARE(test->Label1->text(), u"05:00"_s);
            QCOMPARE(logi->Edit1->text(), u"Шевченко"_s); // the names stay for the next pupil
            QVERIFY(logi->BitBtn2->isEnabled());
        } else {
            QVERIFY(stillOnScreen);
            QVERIFY(test->countdown.running());
            QCOMPARE(test->Label1->text(), u"04:58"_s); // rewritten by the next tick only
        }
    }

    // Answered No, a retake or a pupil change leaves everything as it was, the countdown included: the
    // time left, and its timer neither started, stopped nor restarted.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<bool>("changePupil");
        QTest::addColumn<bool>("finished"); // refused over the finished test, the countdown stopped
        QTest::newRow("retake during the test") << false << false;
        QTest::newRow("pupil change during the test") << true << false;
        QTest::newRow("retake after the results") << false << true;
        QTest::newRow("pupil change after the results") << true << true;
    }
    void refusalsChangeNothing()
    {
        QFETCH(bool, changePupil);
        QFETCH(bool, finished);
        Windows windows;
        // A precise timer with a long period: no tick of its own comes during the test, and a restart
        // shows as more time left than the time since.
        test->Timer1->setTimerType(Qt::PreciseTimer);
        test->Timer1->setInterval(24h);
        const auto state = [] {
            return QStringList{QString::number(test->countdown.secondsLeft()),
                               QString::number(test->countdown.running()),
                               QString::number(test->Timer1->interval()),
                               test->Label1->text(),
                               QString::number(test->attempt.current()),
                               QString::number(test->attempt.score()),
                               QString::number(test->progress->progress()),
                               test->StatusBar1->panelText(0),
                               test->StaticText1->text(),
                               QString::number(test->isVisible())};
        };
        QStringList before;
        QStringList after;
        int timeLeftBefore = 0;
        int timeLeftAfter = 0;
        QElapsedTimer meanwhile;
        startTest([&] {
            if (finished) {
                whenModal(succ, [] { succ->BitBtn3->click(); });
                for (int n = 1; n <= 12; ++n)
                    test->Image3->click();
            } else {
                test->Image3->click();
                test->Image3->click();
                QVERIFY(waitForTimeLeft(*test->Timer1, test->Timer1->interval() - 10));
            }
            TEngineSeam::setSecondsLeft(test->countdown, 124);
            test->Timer1Timer(); // the label shows 02:04, 123 seconds left
            before = state();
            timeLeftBefore = test->Timer1->remainingTime();
            meanwhile.start();
            answeringBoxes([&] { (changePupil ? test->Image1 : test->Image2)->click(); },
                           [](QMessageBox* box) {
                               press(box, box->windowTitle() == u" Учень, увага! "_s ? QMessageBox::No
                                                                                     : QMessageBox::Ok);
                           });
            after = state();
            timeLeftAfter = test->Timer1->remainingTime();
            timeLeftAfter += finished ? 0 : int(meanwhile.elapsed());
        });
        QCOMPARE(before.value(0), u"123"_s);
        QCOMPARE(before.value(1), finished ? u"0"_s : u"1"_s);
        QCOMPARE(after, before);
        // Left after the refusal plus the time it took: no more than was left before, give or take the
        // rounding of two clocks to milliseconds.
        QVERIFY2(
            timeLeftAfter <= timeLeftBefore + 3,
            qPrintable(
                u"%1 ms left before, %2 after plus the time since"_s.arg(timeLeftBefore).arg(timeLeftAfter)));
    }

    // The Yes/No boxes leave the test window usable, so the window can go while one is open: the pupil
    // changes pupil or closes the window. A Yes given after that changes nothing: no countdown starts
    // under the login window, no attempt is reset. (Under the results window the box is blocked, and
    // by the time it takes input again the test window is back.)
    void aYesAfterTheWindowHasGoneChangesNothing_data()
    {
        QTest::addColumn<bool>("askedToChangePupil"); // else asked to retake
        QTest::addColumn<bool>("goneByPupilChange");  // else by the close box
        QTest::newRow("retake, then a pupil change") << false << true;
        QTest::newRow("retake, then the close box") << false << false;
        QTest::newRow("pupil change, then the close box") << true << false;
    }
    void aYesAfterTheWindowHasGoneChangesNothing()
    {
        QFETCH(bool, askedToChangePupil);
        QFETCH(bool, goneByPupilChange);
        Windows windows;
        // What a late Yes could change; nothing else changes it after that Yes here.
        const auto state = [] {
            return QStringList{QString::number(test->attempt.current()), QString::number(test->attempt.score()),
                               QString::number(test->attempt.finished()),
                               QString::number(test->countdown.running()),
                               QString::number(test->countdown.secondsLeft()),
                               QString::number(test->progress->progress())};
        };
        test->Timer1->setInterval(24h); // no tick of its own comes during the test
        QStringList atTheYes;
        int boxesSeen = 0;
        startTest([&] {
            test->Image3->click(); // question 1 answered right
            test->Image3->click();
            answeringBoxes([&] { (askedToChangePupil ? test->Image1 : test->Image2)->click(); },
                           [&](QMessageBox* box) {
                               if (++boxesSeen > 1) { // the pupil change that takes the window away
                                   press(box, QMessageBox::Yes);
                                   return;
                               }
                               if (goneByPupilChange)
                                   test->Image1->click();
                               else
                                   test->close();
                               atTheYes = state();
                               press(box, QMessageBox::Yes); // taken once this callback has returned
                           });
        });
        QVERIFY(!atTheYes.isEmpty());
        QCOMPARE(state(), atTheYes);
        QVERIFY(!test->isVisible());
    }

    // A pupil without a mouse: Tab to the options, Space, Tab on to "next question", Enter, and Enter
    // held down.
    void keyboardRoad()
    {
        Windows windows;
        startTest([] {
            QVERIFY(QTest::qWaitForWindowActive(test));
            const auto tabTo = [](auto accepts) {
                for (int i = 0; i < 10 && !accepts(QApplication::focusWidget()); ++i)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : test,
                                    Qt::Key_Tab);
                return accepts(QApplication::focusWidget());
            };
            QVERIFY(tabTo([](QWidget* w) { return qobject_cast<QRadioButton*>(w) != nullptr; }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // on to option Б
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(test->Radio2->isChecked());
            QVERIFY(tabTo([](QWidget* w) { return w == test->Image3; }));
            QCOMPARE(test->Image3->accessibleName(), u"Наступне питання"_s);
            QTest::keyClick(test->Image3, Qt::Key_Return);
            QTRY_COMPARE(test->attempt.current(), 2);
            QCOMPARE(test->attempt.score(), 0);                       // Б is wrong for question 1
            QCOMPARE(test->Radio1->accessibleName(), u"Яловичину"_s); // options are announced by their text

            // Held down, Enter answers one question: its repeats, each coming once the press before
            // has been let go of, as at the keyboard's pace, press nothing more.
            QTest::keyPress(test->Image3, Qt::Key_Return);
            QTRY_COMPARE(test->attempt.current(), 3);
            for (int repeat = 0; repeat < 5; ++repeat) {
                QTRY_VERIFY_WITH_TIMEOUT(!test->Image3->isDown(), 30'000);
                QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(test->Image3, &again);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!test->Image3->isDown(), 30'000);
            QTest::keyRelease(test->Image3, Qt::Key_Return);
            QCOMPARE(test->attempt.current(), 3);
        });
    }

    // A double-click on a picture runs its command once, as a click does.
    void aDoubleClickOnAPictureIsOneCommand_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("doubleClick");
        const char* names[] = {"change pupil", "retake", "next question"};
        for (int picture = 1; picture <= 3; ++picture) {
            QTest::addRow("%s, click", names[picture - 1]) << picture << false;
            QTest::addRow("%s, double-click", names[picture - 1]) << picture << true;
        }
    }
    void aDoubleClickOnAPictureIsOneCommand()
    {
        QFETCH(int, picture);
        QFETCH(bool, doubleClick);
        Windows windows;
        int commands = -1;
        startTest([&] {
            QVERIFY(QTest::qWaitForWindowExposed(test));
            TImage* image = QList<TImage*>{test->Image1, test->Image2, test->Image3}[picture - 1];
            const int before = test->attempt.current();
            const QStringList boxes = answeringBoxes(
                [&] {
                    doubleClick ? doubleClickThroughTheWindowSystem(image)
                                : clickThroughTheWindowSystem(image);
                },
                [](QMessageBox* box) {
                    press(box, box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
                });
            commands = picture == 3 ? test->attempt.current() - before
                                    : int(boxes.filter(u" Учень, увага! |"_s).size());
        });
        QCOMPARE(commands, 1);
    }

    // After the last answer the keyboard focus stays with the window: back from the results, Enter
    // presses no picture; the pictures are still reachable with Tab.
    void focusAfterTheLastAnswer()
    {
        Windows windows;
        startTest([] {
            QVERIFY(QTest::qWaitForWindowActive(test));
            test->Radio1->setFocus();
            whenModal(succ, [] { succ->BitBtn3->click(); });
            for (int n = 1; n <= test->attempt.questionCount(); ++n)
                test->Image3->click();
            QVERIFY(QTest::qWaitForWindowActive(test));
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(!qobject_cast<TImage*>(focus));
            QTest::keyClick(focus ? focus : test, Qt::Key_Return);
            for (TImage* image : {test->Image1, test->Image2, test->Image3})
                QVERIFY(!image->isDown());
            QVERIFY(!visibleMessageBox());
            QTest::keyClick(focus ? focus : test, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), test->Image1);
        });
    }

    // The label is read as the time it shows in words; the full minutes and the half minute are
    // announced, without the focus moving.
    void countdownTicksOnTheLabel()
    {
        Windows windows;
        QCOMPARE(test->Label1->accessibleName(), u"5 хвилин"_s);
        NotificationLog log;
        startTest([&] {
            QVERIFY(QTest::qWaitForWindowActive(test));
            test->Image3->setFocus();
            const qsizetype before = log.said().size();
            test->Timer1Timer();
            QCOMPARE(test->Label1->text(), u"05:00"_s);
            QCOMPARE(test->Label1->accessibleName(), u"5 хвилин"_s);
            TEngineSeam::setSecondsLeft(test->countdown, 65);
            test->Timer1Timer();
            QCOMPARE(test->Label1->text(), u"01:05"_s);
            QCOMPARE(test->Label1->accessibleName(), u"1 хвилина 5 секунд"_s);
            QCOMPARE(test->countdown.secondsLeft(), 64);
            QCOMPARE(log.said().size(), before);
            for (int seconds : {240, 60, 30}) {
                TEngineSeam::setSecondsLeft(test->countdown, seconds);
                test->Timer1Timer();
            }
            QCOMPARE(log.said().mid(before),
                     (QStringList{u"Залишилось 4 хвилини"_s, u"Залишилась 1 хвилина"_s,
                                  u"Залишилось 30 секунд"_s}));
            QCOMPARE(QApplication::focusWidget(), test->Image3);
        });
    }

    // What a pupil who listens is told of each question, and the names of the options: read as
    // Ukrainian, while the screen keeps the design's Latin look-alikes.
    void aListeningPupilHearsEachQuestion()
    {
        Windows windows;
        NotificationLog log;
        startTest([&] {
            QVERIFY(QTest::qWaitForWindowActive(test));
            QTRY_VERIFY(!log.said().isEmpty());
            QCOMPARE(
                log.said().last(),
                u"Питання 1 з 12. Пані Барлотті займалася: А) Тканням килимів; Б) Вишиванням бісером; В) Торгівлею меблями."_s);
            QCOMPARE(test->RadioButton1->text(), u"Tканням килимів"_s);
            QCOMPARE(test->RadioButton1->accessibleName(), u"Тканням килимів"_s);
            QCOMPARE(test->RadioButton2->text(), u"Bишиванням бісером"_s);
            QCOMPARE(test->Radio2->accessibleName(), u"Вишиванням бісером"_s);
            QCOMPARE(test->Radio3->accessibleName(), u"Торгівлею меблями"_s);
            QCOMPARE(test->Label3->text(), u"A)"_s);
            QCOMPARE(test->Label3->accessibleName(), u"А)"_s);
            QCOMPARE(test->Radio1->accessibleDescription(), u"1. Пані Барлотті займалася:"_s);

            test->Image3->setFocus();
            const qsizetype before = log.said().size();
            QTest::keyClick(test->Image3, Qt::Key_Space);
            QTRY_COMPARE(log.said().size(), before + 1);
            QCOMPARE(
                log.said().last(),
                u"Питання 2 з 12. Бляшанка, яку принесли пані Барлотті, містила в собі: А) Яловичину; Б) Карлика; В) Срібні ложки."_s);
            QCOMPARE(QApplication::focusWidget(), test->Image3);
        });
    }

    void clockShowsDateAndTime()
    {
        Windows windows;
        test->Timer2Timer();
        const QString text = test->StatusBar1->panelText(2);
        QVERIFY2(text.contains(u" - "_s), qPrintable(text));
        QVERIFY(text != u"12:34:56"_s);
    }
};

WINDOW_TEST_MAIN(TestTestWindow)
#include "tst_testwindow.moc"
