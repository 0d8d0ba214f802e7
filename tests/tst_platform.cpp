/*
 * Exercises form closing and modal runs, message boxes, JPEG decoding and clickable widgets with
 * Qt Test, mostly through live event loops. Since a modal run or message box blocks its caller, a
 * test first queues the steps that will act on the window, then makes the blocking call, and the
 * steps fire inside the nested loop. The steps store what they see in locals of the test, which
 * are checked once the call has returned. The application's main form is state shared between
 * tests, so it is cleared around each of them.
 */
#include "windows.h"

#include "application.h"
#include "controls.h"
#include "dialogs.h"
#include "form.h"
#include "jpeg.h"
#include "quizerror.h"

#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// A window that counts the runs of its close handler; `onClose` runs from inside the handler.
class CountingForm : public TForm
{
public:
    int closes = 0;
    // Holds the value from the latest handler run; true means the handler ran before the window
    // was hidden.
    bool visibleInHandler = false;
    std::function<void()> onClose;

protected:
    void FormClose() override
    {
        // Counted before onClose runs, so a handler run started from inside onClose would show as
        // a second count.
        ++closes;
        visibleInHandler = isVisible();
        if (onClose)
            onClose();
    }
};

// Runs `step` once control is back in an event loop; dropped if `context` is gone by then.
void later(QObject* context, std::function<void()> step)
{
    // Queue the step before the blocking call. showModal returns only when its run is over, so a
    // step queued after it could never close the window.
    QTimer::singleShot(0, context, std::move(step));
}

// After QCoreApplication::exit every new event loop returns at once, until the application loop runs
// again.
void resetAfterProgramEnd()
{
    // The exit has to be queued because it must arrive while the loop below is running. The timer
    // fires in the first turns of exec and ends it, which leaves the application ready for new
    // event loops.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// A file that cannot be opened and an empty file both give an empty array, so decodesJpegPictures
// checks for that before decoding.
QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QTest::keyClick delivers to the widget it is given and does not look for the focus itself. Keys
// meant for a window therefore go to its focused child, or to the window when no child has the
// focus.
QWidget* keyTarget(QWidget* window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills a table for
// the test of the same name, which then runs once per row, with init and cleanup around each row.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void errorText_data();
    void errorText();
    void titleFromPath_data();
    void titleFromPath();

    void modalRunEndsOnCloseNotOnHide();
    void modalRunDisablesOtherVisibleWindows();
    void modalRunsNest();
    void closeHandlerRunsOncePerClose();
    void disabledWindowIgnoresWindowManagerClose_data();
    void disabledWindowIgnoresWindowManagerClose();
    void closingMainWindowEndsAllRuns();

    void escapedErrorIsShownAndProgramGoesOn_data();
    void escapedErrorIsShownAndProgramGoesOn();
    void yesNoBoxAnswersOnlyByButtons_data();
    void yesNoBoxAnswersOnlyByButtons();
    void informationBoxClosesOnEnterAndEsc_data();
    void informationBoxClosesOnEnterAndEsc();

    void decodesJpegPictures_data();
    void decodesJpegPictures();
    void brokenJpegGivesNullImage_data();
    void brokenJpegGivesNullImage();

    void keyClicksFocusedButton_data();
    void keyClicksFocusedButton();
    void mouseClicksImageAndLeavesFocus();
};

void TestPlatform::init()
{
    // No form from an earlier test may still count as the main one: closingMainWindowEndsAllRuns
    // expects the first form it builds and shows to have that role.
    TApplication::instance()->setMainForm(nullptr);
}

void TestPlatform::cleanup()
{
    // Also runs after a failed test, whose function returns early at the failing check.
    TApplication::instance()->setMainForm(nullptr);
}

// The rows pin the rule around the code of '.', 0x2E. A last character above it gets a full stop,
// so "x/" becomes "x/." because '/' is 0x2F. A last character at or below it, such as '-' (0x2D),
// '!' or a space, leaves the text as it is, and empty text stays empty.
void TestPlatform::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << u"Stream write error"_s << u"Stream write error."_s;
    QTest::newRow("file name") << u"Cannot create file /x/y.rtf"_s << u"Cannot create file /x/y.rtf."_s;
    QTest::newRow("Cyrillic letter") << u"Помилка запису"_s << u"Помилка запису."_s;
    QTest::newRow("digit") << u"Code 5"_s << u"Code 5."_s;
    QTest::newRow("slash sorts after dot") << u"x/"_s << u"x/."_s;
    QTest::newRow("full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation sorts before dot") << u"Wait!"_s << u"Wait!"_s;
    QTest::newRow("hyphen sorts before dot") << u"a-"_s << u"a-"_s;
    QTest::newRow("space") << u"a "_s << u"a "_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestPlatform::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Dialogs::errorText(message), shown);
}

