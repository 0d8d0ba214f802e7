// SPDX-License-Identifier: GPL-3.0-or-later
#include "gauge.h"

#include "palette.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

TGauge::TGauge(Kind kind, QWidget* parent) : QWidget(parent), kind(kind)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::setFramed(bool on)
{
    framed = on;
    update();
}

void TGauge::setMaxValue(int maxValue)
{
    const int before = percent();
    maximum = std::max(maxValue, 1);
    value = std::clamp(value, 0, maximum);
    if (percent() != before)
        percentChanged();
}

int TGauge::percent() const
{
    return 100 * value / maximum;
}

void TGauge::setProgress(int progress)
{
    const int before = percent();
    value = std::clamp(progress, 0, maximum);
    if (percent() != before)
        percentChanged();
}

// Shown at once, and told to a screen reader.
void TGauge::percentChanged()
{
    repaint();
    QAccessibleValueChangeEvent changed(this, percent());
    QAccessible::updateAccessibility(&changed);
}

void TGauge::paintBar(QPainter& painter) const
{
    QRect inside = rect();
    if (framed) {
        painter.setPen(Palette::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        inside.adjust(1, 1, -1, -1);
    }
    painter.fillRect(inside, Palette::red);
    const int fullWidth = width() - (framed ? 1 : 0);
    const int done = std::min(percent() * fullWidth / 100, inside.width());
    painter.fillRect(QRect(inside.topLeft(), QSize(done, inside.height())), Palette::green);
}

void TGauge::paintPie(QPainter& painter) const
{
    const QColor background =
        parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Palette::btnFace;
    painter.fillRect(rect(), background);
    const int side = std::min(width(), height());
    const QRect disc((width() - side) / 2, (height() - side) / 2, side - 1, side - 1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Palette::green);
    painter.setBrush(Palette::red);
    painter.drawEllipse(disc);
    if (percent() > 0) {
        painter.setBrush(Palette::green);
        // Qt's angles are in 1/16 degree from 3 o'clock; a negative span runs clockwise.
        const int span = percent() == 100 ? 360 * 16 : -percent() * 360 * 16 / 100;
        painter.drawPie(disc, 90 * 16, span);
    }
}

// The text takes the inverse of the colour beneath each of its pixels (white minus the colour), so the
// percentage stays readable on green and on red alike.
void TGauge::paintText(QPainter& painter) const
{
    QFont f = font();
    f.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(percent()) + u'%');
}

QImage TGauge::render() const
{
    // drawn in the screen's own pixels, so a screen at 200 % gets sharp edges and text
    QImage image(size() * devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio());
    // Above 100 % the bar's one-pixel frame line covers only part of its logical pixel; the rest is
    // the frame's colour too.
    image.fill(Palette::black);
    QPainter painter(&image);
    kind == Kind::Pie ? paintPie(painter) : paintBar(painter);
    paintText(painter);
    return image;
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, render());
}
