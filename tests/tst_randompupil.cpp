// SPDX-License-Identifier: GPL-3.0-or-later
// A random pupil: long seeded sequences of everything a pupil can do in the four windows, driven one
// step at a time by a timer that looks at what is on screen, with the program's invariants checked
// after every step. Set STORYQUIZ_SEED to replay one seed.

#include "windowsupport.h"

#include "gauge.h"
#include "report.h"

#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <random>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int Seeds = 100;
constexpr int StepsPerSequence = 150;

// Broken when no window or box the pupil could use is on screen (a running countdown does not count).
const QString DeadEnd = u"nothing on screen the pupil can use"_s;

// The Yes/No box disables no window: the pupil may answer it at once, or leave it open and go on
// using whatever is on screen beneath it.
enum class Boxes { AnsweredAtOnce, LeftOpen };

struct Outcome {
    QString broken;    // the first invariant that did not hold; empty if all held
    QStringList steps; // what the pupil did, one entry per step
    bool expired = false;
    bool resultsSeen = false;
};

class RandomPupil : public QObject
{
public:
    // With a script, the pupil takes its steps, named as in the step log, instead of random ones, and
    // stops early at a step that is not possible on the screen of the moment.
    RandomPupil(quint32 seed, int budget, Boxes boxes, const QString& folder, const QStringList& script = {})
        : random(seed), budget(script.isEmpty() ? budget : int(script.size())), boxes(boxes), folder(folder),
          script(script)
    {
        driver.setInterval(0);
        connect(&driver, &QTimer::timeout, this, &RandomPupil::step);
        watchdog.setSingleShot(true);
        watchdog.setInterval(30s);
        connect(&watchdog, &QTimer::timeout, this, [this] { finish(u"the sequence hangs"_s); });
    }

    Outcome run()
    {
        logi->show();
        logi->Edit1->setText(u"Шевченко"_s);
        logi->Edit2->setText(u"Тарас"_s);
        driver.start();
        watchdog.start();
        QEventLoop outermost;
        outermost.exec();
        driver.stop();
        watchdog.stop();
        return outcome;
    }

private:
    struct Action {
        QString name;
        int weight;
        std::function<void()> perform;
    };

    // One step per timeout. The step itself runs from a posted call, so that a step that opens a
    // window modally leaves this timer free to drive the steps inside that window's run.
    //
    // A step that ends an event loop (answering a box, leaving a window) takes effect only once that
    // loop has returned, and the timer may fire once more before it does. So a step is taken only when
    // the previous timeout since the last step saw the same event-loop depth: by then any loop the
    // step ended has returned and the windows show what the pupil would see.
    void step()
    {
        if (pending || finished)
            return;
        const int level = QThread::currentThread()->loopLevel();
        if (level != lastLevel) {
            lastLevel = level;
            return;
        }
        noteResults();
        if (const QString broken = brokenInvariant(); !broken.isEmpty())
            return finish(broken);
        const QList<Action> actions = possibleActions();
        if (std::none_of(actions.begin(), actions.end(),
                         [](const Action& a) { return !a.name.startsWith(u"countdown"_s); }))
            return finish(DeadEnd);
        if (outcome.steps.size() >= budget)
            return finish({});
        const Action* chosen = script.isEmpty() ? &pick(actions) : scripted(actions);
        if (!chosen)
            return finish({});
        const Action& action = *chosen;
        outcome.steps << action.name;
        pending = true;
        QMetaObject::invokeMethod(
            this,
            [this, perform = action.perform] {
                pending = false;
                lastLevel = -1;
                perform();
                lastLevel = -1;
                noteResults();
            },
            Qt::QueuedConnection);
    }

    void noteResults()
    {
        if (succ->isVisible())
            outcome.resultsSeen = true;
    }

    // Ends the sequence: with every invariant held the pupil closes the login window, which ends the
    // program; otherwise the program is ended directly.
    void finish(const QString& broken)
    {
        if (finished)
            return;
        finished = true;
        driver.stop();
        outcome.broken = broken;
        if (broken.isEmpty()) {
            logi->close();
            if (!programEnded()) {
                outcome.broken = u"closing the login window did not end the program"_s;
                QCoreApplication::exit(0);
            }
        } else {
            QCoreApplication::exit(0);
        }
    }

