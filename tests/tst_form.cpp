// SPDX-License-Identifier: GPL-3.0-or-later
// Modal runs and the close rules of the program's windows.

#include "windowsupport.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>

using namespace Qt::StringLiterals;

namespace {

// A window that counts the runs of its close handler; `onClose` runs from inside the handler.
class CountingForm : public TForm
{
public:
    // Counts handler calls, not accepted closes, so a close refused before the handler leaves it
    // unchanged.
    int closes = 0;
    bool visibleInHandler = false;
    std::function<void()> onClose;

protected:
    void FormClose() override
    {
        ++closes;
        // Taken before onClose runs, so nothing the callback does to the window can alter the
        // reading.
        visibleInHandler = isVisible();
        if (onClose)
            onClose();
    }
};

// Runs `step` once control is back in an event loop; dropped if `context` is gone by then.
void later(QObject* context, std::function<void()> step)
{
    // A zero timeout never fires inside this call, only when an event loop next turns. A step
    // queued just before showModal() therefore runs inside that modal run.
    QTimer::singleShot(0, context, std::move(step));
}

} // namespace

// Each test builds its forms as locals and drives them with steps queued through later(), because
// showModal() blocks the test function until the run ends. Steps record what they see, and the
// checks follow once the runs have returned.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    // Starts each test function, and each data row, without a main form, so none carries over from
    // the one before.
    void init() { TApplication::instance()->setMainForm(nullptr); }
    // The forms are locals and are gone by now, so the application must not go on holding one as
    // its main form.
    void cleanup() { TApplication::instance()->setMainForm(nullptr); }

    void modalRunEndsOnCloseNotOnHide();
    void modalRunBlocksOtherWindowsWithoutGreying();
    void modalRunsNest();
    void closeHandlerRunsOncePerClose();
    void disabledWindowIgnoresWindowManagerClose_data();
    void disabledWindowIgnoresWindowManagerClose();
    void closingMainWindowEndsAllRuns();
};

// Hides the dialog, shows it again and closes it, one event loop turn apart, so that a run ended
// by hiding would have had the chance to return before the next step looks.
void TestForm::modalRunEndsOnCloseNotOnHide()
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
            // `returned` is set only after showModal() comes back, so false here means the call is
            // still blocking.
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
    // One close() gives a count of 1; hiding must not have added to it.
    QCOMPARE(dialog.closes, 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.inModalRun());
    QVERIFY(mainWindow.isVisible());
}

// Input to the other windows is blocked while a window runs modally, but they keep their look: nothing
// in them turns grey.
void TestForm::modalRunBlocksOtherWindowsWithoutGreying()
{
    CountingForm mainWindow;
    auto* button = new QPushButton(u"Почати тест"_s, &mainWindow);
    button->setGeometry(10, 10, 120, 30);
    mainWindow.show();
    CountingForm other;
    other.show();
    // Never shown, so it is left out of the readings during the run and only checked afterwards.
    CountingForm hidden;
    CountingForm dialog;
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The reference picture is taken before the run starts; any greyed pixel would make the later
    // grab differ.
    const QImage before = mainWindow.grab().toImage();
    QStringList during;

    later(&dialog, [&] {
        for (const CountingForm* w : {&mainWindow, &other, &dialog})
            during << (blockedByModal(w) ? u"blocked"_s : u"open"_s) + (w->isEnabled() ? u""_s : u", grey"_s);
        // Calling click() on the button would emit the signal despite the modal block, so the
        // click has to come in as window system input.
        clickThroughTheWindowSystem(button);
        during << (mainWindow.grab().toImage() == before ? u"same look"_s : u"look changed"_s);
        dialog.close();
    });
    dialog.showModal();

    QCOMPARE(during, (QStringList{u"blocked"_s, u"blocked"_s, u"open"_s, u"same look"_s}));
    QCOMPARE(clicks.count(), 0);
    for (const CountingForm* w : {&mainWindow, &other, &hidden, &dialog})
        QVERIFY(!blockedByModal(w) && w->isEnabled());
    // The same click now counts, which shows that the zero above came from the block and not from
    // a click that missed the button.
    clickThroughTheWindowSystem(button);
    QCOMPARE(clicks.count(), 1);
}