// The folder goes first, then everything from the first dot, then all letters but the first become
// lower case: "QUIZ.EXE" gives "QUIZ" and then "Quiz". The order matters for "/home/me/v1.2/Quiz",
// where cutting at the dot first would lose the name.
void TestPlatform::titleFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << u"/usr/bin/storyquiz"_s << u"storyquiz"_s;
    QTest::newRow("first letter kept") << u"/opt/StoryQuiz.bin"_s << u"Storyquiz"_s;
    QTest::newRow("upper case") << u"QUIZ.EXE"_s << u"Quiz"_s;
    QTest::newRow("up to the first dot") << u"a.b.c"_s << u"a"_s;
    QTest::newRow("dots in the folder") << u"/home/me/v1.2/Quiz"_s << u"Quiz"_s;
    QTest::newRow("Cyrillic") << u"/opt/ВІКТОРИНА.exe"_s << u"Вікторина"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestPlatform::titleFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::titleFromPath(path), title);
}

// Hides, shows and closes the dialog in three separate turns of its loop. The steps are nested so
// that each change can take effect, and could wrongly end the run, before the next step looks.
void TestPlatform::modalRunEndsOnCloseNotOnHide()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm dialog;
    bool returned = false;
    bool runningWhileHidden = false;
    bool runningAfterShownAgain = false;

    later(&dialog, [&] {
        dialog.hide();
        later(&dialog, [&] {
            // inModalRun is the window's own account; `returned` stays false only while showModal
            // is really still blocking. Both have to agree.
            runningWhileHidden = dialog.inModalRun() && !returned;
            dialog.show();
            later(&dialog, [&] {
                runningAfterShownAgain = dialog.inModalRun() && !returned && dialog.isVisible();
                dialog.close();
            });
        });
    });
    dialog.showModal();
    returned = true;

    QVERIFY(runningWhileHidden);
    QVERIFY(runningAfterShownAgain);
    QCOMPARE(dialog.closes, 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.inModalRun());
    QVERIFY(mainWindow.isVisible());
}

void TestPlatform::modalRunDisablesOtherVisibleWindows()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm other;
    other.show();
    // Stays hidden throughout, and must come out of the run enabled like the windows that were
    // shown.
    CountingForm hidden;
    CountingForm dialog;
    // The starting values are the opposite of the expected ones, so the test fails if the step
    // never runs.
    bool mainEnabled = true;
    bool otherEnabled = true;
    bool dialogEnabled = false;

    later(&dialog, [&] {
        // Sampled during the run, because the windows are enabled again by the time showModal
        // returns.
        mainEnabled = mainWindow.isEnabled();
        otherEnabled = other.isEnabled();
        dialogEnabled = dialog.isEnabled();
        dialog.close();
    });
    dialog.showModal();

    QVERIFY(!mainEnabled);
    QVERIFY(!otherEnabled);
    QVERIFY(dialogEnabled);
    QVERIFY(mainWindow.isEnabled());
    QVERIFY(other.isEnabled());
    QVERIFY(hidden.isEnabled());
    QVERIFY(dialog.isEnabled());
}

// The log records the order of events as well as the window states, so one comparison covers both.
void TestPlatform::modalRunsNest()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm outer;
    CountingForm inner;
    QStringList log;
    const auto state = [](const QWidget& w) { return w.isEnabled() ? u"enabled"_s : u"disabled"_s; };

    later(&outer, [&] {
        log << u"outer running"_s;
        later(&inner, [&] {
            log << u"inner running, outer "_s + state(outer) + u", main "_s + state(mainWindow);
            inner.close();
        });
        inner.showModal();
        // The end of the inner run may give back only what that run disabled. The outer window is
        // usable again, while the main window belongs to the outer run and stays disabled until
        // that ends.
        log << u"inner returned, outer "_s + state(outer) + u", main "_s + state(mainWindow);
        later(&outer, [&] {
            // Reached only if the outer loop still delivers events after the inner one has ended.
            log << (outer.inModalRun() ? u"outer still running"_s : u"outer run gone"_s);
            outer.close();
        });
    });
    outer.showModal();
    log << u"outer returned, main "_s + state(mainWindow);

    const QStringList expected{
        u"outer running"_s,
        u"inner running, outer disabled, main disabled"_s,
        u"inner returned, outer enabled, main disabled"_s,
        u"outer still running"_s,
        u"outer returned, main enabled"_s,
    };
    QCOMPARE(log, expected);
    QCOMPARE(inner.closes, 1);
    QCOMPARE(outer.closes, 1);
}

