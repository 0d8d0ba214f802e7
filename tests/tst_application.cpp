// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: its title and the errors handlers raise.

#include "windowsupport.h"

#include "guard.h"
#include "quizerror.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

// Checks how a window title is derived from a program path and what happens to exceptions thrown
// by slots, guarded handlers and start-up steps. Qt Test runs each _data method first, then the
// test of the same name once per row. The three error tests share one pattern: answeringBoxes runs
// an action that fails, a callback presses OK in the message box, and the returned "title|text"
// strings are compared with the expected ones. What has to be seen while the box is open is stored
// in locals by the callback and checked afterwards.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void titleFromPath_data();
    void titleFromPath();
    void escapedErrorIsShownAndProgramGoesOn_data();
    void escapedErrorIsShownAndProgramGoesOn();
    void errorStopsAtTheHandler_data();
    void errorStopsAtTheHandler();
    void startUpStepsTellWhetherTheyCompleted_data();
    void startUpStepsTellWhetherTheyCompleted();
};

void TestApplication::titleFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << u"/usr/bin/storyquiz"_s << u"storyquiz"_s;
    // The folder goes first, then all from the first dot, then the letters after the first are
    // lowered: "/opt/StoryQuiz.bin" gives "StoryQuiz", then "Storyquiz". A small first letter is
    // not raised, as the row above shows.
    QTest::newRow("first letter kept") << u"/opt/StoryQuiz.bin"_s << u"Storyquiz"_s;
    QTest::newRow("upper case") << u"QUIZ.EXE"_s << u"Quiz"_s;
    QTest::newRow("up to the first dot") << u"a.b.c"_s << u"a"_s;
    QTest::newRow("dots in the folder") << u"/home/me/v1.2/Quiz"_s << u"Quiz"_s;
    QTest::newRow("Cyrillic") << u"/opt/ВІКТОРИНА.exe"_s << u"Вікторина"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestApplication::titleFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::titleFromPath(path), title);
}

void TestApplication::escapedErrorIsShownAndProgramGoesOn_data()
{
    QTest::addColumn<bool>("fromButton");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("timer tick") << false << u"Stream write error"_s << u"Stream write error."_s;
    // Only the end of the message decides whether a full stop is added, so the dot inside "y.rtf"
    // does not count.
    QTest::newRow("button slot") << true << u"Не вдалося створити файл /x/y.rtf"_s
                                 << u"Не вдалося створити файл /x/y.rtf."_s;
    QTest::newRow("ends with full stop") << false << u"Файл зіпсовано."_s << u"Файл зіпсовано."_s;
}

