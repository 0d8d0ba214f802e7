// The small controls the windows are built from.

#include "support.h"

#include "jpeg.h"
#include <QSignalSpy>

using namespace Qt::StringLiterals;

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void keyClicksFocusedButton_data();
    void keyClicksFocusedButton();
    void mouseClicksImageAndLeavesFocus();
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

WINDOW_TEST_MAIN(TestControls)
#include "tst_controls.moc"
