// Storyquiz: a pupil types a name in the login window (logi), answers twelve questions in the test
// window (test) under a five-minute countdown, and sees the results (succ) or, if time runs out, the
// failure window (error_v), which ends the program.
//
// The quiz engine (quiz/) holds the rules; the test window shows the attempt through TAttemptView and
// drives it from its pictures and timers. The login window's fields are the only store of the pupil's
// name. The windows are created once, hidden, and moved between by showing, hiding and modal runs.

#include "Main.h"
#include "Er_v.h"
#include "Login.h"
#include "Succesful.h"
#include "application.h"
#include "dialogs.h"
#include "quizerror.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace {

// An error while the windows are being created is shown in the error box; the program then ends.
bool created(const std::function<void()>& create)
{
    try {
        create();
        return true;
    } catch (const TQuizError& error) {
        Dialogs::error(error.message());
    } catch (const std::exception& error) {
        Dialogs::error(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.storyquiz.StoryQuiz"));
    // Declared in creation order, so the last created is destroyed first.
    std::unique_ptr<Tlogi> loginWindow;
    std::unique_ptr<Ttest> testWindow;
    std::unique_ptr<Terror_v> failureWindow;
    std::unique_ptr<Tsucc> resultsWindow;

    if (!created([&] {
            loginWindow = std::make_unique<Tlogi>();
            logi = loginWindow.get();
            logi->show();
        }))
        return 0;
    // The login window goes on screen without waiting for the other three. They are created, in
    // order, by the event loop's first call, before it takes any input from the pupil.
    QTimer::singleShot(0, &app, [&] {
        const bool ok = created([&] {
            testWindow = std::make_unique<Ttest>();
            test = testWindow.get();
            failureWindow = std::make_unique<Terror_v>();
            error_v = failureWindow.get();
            resultsWindow = std::make_unique<Tsucc>();
            succ = resultsWindow.get();
        });
        if (!ok)
            QCoreApplication::exit(0);
    });
    app.exec();
    return 0;
}
