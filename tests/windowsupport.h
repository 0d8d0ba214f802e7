// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests share: a fresh set of the four windows, the test pupil, ways to answer the
// message boxes the windows open and to act inside a modal run. A check that fails inside such a
// callback ends the run (or the box) it is in, so the test fails at once instead of hanging.

#include "enginesupport.h"

#include "Er_v.h"
#include "Login.h"
#include "Main.h"
#include "Succesful.h"
#include "application.h"
#include "controls.h"
#include "program.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

// After the program was ended (QCoreApplication::exit), every new event loop would return at once; a
// short run of the application loop clears that for the next test.
inline void resetAfterProgramEnd()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// A fresh set of the program's four windows for each test, created and destroyed as the program does.
struct Windows {
    std::optional<TProgramWindows> windows{std::in_place};

    Windows()
    {
        TApplication::instance()->setMainForm(nullptr);
        windows->createAll();
        // Tests never touch the real file system through the dialog.
        succ->SaveDialog1 = [](const QString&) { return QString(); };
    }
    ~Windows()
    {
        windows.reset();
        resetAfterProgramEnd();
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;
};

// What the windows announced to a screen reader's user for the length of a test: each notification as it
// showed ("show <text>") and hid again. Qt tells a screen reader of a control that shows or hides as it
// sends the control these events; on the offscreen platform no screen reader listens, so the events
// themselves are watched.
class NotificationLog : public QObject
{
public:
    NotificationLog() { QCoreApplication::instance()->installEventFilter(this); }
    const QStringList& events() const { return heard; }
    // What was said, once each.
    QStringList said() const
    {
        QStringList shown;
        for (const QString& event : heard)
            if (event.startsWith(QStringLiteral("show ")))
                shown << event.mid(5);
        return shown;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool show = event->type() == QEvent::Show;
        if ((show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
            if (iface && iface->role() == QAccessible::Notification)
                heard << (show ? QStringLiteral("show ") : QStringLiteral("hide ")) +
                             iface->text(QAccessible::Name);
        }
        return false;
    }

private:
    QStringList heard;
};

// Whether input to the window is blocked by a modal run or box: Qt lets through only the window shown
// modally last and the windows that are transient for it.
inline bool blockedByModal(const QWidget* window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    for (const QWindow* w = window->windowHandle(); modal && w; w = w->transientParent())
        if (w == modal)
            return false;
    return modal != nullptr;
}

// A click delivered as the window system delivers it, so that Qt's modal blocking applies and a second
// press in quick succession arrives as a double-click (the widget overloads of QTest hand their events
// to the widget directly).
inline void clickThroughTheWindowSystem(QWidget* widget)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
}

inline void doubleClickThroughTheWindowSystem(QWidget* widget)
{
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                       widget->mapTo(widget->window(), widget->rect().center()));
}

// Whether the program has been ended: once it has, a new event loop returns at once with -1.
inline bool programEnded()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    return probe.exec() == -1;
}

// The message box on screen, if any (the Yes/No box is not modal, so look at every window); with
// `unanswered`, only one that answeringBoxes has not taken yet.
inline QMessageBox* visibleMessageBox(bool unanswered = false)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && !(unanswered && box->property("answered").toBool()))
            return box;
    return nullptr;
}

// Answers a box that a failed check left open: with its No or OK, whichever it has.
inline void dismissAfterAFailure(QMessageBox* box)
{
    if (!QTest::currentTestFailed() || !box->isVisible())
        return;
    for (auto button : {QMessageBox::No, QMessageBox::Ok})
        if (QAbstractButton* b = box->button(button)) {
            b->click();
            return;
        }
}

// Runs `answer` on each message box as it appears, while `during` runs, up to `limit` boxes (so that
// an outer call leaves later boxes to an inner one); returns the texts of the boxes seen, each as
// "caption|text". A box that `answer` leaves open because a check in it failed is dismissed.
inline QStringList answeringBoxes(const std::function<void()>& during,
                                  const std::function<void(QMessageBox*)>& answer, int limit = 100)
{
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QMessageBox* box = visibleMessageBox(true)) {
            box->setProperty("answered", true);
            seen << box->windowTitle() + u'|' + box->text();
            if (seen.size() >= limit)
                poll.stop();
            QTimer::singleShot(0, box, [box, answer] {
                answer(box);
                dismissAfterAFailure(box);
            });
        }
    });
    poll.start();
    during();
    return seen;
}

// Runs `step` once, as soon as `form` is on screen in a modal run (for code that would otherwise wait
// inside the run). If a check in `step` failed, the run is ended (the window hidden, no close handler
// run), so that the test goes on to report the failure.
inline void whenModal(TForm* form, std::function<void()> step)
{
    auto* poll = new QTimer(form);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, form, [form, poll, step = std::move(step)] {
        if (form->inModalRun() && form->isVisible()) {
            poll->stop();
            poll->deleteLater();
            step();
            if (QTest::currentTestFailed() && form->inModalRun()) {
                form->hide();
                form->endModalRun();
            }
        }
    });
    poll->start();
}

inline void press(QMessageBox* box, QMessageBox::StandardButton button)
{
    box->button(button)->click();
}

// The pupil most tests take the test as.
inline const QString TestSurname = QStringLiteral("Шевченко");
inline const QString TestGivenName = QStringLiteral("Тарас");

// Shows the login window with the test pupil's name in its fields.
inline void fillInTheTestPupil()
{
    logi->show();
    logi->Edit1->setText(TestSurname);
    logi->Edit2->setText(TestGivenName);
}

// Starts the test with the login window's button and dismisses the greeting; returns once the test
// window has closed.
inline void startFromLogin()
{
    answeringBoxes([] { logi->BitBtn2->click(); }, [](QMessageBox* box) { press(box, QMessageBox::Ok); }, 1);
}

// Fills the login window (unless it holds a name already) and opens the test window; `inside` runs
// while it is on screen, and the test window is closed afterwards if still open.
inline void startTest(const std::function<void()>& inside)
{
    if (logi->Edit1->text().isEmpty())
        fillInTheTestPupil();
    logi->show();
    whenModal(test, [inside] {
        inside();
        if (test->isVisible())
            test->close();
    });
    startFromLogin();
}

// Types text into a line edit key by key; QTest::keyClicks cannot send Cyrillic.
inline void typeInto(QWidget* edit, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Custom main: the windows need the program's own application object.
// The state folder is the run's own and goes with it: the outbox starts empty, and what the results
// window leaves there for a journal is not left for the next run.
#define WINDOW_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        const QTemporaryDir stateFolder;                                                                     \
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder.path()));                                    \
        TApplication app(argc, argv);                                                                        \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