void TestPlatform::closeHandlerRunsOncePerClose()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm dialog;
    bool eventFromHandlerAccepted = true;
    // Tries to re-enter the handler in two ways, by close() and by a close event sent directly.
    // Neither may run it again, so `closes` has to stay at 1.
    dialog.onClose = [&] {
        dialog.close();
        // A new close event starts out accepted, so a false value afterwards means that the form
        // refused it.
        QCloseEvent again;
        QCoreApplication::sendEvent(&dialog, &again);
        eventFromHandlerAccepted = again.isAccepted();
    };

    later(&dialog, [&] { dialog.close(); });
    dialog.showModal();

    QCOMPARE(dialog.closes, 1);
    QVERIFY(dialog.visibleInHandler);
    QVERIFY(!eventFromHandlerAccepted);
    QVERIFY(!dialog.isVisible());

    // Each later close runs the handler again.
    dialog.onClose = nullptr;
    dialog.show();
    // close() gives true when the event was accepted, so the block on re-entry must have been
    // lifted after the first close.
    QVERIFY(dialog.close());
    QCOMPARE(dialog.closes, 2);
    QVERIFY(!dialog.isVisible());
}

// A request is refused only when the window is disabled and the request comes from the window
// manager. The program itself can still close a disabled window.
void TestPlatform::disabledWindowIgnoresWindowManagerClose_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("fromWindowManager");
    QTest::addColumn<bool>("closes");

    QTest::newRow("enabled, window manager") << true << true << true;
    QTest::newRow("disabled, window manager") << false << true << false;
    QTest::newRow("disabled, program") << false << false << true;
}

void TestPlatform::disabledWindowIgnoresWindowManagerClose()
{
    QFETCH(bool, enabled);
    QFETCH(bool, fromWindowManager);
    QFETCH(bool, closes);

    // Built first so that the form being closed is not the first one, as closing the main window
    // ends the program's runs.
    CountingForm mainWindow;
    CountingForm form;
    form.show();
    form.setEnabled(enabled);
    // The window manager's request arrives as a spontaneous event; sendEvent would clear that flag.
    QCloseEvent event;
    if (fromWindowManager)
        QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&form, &event);

    QCOMPARE(event.isAccepted(), closes);
    QCOMPARE(form.closes, closes ? 1 : 0);
}

// The main window closes from inside two nested runs. Both showModal calls must then return, the
// inner one first, without the outer loop going on.
void TestPlatform::closingMainWindowEndsAllRuns()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm outer;
    CountingForm inner;
    QVERIFY(mainWindow.isMainForm());
    QVERIFY(!outer.isMainForm());
    QStringList log;

    later(&outer, [&] {
        later(&inner, [&] {
            log << u"main closing"_s;
            // The modal runs have disabled the main window by now, but a close from the program
            // still gets through, as the "disabled, program" row checks.
            mainWindow.close();
        });
        inner.showModal();
        log << u"inner returned"_s;
        // Only reached if the outer run goes on.
        later(&outer, [&] {
            log << u"outer still running"_s;
            outer.close();
        });
    });
    outer.showModal();
    log << u"outer returned"_s;
    // Copied before the reset, which runs an event loop. The step still queued for `outer` can
    // fire there, add its line to `log` and close the window, although the outer run had ended
    // correctly.
    const QStringList seen = log;
    const bool outerEnabled = outer.isEnabled();
    // Must come before the checks: a failing one returns from the function, and later tests would
    // be left with event loops that return at once.
    resetAfterProgramEnd();

    const QStringList expected{u"main closing"_s, u"inner returned"_s, u"outer returned"_s};
    QCOMPARE(seen, expected);
    QCOMPARE(mainWindow.closes, 1);
    QVERIFY(!mainWindow.isVisible());
    QVERIFY(outerEnabled);
}

