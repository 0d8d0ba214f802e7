#pragma once

// A fresh set of the program's four windows for each test, created in the program's order and
// destroyed in reverse, plus ways to answer the message boxes the windows open.

#include "Er_v.h"
#include "Login.h"
#include "Main.h"
#include "Succesful.h"
#include "application.h"
#include "controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

struct Windows {
    std::unique_ptr<Tlogi> login;
    std::unique_ptr<Ttest> testWindow;
    std::unique_ptr<Terror_v> failure;
    std::unique_ptr<Tsucc> results;

    Windows()
    {
        TApplication::instance()->setMainForm(nullptr);
        login = std::make_unique<Tlogi>();
        logi = login.get();
        testWindow = std::make_unique<Ttest>();
        test = testWindow.get();
        failure = std::make_unique<Terror_v>();
        error_v = failure.get();
        results = std::make_unique<Tsucc>();
        succ = results.get();
        // Tests never touch the real file system through the dialog.
        succ->SaveDialog1 = [](const QString&) { return QString(); };
    }
    ~Windows()
    {
        results.reset();
        failure.reset();
        testWindow.reset();
        login.reset();
        logi = nullptr;
        test = nullptr;
        error_v = nullptr;
        succ = nullptr;
        // After the program was ended (QCoreApplication::exit), every new event loop would return at
        // once; a short run of the application loop clears that for the next test.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;
};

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