    QString brokenInvariant() const
    {
        const auto& attempt = test->attempt;
        if (attempt.score() < 0 || attempt.score() > 12)
            return u"score %1 outside 0…12"_s.arg(attempt.score());
        if (attempt.current() < 1 || attempt.current() > 12)
            return u"question %1 outside 1…12"_s.arg(attempt.current());
        const int answered = attempt.finished() ? 12 : attempt.current() - 1;
        if (attempt.score() > answered)
            return u"score %1 with only %2 questions answered"_s.arg(attempt.score()).arg(answered);
        if (test->progress->progress() < 0 || test->progress->progress() > 12)
            return u"progress %1 outside 0…12"_s.arg(test->progress->progress());
        const int words = int(!succ->Label9->isHidden()) + int(!succ->Label10->isHidden()) +
                          int(!succ->Label11->isHidden());
        if (words != (outcome.resultsSeen ? 1 : 0))
            return u"%1 grade words shown"_s.arg(words);
        QStringList visible;
        for (auto [window, name] :
             {std::pair<QWidget*, QString>{logi, u"login"_s}, {test, u"test"_s}, {succ, u"results"_s}})
            if (window->isVisible())
                visible << name;
        if (visible.size() > 1)
            return u"several windows on screen: "_s + visible.join(u", "_s);
        return {};
    }

    // Whether the pupil can reach the window: on screen, enabled and not blocked by a modal window.
    static bool usable(QWidget* window)
    {
        return window->isVisible() && window->isEnabled() && !blockedByModal(window);
    }

