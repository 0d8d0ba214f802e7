#include "controls.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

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

const QPixmap& TImage::shownPicture()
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

void TImage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setIndent(0); // a framed QLabel would otherwise push its text half an "x" away from the edges
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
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

const QPixmap& TBitBtn::shownGlyph()
{
    return glyphSource.at(devicePixelRatio());
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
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

    constexpr int spacing = 4;
    const QPixmap& glyph = shownGlyph();
    const QFontMetrics metrics = fontMetrics();
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, text());
    const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
    const bool vertical = place != GlyphPlace::Left;
    const int gap = glyph.isNull() ? 0 : spacing;
    const QSize block = vertical ? QSize(std::max(textSize.width(), glyphSize.width()),
                                         glyphSize.height() + gap + textSize.height())
                                 : QSize(glyphSize.width() + gap + textSize.width(),
                                         std::max(textSize.height(), glyphSize.height()));
    QRect area(QPoint(0, 0), block);
    area.moveCenter(rect().center());
    if (isDown())
        area.translate(1, 1);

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
        focus.rect = rect().adjusted(4, 4, -4, -4);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