void TestApplication::escapedErrorIsShownAndProgramGoesOn()
{
    QFETCH(bool, fromButton);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QPushButton button(u"Зберегти"_s);
    // Connected without handler(), so the exception leaves the slot itself, unlike in FailingForm
    // below.
    connect(&button, &QPushButton::clicked, [message] { throw TQuizError(message); });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QEventLoop loop;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool wentOn = false;
    const QStringList seen = answeringBoxes(
        [&] {
            // Both failures are queued, so they are thrown from inside loop.exec() while an event
            // is being delivered, not straight from this lambda.
            if (fromButton)
                QTimer::singleShot(0, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
            else
                QTimer::singleShot(0, [message] { throw TQuizError(message); });
            // Fires inside the box's run when there is a box; ends the wait when there is none.
            QTimer::singleShot(0, &loop, [&] {
                if (!visibleMessageBox())
                    loop.quit();
            });
            loop.exec();
        },
        [&](QMessageBox* box) {
            icon = box->icon();
            press(box, QMessageBox::Ok);
            // Queued after the press, so it can run only if events are still delivered after the
            // error; it also ends the outer loop.
            QTimer::singleShot(0, &loop, [&] {
                wentOn = true;
                loop.quit();
            });
        });

    // One exact entry, such as "tst_application|Stream write error.", so a second box would fail
    // the test too.
    QCOMPARE(seen, QStringList{TApplication::title() + u'|' + shown});
    QCOMPARE(TApplication::title(), u"tst_application"_s);
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(wentOn);
    QVERIFY(!visibleMessageBox());
}

namespace {

// A window whose button handler and timer tick fail, entered through the guard as the program's are.
class FailingForm : public TForm
{
public:
    FailingForm()
    {
        // The form is parent to both the button and the timer and deletes them with itself.
        button = new TBitBtn(this);
        button->setGeometry(10, 10, 120, 40);
        button->setText(u"Зберегти"_s);
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(button, &QAbstractButton::clicked, this, handler(this, &FailingForm::ButtonClick));
        connect(timer, &QTimer::timeout, this, handler(this, &FailingForm::TimerTick));
    }
    void ButtonClick() { throw TQuizError(u"Не вдалося створити файл /x/звіт.rtf"_s); }
    // Not a TQuizError, so the two handlers cover the program's own error type and a standard one.
    void TimerTick() { throw std::runtime_error("Stream write error"); }

    TBitBtn* button;
    QTimer* timer;
};

} // namespace

// No exception crosses a Qt frame: the handler's guard shows the error box, the window stays open and
// the button comes back up.
void TestApplication::errorStopsAtTheHandler_data()
{
    QTest::addColumn<bool>("fromButton");
    QTest::addColumn<QString>("shown");

    QTest::newRow("button handler") << true << u"Не вдалося створити файл /x/звіт.rtf."_s;
    QTest::newRow("timer tick") << false << u"Stream write error."_s;
}

void TestApplication::errorStopsAtTheHandler()
{
    QFETCH(bool, fromButton);
    QFETCH(QString, shown);

    FailingForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Both flags start false, so they also fail the test if no box ever appears.
    bool openUnderTheBox = false;
    bool buttonUpUnderTheBox = false;
    const QStringList seen = answeringBoxes(
        [&] {
            if (fromButton) {
                clickThroughTheWindowSystem(form.button);
            } else {
                form.timer->start(0);
                // A single-shot timer is already inactive while its handler runs, so the wait must
                // also see that the box is gone.
                QTRY_VERIFY(!form.timer->isActive() && !visibleMessageBox());
            }
        },
        [&](QMessageBox* box) {
            // Read before the press, while the handler's error is still on screen; the same two
            // facts are checked again once the box is closed.
            openUnderTheBox = form.isVisible();
            buttonUpUnderTheBox = !form.button->isDown();
            press(box, QMessageBox::Ok);
        });

    QCOMPARE(seen, QStringList{TApplication::title() + u'|' + shown});
    QVERIFY(openUnderTheBox);
    QVERIFY(buttonUpUnderTheBox);
    QVERIFY(form.isVisible());
    QVERIFY(!form.button->isDown());
}

// A step of start-up that fails, whatever it throws, shows the error box and tells it did not complete,
// so that the program ends; an error without a message shows an empty box.
void TestApplication::startUpStepsTellWhetherTheyCompleted_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("completes") << 0 << QStringList();
    QTest::newRow("the program's own error") << 1 << QStringList{u"Stream write error."_s};
    QTest::newRow("a standard exception") << 2 << QStringList{u"bad_alloc."_s};
    // A list with one empty text means one box was shown, unlike the empty list of the first row,
    // which means none.
    QTest::newRow("anything else") << 3 << QStringList{QString()};
}

void TestApplication::startUpStepsTellWhetherTheyCompleted()
{
    QFETCH(int, failure);
    QFETCH(QStringList, shown);
    // Starts true, so in the failing rows the false can only come from completed().
    bool completedSo = true;
    const QStringList seen = answeringBoxes(
        [&] {
            completedSo = completed([failure] {
                if (failure == 1)
                    throw TQuizError(u"Stream write error"_s);
                if (failure == 2)
                    throw std::runtime_error("bad_alloc");
                if (failure == 3)
                    throw 42;
            });
        },
        [](QMessageBox* box) { press(box, QMessageBox::Ok); });
    QCOMPARE(completedSo, failure == 0);
    QStringList texts;
    // Drops the title and keeps the rest: "tst_application|bad_alloc." becomes "bad_alloc.".
    for (const QString& box : seen)
        texts << box.section(u'|', 1);
    QCOMPARE(texts, shown);
}

WINDOW_TEST_MAIN(TestApplication)
#include "tst_application.moc"