    // In the order they appeared: the application lists its windows in no fixed order, and a seed
    // must choose the same box on every run.
    QList<QMessageBox*> visibleBoxes()
    {
        QList<QMessageBox*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                if (!box->property("seenAs").isValid())
                    box->setProperty("seenAs", ++boxesSeen);
                found << box;
            }
        }
        std::sort(found.begin(), found.end(), [](QMessageBox* a, QMessageBox* b) {
            return a->property("seenAs").toInt() < b->property("seenAs").toInt();
        });
        return found;
    }

    QList<Action> possibleActions()
    {
        QList<Action> actions;
        if (test->countdown.running()) {
            actions << Action{u"countdown tick"_s, 80, [] { test->Timer1Timer(); }};
            actions << Action{u"countdown: time nearly up"_s, 2, [this] {
                                  TEngineSeam::setSecondsLeft(test->countdown, int(random() % 3));
                                  test->Timer1Timer();
                              }};
        }
        // A box under the failure window waits; the pupil answers only the boxes that take input.
        bool boxOpen = false;
        for (QMessageBox* box : visibleBoxes()) {
            if (usable(box)) {
                boxOpen = true;
                addBoxActions(actions, box);
            }
        }
        if (boxOpen && boxes == Boxes::AnsweredAtOnce)
            return actions;
        if (usable(logi))
            addLoginActions(actions);
        if (usable(test))
            addTestActions(actions);
        if (usable(succ))
            addResultsActions(actions);
        if (usable(error_v))
            addFailureActions(actions);
        return actions;
    }

    void addBoxActions(QList<Action>& actions, QMessageBox* box)
    {
        const QPointer<QMessageBox> guarded(box);
        const QString what = u"box «"_s + box->text().left(30).replace(u'\n', u' ') + u"…»: "_s;
        if (box->button(QMessageBox::Yes)) {
            for (auto [answer, name] :
                 {std::pair{QMessageBox::Yes, u"Yes"_s}, std::pair{QMessageBox::No, u"No"_s}})
                actions << Action{what + name, 100, [guarded, answer] {
                                      if (guarded)
                                          press(guarded, answer);
                                  }};
            return;
        }
        actions << Action{what + u"OK"_s, 200, [this, guarded] {
                              if (!guarded)
                                  return;
                              if (guarded->icon() == QMessageBox::Critical &&
                                  guarded->text() != expectedError)
                                  finish(u"unexpected error box: "_s + guarded->text());
                              expectedError.clear();
                              press(guarded, QMessageBox::Ok);
                          }};
    }

    void addLoginActions(QList<Action>& actions)
    {
        if (logi->BitBtn2->isEnabled())
            actions << Action{u"login: start the test"_s, 200, [] { logi->BitBtn2->click(); }};
        actions << Action{u"login: enter again"_s, 10, [] { logi->BitBtn1->click(); }};
        if (logi->Edit1->text().isEmpty())
            actions << Action{u"login: type the surname"_s, 100,
                              [] { typeInto(logi->Edit1, u"Коваленко"_s); }};
        if (logi->Edit2->text().isEmpty())
            actions << Action{u"login: type the given name"_s, 100,
                              [] { typeInto(logi->Edit2, u"Олена"_s); }};
    }

    void addTestActions(QList<Action>& actions)
    {
        const QList<TStaticText*> texts{test->RadioButton1, test->RadioButton2, test->RadioButton3};
        const QList<QRadioButton*> radios{test->Radio1, test->Radio2, test->Radio3};
        for (int i = 0; i < 3; ++i) {
            actions << Action{u"test: click option text %1"_s.arg(i + 1), 30,
                              [text = texts[i]] { QTest::mouseClick(text, Qt::LeftButton); }};
            actions << Action{u"test: click radio %1"_s.arg(i + 1), 30,
                              [radio = radios[i]] { QTest::mouseClick(radio, Qt::LeftButton); }};
        }
        actions << Action{u"test: next question"_s, 300, [] { test->Image3->click(); }};
        actions << Action{u"test: retake"_s, 40, [] { test->Image2->click(); }};
        actions << Action{u"test: change pupil"_s, 40, [] { test->Image1->click(); }};
        actions << Action{u"test: close box"_s, 30, [] { test->close(); }};
    }

    void addResultsActions(QList<Action>& actions)
    {
        const QString report = folder + u"/звіт"_s;
        actions << Action{u"results: save"_s, 60, [this, report] {
                              succ->SaveDialog1 = [report](const QString&) { return report; };
                              succ->BitBtn1->click();
                              checkReport(report + u".rtf"_s);
                          }};
        actions << Action{u"results: save, cancelled"_s, 30, [] {
                              succ->SaveDialog1 = [](const QString&) { return QString(); };
                              succ->BitBtn1->click();
                          }};
        const QString unreachable = folder + u"/missing/звіт"_s;
        actions << Action{u"results: save into a missing folder"_s, 20, [this, unreachable] {
                              succ->SaveDialog1 = [unreachable](const QString&) { return unreachable; };
                              expectedError = u"Cannot create file "_s + unreachable + u".rtf."_s;
                              succ->BitBtn1->click();
                          }};
        actions << Action{u"results: details"_s, 50, [] { succ->BitBtn2->click(); }};
        actions << Action{u"results: exit"_s, 80, [] { succ->BitBtn3->click(); }};
        actions << Action{u"results: close box"_s, 60, [] { succ->close(); }};
    }

    void addFailureActions(QList<Action>& actions)
    {
        actions << Action{u"failure: exit button"_s, 100, [this] {
                              outcome.expired = true;
                              error_v->BitBtn1->click();
                          }};
        actions << Action{u"failure: close box"_s, 100, [this] {
                              outcome.expired = true;
                              error_v->close();
                          }};
    }

    // The saved report names the count of right answers the results window shows.
    void checkReport(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return finish(u"no report at "_s + path);
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QByteArray expected =
            Report::toWindows1251(u"Вірних відповідей - "_s + succ->Label5->text()) + '\r';
        if (lines.size() != 6 || lines[2] != expected)
            return finish(u"the report does not match the results window"_s);
    }

    const Action* scripted(const QList<Action>& actions) const
    {
        const QString& name = script[outcome.steps.size()];
        const auto found =
            std::find_if(actions.begin(), actions.end(), [&](const Action& a) { return a.name == name; });
        return found == actions.end() ? nullptr : &*found;
    }

    const Action& pick(const QList<Action>& actions)
    {
        int total = 0;
        for (const Action& a : actions)
            total += a.weight;
        int r = int(random() % quint32(total));
        for (const Action& a : actions) {
            if (r < a.weight)
                return a;
            r -= a.weight;
        }
        return actions.last();
    }

    std::mt19937 random;
    const int budget;
    const Boxes boxes;
    const QString folder;
    const QStringList script;
    QTimer driver;
    QTimer watchdog;
    bool pending = false;
    int lastLevel = -1;
    bool finished = false;
    QString expectedError;
    int boxesSeen = 0;
    Outcome outcome;
};