void TestPlatform::escapedErrorIsShownAndProgramGoesOn_data()
{
    QTest::addColumn<bool>("fromButton");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("timer tick") << false << u"Stream write error"_s << u"Stream write error."_s;
    QTest::newRow("button slot") << true << u"Не вдалося створити файл /x/y.rtf"_s
                                 << u"Не вдалося створити файл /x/y.rtf."_s;
    QTest::newRow("ends with full stop") << false << u"Файл зіпсовано."_s << u"Файл зіпсовано."_s;
}

// The exception leaves a timer or button slot while loop.exec is running. It must lead to one
// critical box, with the full stop added by the rule errorText tests, and the same loop must then
// go on.
void TestPlatform::escapedErrorIsShownAndProgramGoesOn()
{
    QFETCH(bool, fromButton);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QPushButton button(u"Зберегти"_s);
    connect(&button, &QPushButton::clicked, [message] { throw TQuizError(message); });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QEventLoop loop;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool wentOn = false;
    const QStringList seen = answeringBoxes(
        [&] {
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
            // Reaching this timer proves that events are still delivered after the error. Its quit
            // is also what lets loop.exec return once a box was shown.
            QTimer::singleShot(0, &loop, [&] {
                wentOn = true;
                loop.quit();
            });
        });

    QCOMPARE(seen, QStringList{TApplication::title() + u'|' + shown});
    // The comparison above takes whatever title() gives, so the title itself is pinned here.
    QCOMPARE(TApplication::title(), u"tst_platform"_s);
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(wentOn);
    QVERIFY(!visibleMessageBox());
}

void TestPlatform::yesNoBoxAnswersOnlyByButtons_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>("answer");

    QTest::newRow("Yes") << QMessageBox::Yes << true;
    QTest::newRow("No") << QMessageBox::No << false;
}

void TestPlatform::yesNoBoxAnswersOnlyByButtons()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, answer);

    CountingForm mainWindow;
    mainWindow.show();
    bool windowEnabled = false;
    bool openAfterEsc = false;
    bool openAfterCloseEvent = false;
    bool openAfterCloseBox = false;
    // Starts as the wrong answer, so the test passes only if askYesNo returns the right one.
    bool result = !answer;

    const QStringList seen = answeringBoxes(
        [&] { result = Dialogs::askYesNo(u"Завершити тест?"_s, u"Увага"_s); },
        [&](QMessageBox* box) {
            // Unlike a modal run of a form, the box leaves the main window enabled.
            windowEnabled = mainWindow.isEnabled();
            // Three ways of dismissing the box are tried in turn: Esc, a close event sent to the
            // widget and a close of its native window. The state is noted after each, so a failure
            // shows which one got through.
            QTest::keyClick(keyTarget(box), Qt::Key_Escape);
            openAfterEsc = box->isVisible();
            QCloseEvent event;
            QCoreApplication::sendEvent(box, &event);
            openAfterCloseEvent = box->isVisible();
            if (box->isVisible())
                box->windowHandle()->close(); // a close request for the window, as from its close box
            openAfterCloseBox = box->isVisible();
            press(box, button);
        });

    QCOMPARE(seen, QStringList{u"Увага|Завершити тест?"_s});
    QVERIFY(windowEnabled);
    QVERIFY(openAfterEsc);
    QVERIFY(openAfterCloseEvent);
    QVERIFY(openAfterCloseBox);
    QCOMPARE(result, answer);
}

void TestPlatform::informationBoxClosesOnEnterAndEsc_data()
{
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Esc") << Qt::Key_Escape;
}

void TestPlatform::informationBoxClosesOnEnterAndEsc()
{
    QFETCH(Qt::Key, key);

    bool closedByKey = false;
    // Starts as an icon the box must not have, since NoIcon is the expected result and would
    // otherwise hide a step that never ran.
    QMessageBox::Icon icon = QMessageBox::Critical;
    const QStringList seen = answeringBoxes([] { Dialogs::information(u"Тест завершено"_s); },
                                            [&](QMessageBox* box) {
                                                icon = box->icon();
                                                QTest::keyClick(keyTarget(box), key);
                                                closedByKey = !box->isVisible();
                                                // If the key did not work, the button closes the
                                                // box; otherwise the blocking call would not return
                                                // and the failure could not be reported.
                                                if (box->isVisible())
                                                    press(box, QMessageBox::Ok);
                                            });

    QCOMPARE(seen, QStringList{TApplication::title() + u"|Тест завершено"_s});
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(closedByKey);
}

