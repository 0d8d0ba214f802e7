#include "support.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>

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
