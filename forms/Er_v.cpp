// SPDX-License-Identifier: GPL-3.0-or-later
#include "Er_v.h"

#include "Login.h"
#include "Main.h"
#include "accessibility.h"
#include "controls.h"
#include "fonts.h"
#include "guard.h"
#include "layout.h"
#include "palette.h"

#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

Terror_v* error_v = nullptr;

namespace {
// Starting a timer that already runs must not restart its period.
void startIfStopped(QTimer* timer)
{
    if (!timer->isActive())
        timer->start();
}
} // namespace

Terror_v::Terror_v(QWidget* parent) : TForm(parent)
{
    setWindowTitle(u"Відомості про тести"_s);
    // 528 × 158 outside, less the frame and caption the window was designed with.
    setBorder(Border::Sizeable, {520, 127});
    setPlacement(Placement::Designed, {261, 145});
    Accessibility::showAsAlert(this); // a screen reader reads "Тестування провалено!" when it opens
    setBackground(this, Palette::btnFace);
    setFont(designFont(u"MS Sans Serif"_s, 11));

    //                         name       left top width height
    Label1 = place<QLabel>(this, "Label1", {8, 16, 507, 55});
    BitBtn1 = place<TBitBtn>(this, "BitBtn1", {24, 80, 473, 41});
    Timer1 = placeTimer(this, "Timer1", 500);
    Timer2 = placeTimer(this, "Timer2", 500);

    Label1->setText(u"Тестування провалено!"_s);
    setLook(Label1, designFont(u"Times New Roman"_s, 48, true), Palette::red);
    BitBtn1->setText(u"Вихід з програми"_s);
    BitBtn1->setGlyph(u"abort.png"_s);
    setLook(BitBtn1, designFont(u"Times New Roman"_s, 21), Palette::maroon);

    connect(Timer1, &QTimer::timeout, this, handler(this, &Terror_v::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, handler(this, &Terror_v::Timer2Timer));
    // The button's modal result (abort) ends the window's modal run before its click handler runs.
    connect(BitBtn1, &QAbstractButton::clicked, this, &TForm::endModalRun);
    connect(BitBtn1, &QAbstractButton::clicked, this, handler(this, &Terror_v::BitBtn1Click));

    Timer1->start();
    Timer2->start();
}

void Terror_v::setLabelColor(const QColor& color)
{
    setLook(Label1, Label1->font(), color);
}

void Terror_v::Timer1Timer()
{
    setLabelColor(Palette::black);
    startIfStopped(Timer2);
    Timer1->stop();
}

void Terror_v::Timer2Timer()
{
    setLabelColor(Palette::red);
    startIfStopped(Timer1);
    Timer2->stop();
}

void Terror_v::BitBtn1Click()
{
    close();
    test->close();
    logi->close(); // the main window: the program ends
}

void Terror_v::FormClose()
{
    BitBtn1->click();
}