void TestPlatform::decodesJpegPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("pencil") << u":/images/pencil.jpg"_s << QSize(105, 105);
    QTest::newRow("next") << u":/images/next.jpg"_s << QSize(72, 72);
    // The scaled pictures hold more pixels: 105 × 1.5 is 157.5, stored as 158, and 72 × 2 is 144.
    QTest::newRow("pencil at 1.5x") << u":/images/pencil@1.5x.jpg"_s << QSize(158, 158);
    QTest::newRow("next at 2x") << u":/images/next@2x.jpg"_s << QSize(144, 144);
}

void TestPlatform::decodesJpegPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QByteArray bytes = resource(path);
    QVERIFY(!bytes.isEmpty());
    const QImage image = decodeJpeg(bytes);
    QCOMPARE(image.size(), size);
    QCOMPARE(jpegPicture(path).size(), size);

    // Same colours as Qt's own JPEG reader gives, within the rounding of two decoders.
    const QImage reference = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
    if (reference.isNull())
        QSKIP("Qt's JPEG reader is not installed");
    QCOMPARE(reference.size(), size);
    int worst = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            // Keeps the largest difference in any one channel over the whole picture. Pixels (100,
            // 50, 20) and (103, 48, 20) differ by 3, 2 and 0, so they raise `worst` to at least 3;
            // up to 8 is accepted.
            worst = std::max(
                {worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
        }
    }
    QVERIFY2(worst <= 8, qPrintable(u"a channel differs by %1"_s.arg(worst)));
}

void TestPlatform::brokenJpegGivesNullImage_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray pencil = resource(u":/images/pencil.jpg"_s);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("PNG") << resource(u":/images/save.png"_s);
    QTest::newRow("start marker only") << QByteArray("\xff\xd8", 2);
    QTest::newRow("start marker and garbage") << QByteArray("\xff\xd8").append(QByteArray(500, '\x5a'));
    QTest::newRow("header cut") << pencil.left(100);
    // The data begins like a proper picture and then stops. The decoder must give a null image
    // here, not one with only the upper part filled in.
    QTest::newRow("picture cut in half") << pencil.left(pencil.size() / 2);
}

void TestPlatform::brokenJpegGivesNullImage()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(decodeJpeg(bytes).isNull());
}

void TestPlatform::keyClicksFocusedButton_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("picture, Space") << true << Qt::Key_Space;
    QTest::newRow("picture, Enter") << true << Qt::Key_Return;
    QTest::newRow("picture, keypad Enter") << true << Qt::Key_Enter;
    QTest::newRow("button, Enter") << false << Qt::Key_Return;
    QTest::newRow("button, keypad Enter") << false << Qt::Key_Enter;
    QTest::newRow("button, Space") << false << Qt::Key_Space;
}

void TestPlatform::keyClicksFocusedButton()
{
    QFETCH(bool, picture);
    QFETCH(Qt::Key, key);

    QWidget window;
    QLineEdit edit(&window);
    // The cast gives both branches a common type, which the conditional operator needs. The window
    // is the parent and deletes the button.
    QAbstractButton* button =
        picture ? static_cast<QAbstractButton*>(new TImage(&window)) : new TBitBtn(&window);
    button->setGeometry(0, 40, 72, 72);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit.setFocus();
    // The focus is moved by Tab and not set directly, so the test also proves that the widget can
    // be reached from the keyboard. It comes next after the edit because it was created next.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, key);
    // The signal may come during keyClick or only after a short delay, so the test waits only if
    // nothing has arrived. The count is then checked again to rule out a double click signal.
    QVERIFY(clicked.count() == 1 || clicked.wait());
    QCOMPARE(clicked.count(), 1);
}

void TestPlatform::mouseClicksImageAndLeavesFocus()
{
    QWidget window;
    QLineEdit edit(&window);
    auto* image = new TImage(&window);
    image->setPicture(u"next.jpg"_s);
    image->setGeometry(0, 40, 72, 72);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit.setFocus();

    QSignalSpy clicked(image, &QAbstractButton::clicked);
    // With no position given the click lands in the middle of the image. It must emit `clicked`
    // once and leave the focus in the edit, although keyClicksFocusedButton requires that Tab can
    // focus the same kind of widget.
    QTest::mouseClick(image, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QApplication::focusWidget(), &edit);
}

WINDOW_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