void TestForm::modalRunsNest()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm outer;
    CountingForm inner;
    QStringList log;
    const auto state = [](const QWidget& w) { return blockedByModal(&w) ? u"blocked"_s : u"open"_s; };

    later(&outer, [&] {
        log << u"outer running"_s;
        // Queued before inner.showModal(), since the lines after that call wait until the inner
        // run is over.
        later(&inner, [&] {
            log << u"inner running, outer "_s + state(outer) + u", main "_s + state(mainWindow);
            inner.close();
        });
        inner.showModal();
        log << u"inner returned, outer "_s + state(outer) + u", main "_s + state(mainWindow);
        // Gives the outer loop another turn after the inner run, to show that closing the inner
        // window ended only its own run.
        later(&outer, [&] {
            log << (outer.inModalRun() ? u"outer still running"_s : u"outer run gone"_s);
            outer.close();
        });
    });
    outer.showModal();
    log << u"outer returned, main "_s + state(mainWindow);

    const QStringList expected{
        u"outer running"_s,
        u"inner running, outer blocked, main blocked"_s,
        u"inner returned, outer open, main blocked"_s,
        u"outer still running"_s,
        u"outer returned, main open"_s,
    };
    QCOMPARE(log, expected);
    QCOMPARE(inner.closes, 1);
    QCOMPARE(outer.closes, 1);
}

void TestForm::closeHandlerRunsOncePerClose()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm dialog;
    bool eventFromHandlerAccepted = true;
    // Tries to close the dialog again from inside its own handler, by both routes. Without a guard
    // the handler would call itself endlessly; with it the count stays at 1.
    dialog.onClose = [&] {
        dialog.close();
        QCloseEvent again;
        // Sent directly, the event reaches the window without going through close().
        QCoreApplication::sendEvent(&dialog, &again);
        // A new QCloseEvent starts out accepted, so false here means the window refused it.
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
    QVERIFY(dialog.close());
    QCOMPARE(dialog.closes, 2);
    QVERIFY(!dialog.isVisible());
}

void TestForm::disabledWindowIgnoresWindowManagerClose_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("fromWindowManager");
    QTest::addColumn<bool>("closes");

    // Only the pair disabled and window manager is refused; a disabled window still closes when
    // the program itself asks.
    QTest::newRow("enabled, window manager") << true << true << true;
    QTest::newRow("disabled, window manager") << false << true << false;
    QTest::newRow("disabled, program") << false << false << true;
}

void TestForm::disabledWindowIgnoresWindowManagerClose()
{
    QFETCH(bool, enabled);
    QFETCH(bool, fromWindowManager);
    QFETCH(bool, closes);

    CountingForm mainWindow;
    CountingForm form;
    form.show();
    form.setEnabled(enabled);
    // The window manager's request arrives as a spontaneous event; sendEvent would clear that flag.
    QCloseEvent event;
    if (fromWindowManager)
        QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&form, &event);

    // A refused close must leave the event ignored and also never reach the handler, hence both
    // checks.
    QCOMPARE(event.isAccepted(), closes);
    QCOMPARE(form.closes, closes ? 1 : 0);
}

void TestForm::closingMainWindowEndsAllRuns()
{
    CountingForm mainWindow;
    mainWindow.show();
    CountingForm outer;
    CountingForm inner;
    // No setMainForm() call names this window; it holds the role by itself after init() cleared
    // it.
    QVERIFY(mainWindow.isMainForm());
    QVERIFY(!outer.isMainForm());
    QStringList log;

    later(&outer, [&] {
        later(&inner, [&] {
            log << u"main closing"_s;
            // Closes the main window from two runs deep; both showModal() calls must then return,
            // the inner first, although neither dialog was closed.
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
    // The results are copied and the reset done before any check, because a failing QCOMPARE
    // leaves the function at once and would skip the reset.
    const QStringList seen = log;
    const bool outerEnabled = outer.isEnabled();
    resetAfterProgramEnd();

    const QStringList expected{u"main closing"_s, u"inner returned"_s, u"outer returned"_s};
    QCOMPARE(seen, expected);
    QCOMPARE(mainWindow.closes, 1);
    QVERIFY(!mainWindow.isVisible());
    QVERIFY(outerEnabled);
}

WINDOW_TEST_MAIN(TestForm)
#include "tst_form.moc"
