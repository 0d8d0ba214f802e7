// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds of our own controls: announcements, group titles as text, alert windows.

#include "windowsupport.h"

#include "accessibility.h"
#include "form.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Looks among the window's direct children for the one whose accessible role is Notification.
// Returns null when there is none, and the last one found when there are several, so the caller
// checks the number of children separately.
QWidget* announcerOf(QWidget* window)
{
    QWidget* found = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child))
            if (iface->role() == QAccessible::Notification)
                found = child;
    return found;
}

} // namespace

// Each test builds its own forms and asks Qt's accessibility interfaces, or a log of notification
// events, what a screen reader would be told. Tests that depend on activation or on positions on
// screen first wait until the window is exposed or active.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Clearing the main form before and after each test keeps a form that lived on one test's
    // stack from being the main form in the next.
    void init() { TApplication::instance()->setMainForm(nullptr); }
    void cleanup() { TApplication::instance()->setMainForm(nullptr); }

    // Heard at once, and gone again: nothing is drawn, nothing takes the mouse or the focus.
    void anAnnouncementIsANotificationThatComesAndGoes()
    {
        TForm window;
        window.resize(300, 200);
        auto* field = new QLabel(u"Поле"_s, &window);
        field->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        // Taken before the first announcement, as the base for counting what announcing adds to
        // the window.
        const QList<QWidget*> before = window.findChildren<QWidget*>();

        NotificationLog listen;
        Accessibility::announce(&window, u"Залишилось 4 хвилини"_s);
        Accessibility::announce(&window, u"Залишилось 3 хвилини"_s);
        // Compared with no turn of the event loop in between: each announcement must show and hide
        // before announce() returns, and the first must be over before the second begins.
        QCOMPARE(listen.events(),
                 (QStringList{u"show Залишилось 4 хвилини"_s, u"hide Залишилось 4 хвилини"_s,
                              u"show Залишилось 3 хвилини"_s, u"hide Залишилось 3 хвилини"_s}));

        QWidget* announcer = announcerOf(&window);
        QVERIFY(announcer);
        QCOMPARE(window.findChildren<QWidget*>().size(),
                 before.size() + 1); // one, however many announcements
        QVERIFY(!announcer->isVisible());
        QVERIFY(announcer->size().isEmpty());
        QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
        QVERIFY(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(QApplication::focusWidget(), field);
    }

    // Said once the window is in front, after what activating it tells, and only once.
    void anAnnouncementWaitsForTheWindowToBeActive()
    {
        TForm other;
        other.resize(200, 100);
        TForm window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Takes activation away from the first window, so that the announcements below have to
        // wait.
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        NotificationLog listen;
        Accessibility::announceWhenActive(&window, u"Вірних відповідей: 7."_s);
        Accessibility::announceWhenActive(&window, u"Ваша оцінка: 7 балів."_s);
        // Gives an announcement made too early the chance to appear before the log is checked.
        QCoreApplication::processEvents();
        QVERIFY2(listen.events().isEmpty(), qPrintable(listen.events().join(u" | "_s)));

        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The two waiting messages come out as one, joined by a space in the order they were
        // given, with a single show and hide.
        QTRY_COMPARE(listen.events(), (QStringList{u"show Вірних відповідей: 7. Ваша оцінка: 7 балів."_s,
                                                   u"hide Вірних відповідей: 7. Ваша оцінка: 7 балів."_s}));

        // Leaving the window and coming back must not repeat the message: the log stays at the 2
        // events of the first activation.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        QCOMPARE(listen.events().size(), 2);

        // Active already: on the next turn of the event loop, not while the caller still changes things.
        Accessibility::announceWhenActive(&window, u"Питання 2 з 12."_s);
        // No events have been processed since the call, so the log still holds 2. The next line
        // lets the loop run until the new show and hide make 4, which puts the show at index 2.
        QCOMPARE(listen.events().size(), 2);
        QTRY_COMPARE(listen.events().size(), 4);
        QCOMPARE(listen.events().at(2), u"show Питання 2 з 12."_s);
    }

    // Flat review reads a group's title only as text, at the place it is drawn.
    void aGroupTitleIsTextWhereItIsDrawn()
    {
        TForm window;
        window.resize(300, 200);
        // The spaces at both ends and the double one inside are deliberate: the name and the text
        // must keep them, which gives 24 characters.
        auto* box = new QGroupBox(u" Відлік часу  для тесту "_s, &window);
        box->setGeometry(20, 30, 200, 120);
        auto* label = new QLabel(u"05:00"_s, box);
        label->setGeometry(15, 24, 105, 46);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Grouping);
        QCOMPARE(iface->text(QAccessible::Name), u" Відлік часу  для тесту "_s);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 24);
        QCOMPARE(text->text(0, 24), u" Відлік часу  для тесту "_s);
        int start = -1;
        int end = -1;
        // Offset 5 lies inside the first word, yet the line around it is the whole title. The
        // start and end positions are required by the call but not checked here.
        QCOMPARE(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end),
                 u" Відлік часу  для тесту "_s);

        // Character rectangles are in screen coordinates, so the box and the label are mapped to
        // the screen before comparing.
        const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect labelOnScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        // Offset 0 is the leading space, so 1 and 2 are the first two letters.
        const QRect first = text->characterRect(1);
        const QRect second = text->characterRect(2);
        QVERIFY2(boxOnScreen.contains(first), qPrintable(u"%1,%2"_s.arg(first.x()).arg(first.y())));
        QVERIFY(first.height() > 0 && first.width() > 0);
        QVERIFY(first.bottom() < labelOnScreen.top()); // a line of its own, above what the group holds
        QCOMPARE(second.y(), first.y());
        // QRect::right() is x + width - 1, so the + 1 means the letters touch without a gap: a
        // first letter at x 10 and 8 wide has right() 17, and the second starts at 18.
        QCOMPARE(second.x(), first.right() + 1);
        QCOMPARE(text->offsetAtPoint(second.center()), 2);
        // Valid offsets run from 0 to 23; 24 is just past the end and has no rectangle.
        QVERIFY(text->characterRect(24).isNull());

        // An accessible name set explicitly takes the place of the title as the group's name.
        box->setAccessibleName(u"Відлік"_s);
        QCOMPARE(iface->text(QAccessible::Name), u"Відлік"_s);
    }

    void anAlertWindow()
    {
        TForm plain;
        TForm alert;
        Accessibility::showAsAlert(&alert);
        // The untouched form is the control: it shows that the alert role comes from showAsAlert()
        // and does not spread to other forms.
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(&alert)->role(), QAccessible::AlertMessage);
    }
};

WINDOW_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