Outcome runSequence(quint32 seed, int budget, Boxes boxes, const QStringList& script = {})
{
    Windows windows;
    // The countdown ticks only when the pupil's sequence says so, which keeps a seed replayable.
    test->Timer1->setInterval(24h);
    QTemporaryDir folder;
    RandomPupil pupil(seed, budget, boxes, folder.path(), script);
    return pupil.run();
}

QList<quint32> seedsToRun()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("STORYQUIZ_SEED").toUInt(&ok);
    if (ok)
        return {seed};
    QList<quint32> seeds;
    for (quint32 s = 1; s <= Seeds; ++s)
        seeds << s;
    return seeds;
}

// The seed, what broke, and the shortest run of the same seed that breaks an invariant, found by
// replaying it with growing step budgets.
QString shortestFailure(quint32 seed, Boxes boxes, const Outcome& failed)
{
    Outcome shortest = failed;
    for (int budget = 1; budget < int(failed.steps.size()); ++budget) {
        if (Outcome o = runSequence(seed, budget, boxes); !o.broken.isEmpty()) {
            shortest = o;
            break;
        }
    }
    QString message = u"seed %1 (STORYQUIZ_SEED=%1): %2 after %3 steps:"_s.arg(seed)
                          .arg(shortest.broken)
                          .arg(shortest.steps.size());
    for (qsizetype i = 0; i < shortest.steps.size(); ++i)
        message += u"\n  %1. %2"_s.arg(i + 1).arg(shortest.steps[i]);
    return message;
}

QtMessageHandler testlibHandler = nullptr;

// The offscreen platform notes on every window shown that it cannot raise it or pass size hints on.
void withoutPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(u"This plugin does not support"_s))
        testlibHandler(type, context, message);
}

} // namespace

class TestRandomPupil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testlibHandler = qInstallMessageHandler(withoutPlatformNotes); }
    void cleanupTestCase() { qInstallMessageHandler(testlibHandler); }

    void randomSequences_data()
    {
        QTest::addColumn<Boxes>("boxes");
        QTest::newRow("boxes answered at once") << Boxes::AnsweredAtOnce;
        QTest::newRow("boxes left open") << Boxes::LeftOpen;
    }
    void randomSequences()
    {
        QFETCH(Boxes, boxes);
        int steps = 0, expired = 0, withResults = 0;
        QMap<QString, std::pair<quint32, Outcome>> failing; // for each broken invariant, its quickest seed
        for (const quint32 seed : seedsToRun()) {
            Outcome outcome = runSequence(seed, StepsPerSequence, boxes);
            steps += int(outcome.steps.size());
            expired += int(outcome.expired);
            withResults += int(outcome.resultsSeen);
            if (outcome.broken.isEmpty())
                continue;
            const QString broken = outcome.broken;
            if (auto it = failing.find(broken);
                it == failing.end() || it->second.steps.size() > outcome.steps.size())
                failing.insert(broken, {seed, std::move(outcome)});
        }
        qInfo("%d steps; %d sequences ended in the failure window, %d reached the results", steps, expired,
              withResults);
        QMap<QString, QString> failures;
        for (auto it = failing.cbegin(); it != failing.cend(); ++it)
            failures.insert(it.key(), shortestFailure(it->first, boxes, it->second));

        const QString deadEnd = failures.take(DeadEnd);
        QVERIFY2(deadEnd.isEmpty(), qPrintable(deadEnd));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.values().join(u"\n\n"_s)));
    }

    // The shortest sequence the random pupil found for the dead end: the pupil closes the test window
    // while the retake question is open, starts again from the login window, and then answers the
    // question.
    void startingAgainUnderAnOpenQuestion()
    {
        const QString greeting = u"box «Увага, Шевченко Тарас! Тобі на…»: OK"_s;
        const QStringList script{
            u"login: start the test"_s,
            greeting,
            u"test: retake"_s,
            u"test: close box"_s,
            u"login: start the test"_s,
            greeting,
            u"box «Будуть втрачені всі результати…»: No"_s,
        };
        const Outcome outcome = runSequence(0, 0, Boxes::LeftOpen, script);
        QVERIFY2(outcome.broken.isEmpty(),
                 qPrintable(outcome.broken + u" after "_s + outcome.steps.join(u" / "_s)));
    }
};

WINDOW_TEST_MAIN(TestRandomPupil)
#include "tst_randompupil.moc"
