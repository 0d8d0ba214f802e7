// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QSpontaneKeyEvent>

using namespace Qt::StringLiterals;

namespace {

QColor labelColor()
{
    return error_v->Label1->palette().color(QPalette::WindowText);
}

enum class WayOut { ExitButton, CloseBox };

// Lets the countdown run out now; checks the failure window on screen, then leaves it.
void expireAndLeave(WayOut way, bool& shown, QWidget* windowBeneath)
{
    TEngineSeam::setSecondsLeft(test->countdown, 0);
    whenModal(error_v, [&shown, way, windowBeneath] {
        shown = error_v->isVisible() && blockedByModal(windowBeneath) && !blockedByModal(error_v) &&
                windowBeneath->isEnabled() && error_v->pos() == QPoint(261, 145);
        way == WayOut::ExitButton ? error_v->BitBtn1->click() : (void)error_v->close();
    });
    test->Timer1Timer();
    QCOMPARE(test->Label1->text(), u"00:00"_s);
}

enum class OpenBox { Greeting, ContinueMessage, RetakeQuestion, ChangePupilQuestion };

// The window manager's close request arrives as a spontaneous close event.
void closeFromWindowManager(QWidget* window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(window, &event);
}

} // namespace

class TestFailure : public QObject
{
    Q_OBJECT

private slots:
    void expiryInTheTestWindow_data()
    {
        QTest::addColumn<WayOut>("way");
        QTest::newRow("exit button") << WayOut::ExitButton;
        QTest::newRow("close box") << WayOut::CloseBox;
    }
    void expiryInTheTestWindow()
    {
        QFETCH(WayOut, way);
        Windows windows;
        bool shown = false;
        startTest([&] { expireAndLeave(way, shown, test); });
        QVERIFY(shown);
        QVERIFY(!error_v->isVisible());
        QVERIFY(!test->isVisible());
        QVERIFY(!logi->isVisible());
        QVERIFY(programEnded());
    }

    // The test window was closed with the countdown still running; time runs out over the login window.
    void expiryOverTheLoginWindow()
    {
        Windows windows;
        startTest([] {});
        QVERIFY(logi->isVisible());
        QVERIFY(test->countdown.running());
        bool shown = false;
        expireAndLeave(WayOut::CloseBox, shown, logi);
        QVERIFY(shown);
        QVERIFY(!logi->isVisible());
        QVERIFY(programEnded());
    }

    void expiryAfterARetake()
    {
        Windows windows;
        bool shown = false;
        startTest([&] {
            test->Image3->click();
            answeringBoxes([] { test->Image2->click(); },
                           [](QMessageBox* box) { press(box, QMessageBox::Yes); });
            QCOMPARE(test->attempt.current(), 1);
            QVERIFY(test->countdown.running());
            expireAndLeave(WayOut::ExitButton, shown, test);
        });
        QVERIFY(shown);
        QVERIFY(programEnded());
    }

    // Time runs out while a box is open: the failure window opens over it and takes input all the same,
    // and either way out of it ends the program.
    void timeRunsOutUnderABox_data()
    {
        QTest::addColumn<OpenBox>("box");
        QTest::addColumn<WayOut>("way");
        const std::pair<const char*, OpenBox> boxes[] = {
            {"greeting", OpenBox::Greeting},
            {"Продовжуємо!", OpenBox::ContinueMessage},
            {"retake question", OpenBox::RetakeQuestion},
            {"pupil change question", OpenBox::ChangePupilQuestion},
        };
        for (const auto& [name, box] : boxes) {
            QTest::addRow("%s, exit button", name) << box << WayOut::ExitButton;
            QTest::addRow("%s, close box", name) << box << WayOut::CloseBox;
        }
    }
    void timeRunsOutUnderABox()
    {
        QFETCH(OpenBox, box);
        QFETCH(WayOut, way);
        Windows windows;
        bool failureTakesInput = false;
        bool wayOutEndedTheProgram = false;
        whenModal(error_v, [&] {
            failureTakesInput = !blockedByModal(error_v);
            if (way == WayOut::ExitButton)
                clickThroughTheWindowSystem(error_v->BitBtn1);
            else
                closeFromWindowManager(error_v);
            wayOutEndedTheProgram = programEnded();
            if (!wayOutEndedTheProgram)
                QCoreApplication::exit(0); // unwind the runs, so that the test can fail
        });
        const auto expire = [] {
            TEngineSeam::setSecondsLeft(test->countdown, 0);
            test->Timer1Timer();
        };
        // Answers the boxes on the way with No or OK, until the one to leave open comes.
        const auto expireUnder = [expire](const QString& text) {
            return [expire, text](QMessageBox* open) {
                if (open->text().startsWith(text))
                    expire();
                else
                    press(open, open->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
            };
        };
        switch (box) {
        case OpenBox::Greeting:
            startTest([] {}); // closed by its close box, the countdown going on
            answeringBoxes([] { logi->BitBtn2->click(); }, expireUnder(u"Увага, "_s));
            break;
        case OpenBox::ContinueMessage:
            startTest([&] { answeringBoxes([] { test->Image1->click(); }, expireUnder(u"Продовжуємо!"_s)); });
            break;
        case OpenBox::RetakeQuestion:
            startTest([&] { answeringBoxes([] { test->Image2->click(); }, expireUnder(u"Будуть"_s)); });
            break;
        case OpenBox::ChangePupilQuestion:
            startTest([&] { answeringBoxes([] { test->Image1->click(); }, expireUnder(u"Бажаєте"_s)); });
            break;
        }
        QVERIFY(failureTakesInput);
        QVERIFY(wayOutEndedTheProgram);
    }

    // A screen reader reads an alert's text when it opens, so the failure is heard, not only seen.
    void theFailureWindowIsAnAlert()
    {
        Windows windows;
        QCOMPARE(QAccessible::queryAccessibleInterface(error_v)->role(), QAccessible::AlertMessage);
        QCOMPARE(QAccessible::queryAccessibleInterface(error_v->Label1)->text(QAccessible::Name),
                 u"Тестування провалено!"_s);
        for (QWidget* window : QList<QWidget*>{logi, test, succ})
            QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
    }

    void theLabelBlinks()
    {
        Windows windows;
        QVERIFY(error_v->Timer1->isActive());
        QVERIFY(error_v->Timer2->isActive());
        QCOMPARE(error_v->Timer1->interval(), 500);

        // A running timer is not restarted; the wait goes past the 5 % a coarse timer may shift by.
        QVERIFY(waitForTimeLeft(*error_v->Timer2, 450));
        const int timer2Left = error_v->Timer2->remainingTime();
        error_v->Timer1Timer();
        QCOMPARE(labelColor(), QColor(Qt::black));
        QVERIFY(!error_v->Timer1->isActive());
        QVERIFY(error_v->Timer2->remainingTime() <= timer2Left);
        error_v->Timer2Timer();
        QCOMPARE(labelColor(), QColor(Qt::red));
        QVERIFY(error_v->Timer1->isActive());
        QVERIFY(!error_v->Timer2->isActive());

        // And on its own timers, hidden or not.
        QTRY_COMPARE_WITH_TIMEOUT(labelColor(), QColor(Qt::black), 60'000);
        QTRY_COMPARE_WITH_TIMEOUT(labelColor(), QColor(Qt::red), 60'000);
    }
};

WINDOW_TEST_MAIN(TestFailure)
#include "tst_failure.moc"
