// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Enter presses a focused picture or button as Space does: once however long it is held, so that a
// pupil who leans on it does not skip questions. True if the key was Enter.
bool clickedByEnter(QAbstractButton& button, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (!event.isAutoRepeat())
        button.animateClick();
    return true;
}

} // namespace

TImage::TImage(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a mouse click must not move the focus away from the options.
    setFocusPolicy(Qt::TabFocus);
}

void TImage::setPicture(const QString& name)
{
    source.setName(name);
    update();
}

const QPixmap& TImage::shownPicture() const
{
    return source.at(devicePixelRatio());
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A picture of the widget's size goes to the screen pixel for pixel; sizes are compared in logical
    // pixels, as the screen's scale is in the pixmap's own ratio.
    const QPixmap& picture = shownPicture();
    const QPixmap scaled = picture.deviceIndependentSize().toSize() == size() || picture.isNull()
                               ? picture
                               : picture.scaled(size() * picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
    const QSize shown = scaled.deviceIndependentSize().toSize();
    painter.drawPixmap((width() - shown.width()) / 2, (height() - shown.height()) / 2, scaled);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Qt's buttons take the second press of a double-click for a second click; a picture does not.
void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TImage::keyPressEvent(QKeyEvent* event)
{
    if (!clickedByEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setIndent(0); // a framed QLabel would otherwise push its text half an "x" away from the edges
}

// Wrapped at word boundaries to the width inside the border, from the top, each line aligned as the
// control is; an embedded line break starts a new line. Lines follow each other at the face's ascent +
// descent with no leading between them, as the classic toolkit stacks them, in whole pixels rounded
// down: so a question's third line and an option's second stay inside their borders.
void TStaticText::layOut(QTextLayout& layout) const
{
    const QRect room = contentsRect();
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setFont(font());
    layout.setTextOption(option);
    layout.setText(QString(text()).replace(u'\n', QChar::LineSeparator));
    const QFontMetricsF metrics(font());
    const qreal pitch = std::floor(metrics.ascent() + metrics.descent());
    layout.beginLayout();
    for (qreal top = room.top();; top += pitch) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(room.width());
        line.setPosition({qreal(room.left()), top});
    }
    layout.endLayout();
}

QRectF TStaticText::textRect() const
{
    QTextLayout layout;
    layOut(layout);
    QRectF box;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QRectF lineBox = line.naturalTextRect();
        lineBox.setHeight(line.ascent() + line.descent());
        box |= lineBox;
    }
    return box;
}

void TStaticText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setClipRect(contentsRect());
    painter.setPen(palette().color(foregroundRole()));
    QTextLayout layout;
    layOut(layout);
    layout.draw(&painter, {0, 0});
}

void TStaticText::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    pressed = event->button() == Qt::LeftButton;
}

// Qt delivers the second press of a double-click as a double-click of its own; it is no second click.
void TStaticText::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed = false;
    event->accept();
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    const bool click =
        pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed = false;
    if (click)
        emit clicked();
}

TBitBtn::TBitBtn(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtn::setGlyph(const QString& name, GlyphPlace where)
{
    glyphSource.setName(name);
    place = where;
    update();
}

const QPixmap& TBitBtn::shownGlyph() const
{
    return glyphSource.at(devicePixelRatio());
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    if (!clickedByEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const Content placed = content();
    const QPoint pressed = isDown() ? QPoint(1, 1) : QPoint();
    const QRect glyphRect = placed.glyph.translated(pressed);
    const QRect textRect = placed.caption.translated(pressed);
    const QPixmap& glyph = shownGlyph();
    if (!glyph.isNull()) {
        // the style's greyed copy keeps the glyph's device pixel ratio
        const QPixmap shown =
            isEnabled() ? glyph : style()->generatedIconPixmap(QIcon::Disabled, glyph, &option);
        painter.drawPixmap(glyphRect.topLeft(), shown);
    }
    painter.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = focusFrame();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

TBitBtn::Content TBitBtn::content() const
{
    constexpr int spacing = 4;
    const QPixmap& glyph = shownGlyph();
    const QFontMetrics metrics = fontMetrics();
    // A caption is as tall as its face's ascent + descent in whole pixels, without the leading.
    const QSize textSize(metrics.size(Qt::TextShowMnemonic, text()).width(),
                         metrics.ascent() + metrics.descent());
    const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
    const bool vertical = place != GlyphPlace::Left;
    const int gap = glyph.isNull() ? 0 : spacing;
    const QSize block = vertical ? QSize(std::max(textSize.width(), glyphSize.width()),
                                         glyphSize.height() + gap + textSize.height())
                                 : QSize(glyphSize.width() + gap + textSize.width(),
                                         std::max(textSize.height(), glyphSize.height()));
    QRect area(QPoint(0, 0), block);
    area.moveCenter(rect().center());

    QRect glyphRect(QPoint(0, 0), glyphSize);
    QRect textRect(QPoint(0, 0), textSize);
    switch (place) {
    case GlyphPlace::Left:
        glyphRect.moveTopLeft({area.left(), area.center().y() - glyphSize.height() / 2});
        textRect.moveTopLeft(
            {area.left() + glyphSize.width() + gap, area.center().y() - textSize.height() / 2});
        break;
    case GlyphPlace::Top:
        glyphRect.moveTopLeft({area.center().x() - glyphSize.width() / 2, area.top()});
        textRect.moveTopLeft(
            {area.center().x() - textSize.width() / 2, area.bottom() - textSize.height() + 1});
        break;
    case GlyphPlace::Bottom:
        textRect.moveTopLeft({area.center().x() - textSize.width() / 2, area.top()});
        glyphRect.moveTopLeft(
            {area.center().x() - glyphSize.width() / 2, area.bottom() - glyphSize.height() + 1});
        break;
    }
    return {glyphRect, textRect};
}

// Four pixels in from the edge, where the classic toolkit draws it.
QRect TBitBtn::focusFrame() const
{
    return rect().adjusted(4, 4, -4, -4);
}
