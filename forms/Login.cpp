// SPDX-License-Identifier: GPL-3.0-or-later
#include "Login.h"

#include "Main.h"
#include "accessibility.h"
#include "controls.h"
#include "fonts.h"
#include "guard.h"
#include "layout.h"
#include "palette.h"
#include "texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Collects the pupil's surname and given name and hands over to the test window. A change in
// either field goes through keepOnOneLine() and then enableStart(), so the start button is enabled
// only while both hold text. Starting puts the name in the test window's caption, hides this
// window, starts the attempt and then shows the test. The test and results windows read the name
// from these fields later, so this object must outlive them.
Tlogi* logi = nullptr;

Tlogi::Tlogi(QWidget* parent) : TForm(parent)
{
    setWindowTitle(u"Введи свої дані, учень!"_s);
    setBorder(Border::Dialog, {425, 135});
    setBackground(this, Palette::btnFace);
    setFont(designFont(u"MS Sans Serif"_s, 11));

    //                            name         left  top  width height
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {0, 0, 425, 135});
    Label1 = place<QLabel>(GroupBox1, "Label1", {128, 24, 66, 19});
    Label2 = place<QLabel>(GroupBox1, "Label2", {128, 50, 30, 19});
    Image1 = place<TImage>(GroupBox1, "Image1", {12, 24, 105, 105});
    BitBtn1 = place<TBitBtn>(GroupBox1, "BitBtn1", {128, 80, 145, 49});
    BitBtn2 = place<TBitBtn>(GroupBox1, "BitBtn2", {272, 80, 145, 49});
    Edit1 = place<QLineEdit>(GroupBox1, "Edit1", {216, 24, 201, 27});
    Edit2 = place<QLineEdit>(GroupBox1, "Edit2", {216, 48, 201, 27});

    GroupBox1->setTitle(u" Введіть своє прізвище, ім’я "_s);
    setBackground(GroupBox1, Palette::white);
    setLook(GroupBox1, designFont(u"Calibri"_s, 16), Palette::red);

    Label1->setText(u"Прізвище:"_s);
    setLook(Label1, designFont(u"Times New Roman"_s, 16), Palette::blue);
    Label2->setText(u"Ім’я:"_s);
    setLook(Label2, designFont(u"Times New Roman"_s, 16), Palette::blue);
    Label1->adjustSize(); // labels take the size of their text
    Label2->adjustSize();
    Label1->setBuddy(Edit1); // each field is named by its label, not by the group's caption
    Label2->setBuddy(Edit2);

    Image1->setPicture(u"pencil.jpg"_s);
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setCursor(Qt::ArrowCursor);
    Accessibility::showAsPicture(Image1);
    Image1->setAccessibleName(u"Олівець"_s);

    BitBtn1->setText(u"&Ввести ще раз!"_s);
    BitBtn1->setGlyph(u"retry.png"_s, TBitBtn::GlyphPlace::Top);
    BitBtn2->setText(u"&Почати тест"_s);
    BitBtn2->setGlyph(u"all.png"_s, TBitBtn::GlyphPlace::Bottom);
    setLook(BitBtn2, designFont(u"Calibri"_s, 16, true), Palette::green);
    // No textChanged has come yet, so enableStart() has not run; the state that fits two empty
    // fields is set by hand.
    BitBtn2->setEnabled(false);

    for (QLineEdit* edit : {Edit1, Edit2}) {
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Palette::cream);
        edit->setPalette(p);
    }
    Edit2->raise(); // the fields overlap by 3 px; the given name lies on top

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, Edit1);
    setTabOrder(Edit1, Edit2);

    connect(Edit1, &QLineEdit::textChanged, this, handler(this, &Tlogi::Edit1Change));
    connect(Edit2, &QLineEdit::textChanged, this, handler(this, &Tlogi::Edit2Change));
    connect(BitBtn1, &QAbstractButton::clicked, this, handler(this, &Tlogi::BitBtn1Click));
    connect(BitBtn2, &QAbstractButton::clicked, this, handler(this, &Tlogi::BitBtn2Click));
}

void Tlogi::Edit1Change()
{
    keepOnOneLine(Edit1);
    enableStart();
}

void Tlogi::Edit2Change()
{
    keepOnOneLine(Edit2);
    enableStart();
}

// A field holding only spaces counts as filled.
void Tlogi::enableStart()
{
    BitBtn2->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty());
}

// Pasted line breaks already show as spaces in the field; store them so, for every text that carries
// the name.
void Tlogi::keepOnOneLine(QLineEdit* edit)
{
    const QString text = edit->text();
    if (const QString single = Texts::singleLine(text); single != text) {
        // setText() moves the cursor to the end, so the position is read before it and restored
        // after; otherwise a paste into the middle of a name would throw the cursor out of place.
        const int cursor = edit->cursorPosition();
        // Emits textChanged, so the field's change handler runs again inside this call. The nested
        // pass stops here only because singleLine() has nothing left to replace in its own result;
        // keep it so, or this recurses.
        edit->setText(single);
        edit->setCursorPosition(cursor);
    }
}

// Clearing a filled field emits textChanged, and enableStart() then disables the start button;
// nothing more is needed here.
void Tlogi::BitBtn1Click()
{
    Edit1->setText(QString());
    Edit2->setText(QString());
}

void Tlogi::BitBtn2Click()
{
    test->setWindowTitle(Texts::testCaption(Edit1->text(), Edit2->text()));
    // Hidden, not closed: closing the main window ends the program.
    hide();
    test->attempt.start();
    test->showModal();
}
