// SPDX-License-Identifier: GPL-3.0-or-later
// The small controls the windows are built from.

#include "windowsupport.h"

#include "fonts.h"
#include "jpeg.h"
#include "layout.h"
#include "palette.h"
#include <QSignalSpy>

using namespace Qt::StringLiterals;

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void keyClicksFocusedButton_data();
    void keyClicksFocusedButton();
    void heldKeyIsOnePressWhateverTheWindowSystemSends_data();
    void heldKeyIsOnePressWhateverTheWindowSystemSends();
    void mouseClicksImageAndLeavesFocus();
    void aDoubleClickIsOneClick_data();
    void aDoubleClickIsOneClick();
    void disabledCaptionIsGrey();
};

void TestControls::keyClicksFocusedButton_data()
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

// One press of the key is one click, however long the key is held.
void TestControls::keyClicksFocusedButton()
{
    QFETCH(bool, picture);
    QFETCH(Qt::Key, key);

    QWidget window;
    QLineEdit edit(&window);
    QAbstractButton* button =
        picture ? static_cast<QAbstractButton*>(new TImage(&window)) : new TBitBtn(&window);
    button->setGeometry(0, 40, 72, 72);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, key);
    QVERIFY(clicked.count() == 1 || clicked.wait());
    QCOMPARE(clicked.count(), 1);

    // Held down, the key repeats; each repeat comes once the press before it has been let go of, as
    // at the keyboard's own pace. A held key is still one click.
    const bool enter = key != Qt::Key_Space;
    const auto settled = [&] { return !enter || !button->isDown(); };
    QTest::keyPress(button, key);
    for (int repeat = 0; repeat < 5; ++repeat) {
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 30'000);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &release);
        QApplication::sendEvent(button, &press);
    }
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 30'000);
    QTest::keyRelease(button, key);
    QTRY_VERIFY_WITH_TIMEOUT(!button->isDown(), 30'000);
    QCOMPARE(clicked.count(), 2);
}

// How a window system delivers a key held down: after the press, a repeat every 33 ms, then the release.
// Each repeat is a release and a press at one time.
enum class Repeats {
    Marked,   // marked as repeats (Wayland, where Qt makes them; X11 when Qt recognizes them)
    Unmarked, // X11's, when the press had not come in yet as Qt read the release
};
Q_DECLARE_METATYPE(Repeats)

void TestControls::heldKeyIsOnePressWhateverTheWindowSystemSends_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Repeats>("repeats");

    const std::pair<const char*, Repeats> kinds[] = {{"marked repeats", Repeats::Marked},
                                                     {"unmarked repeats", Repeats::Unmarked}};
    for (const auto& [kind, repeats] : kinds) {
        QTest::addRow("picture, Enter, %s", kind) << true << Qt::Key_Return << repeats;
        QTest::addRow("picture, Space, %s", kind) << true << Qt::Key_Space << repeats;
        QTest::addRow("button, keypad Enter, %s", kind) << false << Qt::Key_Enter << repeats;
        QTest::addRow("button, Space, %s", kind) << false << Qt::Key_Space << repeats;
    }
}

// The events reach the window as the window system hands them over, each with its time; a held key
// clicks once, and its release ends the hold, so the next hold clicks again.
void TestControls::heldKeyIsOnePressWhateverTheWindowSystemSends()
{
    QFETCH(bool, picture);
    QFETCH(Qt::Key, key);
    QFETCH(Repeats, repeats);

    QWidget window;
    QAbstractButton* button =
        picture ? static_cast<QAbstractButton*>(new TImage(&window)) : new TBitBtn(&window);
    button->setGeometry(0, 0, 72, 72);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    ulong time = 1000;
    const auto send = [&](QEvent::Type type, bool marked) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), marked);
        event.setTimestamp(time);
        QApplication::sendEvent(window.windowHandle(), &event);
    };
    for (int hold = 1; hold <= 2; ++hold) {
        send(QEvent::KeyPress, false);
        for (int repeat = 0; repeat < 10; ++repeat) {
            time += 33;
            send(QEvent::KeyRelease, repeats == Repeats::Marked);
            send(QEvent::KeyPress, repeats == Repeats::Marked);
            QTRY_VERIFY_WITH_TIMEOUT(key == Qt::Key_Space || !button->isDown(), 30'000);
        }
        time += 20;
        send(QEvent::KeyRelease, false);
        QTRY_VERIFY_WITH_TIMEOUT(!button->isDown(), 30'000);
        QCOMPARE(clicked.count(), hold);
        time += 500;
    }
}

void TestControls::mouseClicksImageAndLeavesFocus()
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
    QTest::mouseClick(image, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QApplication::focusWidget(), &edit);
}

void TestControls::aDoubleClickIsOneClick_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("doubleClick");

    QTest::newRow("picture, click") << true << false;
    QTest::newRow("picture, double-click") << true << true;
    QTest::newRow("static text, click") << false << false;
    QTest::newRow("static text, double-click") << false << true;
}

void TestControls::aDoubleClickIsOneClick()
{
    QFETCH(bool, picture);
    QFETCH(bool, doubleClick);

    QWidget window;
    auto* image = new TImage(&window);
    image->setGeometry(0, 0, 72, 72);
    auto* text = new TStaticText(&window);
    text->setGeometry(0, 80, 200, 50);
    text->setText(u"Килима"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* target = picture ? static_cast<QWidget*>(image) : text;
    QSignalSpy imageClicks(image, &QAbstractButton::clicked);
    QSignalSpy textClicks(text, &TStaticText::clicked);
    QSignalSpy& clicks = picture ? imageClicks : textClicks;

    if (doubleClick)
        doubleClickThroughTheWindowSystem(target);
    else
        clickThroughTheWindowSystem(target);
    QCOMPARE(clicks.count(), 1);
    clickThroughTheWindowSystem(target); // and the next click counts again
    QCOMPARE(clicks.count(), 2);
}

// A disabled button draws its caption in the style's grey, whatever colour it has when enabled.
void TestControls::disabledCaptionIsGrey()
{
    QWidget window;
    auto* button = new TBitBtn(&window);
    button->setGeometry(0, 0, 145, 49);
    button->setText(u"&Почати тест"_s);
    button->setGlyph(u"all.png"_s, TBitBtn::GlyphPlace::Bottom);
    setLook(button, designFont(u"Calibri"_s, 16, true), Palette::green);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto greenPixels = [button] {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += QColor(image.pixel(x, y)) == Palette::green;
        return count;
    };

    QVERIFY(greenPixels() > 20);
    button->setEnabled(false);
    QCOMPARE(greenPixels(), 0);
    QCOMPARE(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
             QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    button->setEnabled(true);
    QVERIFY(greenPixels() > 20);
}

WINDOW_TEST_MAIN(TestControls)
#include "tst_controls.moc"
