// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes.

#include "windowsupport.h"

#include "dialogs.h"
#include <QCloseEvent>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace {

// A key click is sent straight to the widget named, so this picks the one a real key press would
// reach: the child with the focus, or the window itself if none has it.
QWidget* keyTarget(QWidget* window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

} // namespace

// The box calls wait for an answer, so each test hands answeringBoxes two functions: one opens the
// box, the other examines it while it is open and closes it. What is seen is copied into locals
// and checked afterwards.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each data row, so no row starts with a main form left by another.
    void init() { TApplication::instance()->setMainForm(nullptr); }
    // A row's own TForm is already destroyed by now, so the application must not go on pointing to
    // it.
    void cleanup() { TApplication::instance()->setMainForm(nullptr); }

    void errorText_data();
    void errorText();
    void yesNoBoxAnswersOnlyByButtons_data();
    void yesNoBoxAnswersOnlyByButtons();
    void informationBoxClosesOnEnterAndEsc_data();
    void informationBoxClosesOnEnterAndEsc();
    void qtTextsAreUkrainian();
    void boxesAreAsWideAsTheirCaption_data();
    void boxesAreAsWideAsTheirCaption();
};

void TestDialogs::boxesAreAsWideAsTheirCaption_data()
{
    // The number picks the call in the test below: 0 for information, 1 for the question and 2 for
    // the error.
    QTest::addColumn<int>("kind");
    QTest::newRow("information, \"Продовжуємо!\"") << 0;
    QTest::newRow("Yes/No, \" Учень, увага! \"") << 1;
    QTest::newRow("error, a short message") << 2;
}

// A window manager shows the caption in a bold face, larger than the box's text, beside an icon and up
// to three buttons: the box leaves room for the caption set so (16 px bold) and 100 px for the rest,
// else the title bar cuts it down to "…".
void TestDialogs::boxesAreAsWideAsTheirCaption()
{
    QFETCH(int, kind);
    TForm mainWindow;
    mainWindow.show();
    int width = 0;
    QString caption;
    answeringBoxes(
        [&] {
            if (kind == 0)
                Dialogs::information(u"Продовжуємо!"_s);
            else if (kind == 1)
                Dialogs::askYesNo(u"Бажаєте вийти, щоб змінити учня, який тестується?"_s, u" Учень, увага! "_s);
            else
                Dialogs::error(u"x"_s);
        },
        [&](QMessageBox* box) {
            // The size is read while the box is on screen, after layout.
            width = box->width();
            caption = box->windowTitle();
            // The kinds have different buttons and the answer does not matter here, so the first
            // one will do.
            box->buttons().constFirst()->click();
        });
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    // A caption 150 px wide in this font, for example, needs a box of at least 250 px.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(caption) + 100;
    QVERIFY2(width >= needed, qPrintable(u"%1 px wide, \"%2\" needs %3"_s.arg(width).arg(caption).arg(needed)));
}

// The rows pin a rule on the last character's code: a full stop is added only if it comes after
// "." (U+002E). So "/" (U+002F) gets one, while "-" (U+002D), "!" and a space do not, and a full
// stop is not doubled.
void TestDialogs::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << u"Stream write error"_s << u"Stream write error."_s;
    QTest::newRow("file name") << u"Cannot create file /x/y.rtf"_s << u"Cannot create file /x/y.rtf."_s;
    QTest::newRow("Cyrillic letter") << u"Помилка запису"_s << u"Помилка запису."_s;
    QTest::newRow("digit") << u"Code 5"_s << u"Code 5."_s;
    QTest::newRow("slash sorts after dot") << u"x/"_s << u"x/."_s;
    QTest::newRow("full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation sorts before dot") << u"Wait!"_s << u"Wait!"_s;
    QTest::newRow("hyphen sorts before dot") << u"a-"_s << u"a-"_s;
    QTest::newRow("space") << u"a "_s << u"a "_s;
    // There is no last character to look at, and the text must stay empty.
    QTest::newRow("empty") << QString() << QString();
}

void TestDialogs::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Dialogs::errorText(message), shown);
}

