// SPDX-License-Identifier: GPL-3.0-or-later
// Storyquiz: a pupil types a name in the login window (logi), answers twelve questions in the test
// window (test) under a five-minute countdown, and sees the results (succ) or, if time runs out, the
// failure window (error_v), which ends the program.
//
// The quiz engine (quiz/) holds the rules; the test window shows the attempt through TAttemptView and
// drives it from its pictures and timers. The login window's fields are the only store of the pupil's
// name. The windows are created once, hidden, and moved between by showing, hiding and modal runs.
//
// Reports leave through the outbox (quiz/outbox.h): into the class folder, and to the teacher's journal
// on the classroom network, which the program finds by itself (forms/classnetwork.h, network/). That
// side of the program is a module, loaded once the login window is painted (forms/networkmodule.h).

#include "Login.h"
#include "application.h"
#include "displaycheck.h"
#include "fatalsignals.h"
#include "guard.h"
#include "networkmodule.h"
#include "program.h"

#include <QEvent>
#include <QTimer>

#include <functional>

namespace {

// Runs its work once the widget has been painted for the first time, or after LatestMs if it never is
// (a window kept off screen): work that can wait does not compete with the first window's way onto the
// screen, which the pupil waits for.
class TAfterFirstPaint : public QObject
{
public:
    static constexpr int LatestMs = 2000;

    TAfterFirstPaint(QWidget* widget, std::function<void()> work) : QObject(widget), work(std::move(work))
    {
        widget->installEventFilter(this);
        QTimer::singleShot(LatestMs, this, &TAfterFirstPaint::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint has reached the screen, not in its midst.
            QTimer::singleShot(0, this, &TAfterFirstPaint::run);
        }
        return false;
    }

private:
    void run()
    {
        if (const auto once = std::exchange(work, nullptr))
            once();
        deleteLater();
    }

    std::function<void()> work;
};

} // namespace

// An error while the windows are being created is shown in the error box; the program then ends. Without
// a display it ends before that, with a line on stderr.
int main(int argc, char** argv)
{
    FatalSignals::install(argv[0]);
    TDisplayCheck display(argv[0]);
    TApplication app(argc, argv);
    display.opened();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.storyquiz.StoryQuiz"));
    TProgramWindows windows;
    // Gone before the windows, which it looks at.
    std::unique_ptr<QObject> network;
    if (!completed([&] {
            windows.createLogin();
            logi->show();
        }))
        return 0;
    // The login window goes on screen without waiting for the other three. They are created, in
    // order, by the event loop's first call, before it takes any input from the pupil.
    QTimer::singleShot(0, &app, [&] {
        if (!completed([&] { windows.createOthers(); }))
            QCoreApplication::exit(0);
        else
            new TAfterFirstPaint(logi, [&] { network = NetworkModule::start(); });
    });
    app.exec();
    return 0;
}
