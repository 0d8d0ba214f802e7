#pragma once

// What the tests share: reading and writing report files, running a writer in a child process, the
// seam through which tests set the engine's state, and, for the window tests, a fresh set of the four
// windows with ways to answer the message boxes they open.

#include "countdown.h"
#include "quizerror.h"
#include "report.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// The one way tests change the engine's state other than through its commands.
struct TEngineSeam {
    static void setSecondsLeft(TCountdown& countdown, int seconds) { countdown.left = seconds; }
};

// Waits until a running timer has at most `msLeft` milliseconds left of its period, without running the
// event loop, so that the timer cannot fire meanwhile. Then a restart would show as more time left.
// False if that takes longer than a generous minute.
inline bool waitForTimeLeft(const QTimer& timer, int msLeft)
{
    const QDeadlineTimer ceiling(60'000);
    while (timer.remainingTime() > msLeft) {
        if (ceiling.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The bytes of a file; a missing file reads as empty.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a report and returns the error message, or an empty string when it was written.
inline QString writeError(const QString& fileName, const QByteArray& bytes)
{
    try {
        Report::write(fileName, bytes);
    } catch (const TQuizError& e) {
        return e.message();
    }
    return {};
}

// Runs `body` in a child process (where it may change limits or rights of its own) and returns what it
// returned, passed back through a pipe.
inline QString inChild(const std::function<QString()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const QByteArray bytes = body().toUtf8();
        for (qsizetype done = 0; done < bytes.size();) {
            const auto n = ::write(fds[1], bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return QString::fromUtf8(received);
}

#if __has_include("Main.h")

#include "Er_v.h"
#include "Login.h"
#include "Main.h"
#include "Succesful.h"
#include "application.h"
#include "controls.h"
#include "program.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

// The message box on screen, if any (the Yes/No box is not modal, so look at every window).
inline QMessageBox* visibleMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Runs `answer` on each message box as it appears, while `during` runs, up to `limit` boxes (so that
// an outer call leaves later boxes to an inner one); returns the texts of the boxes seen, each as
// "caption|text".
inline QStringList answeringBoxes(const std::function<void()>& during,
                                  const std::function<void(QMessageBox*)>& answer, int limit = 100)
{
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QMessageBox* box = visibleMessageBox(); box && !box->property("answered").toBool()) {
            box->setProperty("answered", true);
            seen << box->windowTitle() + u'|' + box->text();
            if (seen.size() >= limit)
                poll.stop();
            QTimer::singleShot(0, box, [box, answer] { answer(box); });
        }
    });
    poll.start();
    during();
    return seen;
}

// Runs `step` once, as soon as `form` is on screen in a modal run (for code that would otherwise wait
// inside the run).
inline void whenModal(TForm* form, std::function<void()> step)
{
    auto* poll = new QTimer(form);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, form, [form, poll, step = std::move(step)] {
        if (form->inModalRun() && form->isVisible()) {
            poll->stop();
            poll->deleteLater();
            step();
        }
    });
    poll->start();
}

inline void press(QMessageBox* box, QMessageBox::StandardButton button);

// Fills the login window (unless it holds a name already) and opens the test window; `inside` runs
// while it is on screen, and the test window is closed afterwards if still open.
inline void startTest(const std::function<void()>& inside)
{
    logi->show();
    if (logi->Edit1->text().isEmpty()) {
        logi->Edit1->setText(QStringLiteral("Шевченко"));
        logi->Edit2->setText(QStringLiteral("Тарас"));
    }
    whenModal(test, [inside] {
        inside();
        if (test->isVisible())
            test->close();
    });
    answeringBoxes([] { logi->BitBtn2->click(); }, [](QMessageBox* box) { press(box, QMessageBox::Ok); }, 1);
}

inline void press(QMessageBox* box, QMessageBox::StandardButton button)
{
    box->button(button)->click();
}

// Types text into a line edit key by key; QTest::keyClicks cannot send Cyrillic.
inline void typeInto(QWidget* edit, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Custom main: the windows need the program's own application object.
#define WINDOW_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        TApplication app(argc, argv);                                                                        \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

#endif