void TestDialogs::yesNoBoxAnswersOnlyByButtons_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>("answer");

    QTest::newRow("Yes") << QMessageBox::Yes << true;
    QTest::newRow("No") << QMessageBox::No << false;
}

void TestDialogs::yesNoBoxAnswersOnlyByButtons()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, answer);

    TForm mainWindow;
    mainWindow.show();
    // The flags start as failures, so the checks below also fail if no box ever opens.
    bool windowEnabled = false;
    bool openAfterEsc = false;
    bool openAfterCloseEvent = false;
    bool openAfterCloseBox = false;
    // Starts as the wrong answer, so only a value really returned by the call can pass.
    bool result = !answer;

    const QStringList seen = answeringBoxes(
        [&] { result = Dialogs::askYesNo(u"Завершити тест?"_s, u"Увага"_s); },
        [&](QMessageBox* box) {
            windowEnabled = mainWindow.isEnabled();
            QTest::keyClick(keyTarget(box), Qt::Key_Escape);
            openAfterEsc = box->isVisible();
            // This event goes directly to the widget; the close further down goes through the
            // native window's own path. The box has to refuse both.
            QCloseEvent event;
            QCoreApplication::sendEvent(box, &event);
            openAfterCloseEvent = box->isVisible();
            if (box->isVisible())
                box->windowHandle()->close(); // a close request for the window, as from its close box
            openAfterCloseBox = box->isVisible();
            // Only now is the box answered, which lets askYesNo return.
            press(box, button);
        });

    // The checks wait until here because a failing QVERIFY inside the lambda would leave only the
    // lambda. One entry, "caption|text", also proves that just one box opened.
    QCOMPARE(seen, QStringList{u"Увага|Завершити тест?"_s});
    QVERIFY(windowEnabled);
    QVERIFY(openAfterEsc);
    QVERIFY(openAfterCloseEvent);
    QVERIFY(openAfterCloseBox);
    QCOMPARE(result, answer);
}

void TestDialogs::informationBoxClosesOnEnterAndEsc_data()
{
    QTest::addColumn<Qt::Key>("key");

    // The main Enter key and the keypad's have different key codes in Qt, so each needs a row.
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Esc") << Qt::Key_Escape;
}

void TestDialogs::informationBoxClosesOnEnterAndEsc()
{
    QFETCH(Qt::Key, key);

    bool closedByKey = false;
    // Starts as an icon the box must not have, so NoIcon has to come from the box itself.
    QMessageBox::Icon icon = QMessageBox::Critical;
    const QStringList seen = answeringBoxes([] { Dialogs::information(u"Тест завершено"_s); },
                                            [&](QMessageBox* box) {
                                                icon = box->icon();
                                                QTest::keyClick(keyTarget(box), key);
                                                closedByKey = !box->isVisible();
                                                // If the key did not close the box, it is closed
                                                // here, so the test fails at closedByKey instead of
                                                // waiting on an open box.
                                                if (box->isVisible())
                                                    press(box, QMessageBox::Ok);
                                            });

    QCOMPARE(seen, QStringList{TApplication::title() + u"|Тест завершено"_s});
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(closedByKey);
}

// Qt's own texts are Ukrainian whatever the locale, as the program's are.
void TestDialogs::qtTextsAreUkrainian()
{
    // Checked first, so a missing translation is named as the cause instead of showing up as wrong
    // button texts.
    QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_uk.qm"_s),
             "Qt's Ukrainian translation is not installed (scripts/setup installs it)");
    QStringList buttons;
    answeringBoxes([] { Dialogs::askYesNo(u"Продовжити?"_s, u" Учень, увага! "_s); },
                   [&](QMessageBox* box) {
                       // The buttons are asked for by role, so their order on screen does not
                       // matter. The "&" that marks a shortcut letter is taken out before
                       // comparing.
                       for (auto which : {QMessageBox::Yes, QMessageBox::No})
                           buttons << box->button(which)->text().remove(u'&');
                       press(box, QMessageBox::No);
                   });
    QCOMPARE(buttons, (QStringList{u"Так"_s, u"Ні"_s}));
}

WINDOW_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
