// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures.h"

#include <QAbstractButton>
#include <QLabel>

class QTextLayout;

// A picture that acts as a button: hand cursor, hint, clicked by the mouse, or by Space and Enter once
// it has keyboard focus. A double-click is one click.
class TImage : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);
    void setPicture(const QString& name);
    // The picture as drawn now, at this widget's device pixel ratio.
    const QPixmap& shownPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ScreenPicture source;
};

// A fixed-size text box that wraps its text and reports clicks; a double-click is one click.
class TStaticText : public QLabel
{
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    // The box the text is painted in: every line's full ascent + descent, trailing spaces left out.
    QRectF textRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut(QTextLayout& layout) const;
    bool pressed = false;
};

// A push button with a small glyph beside, above or below its caption.
class TBitBtn : public QAbstractButton
{
    Q_OBJECT

public:
    enum class GlyphPlace { Left, Top, Bottom };

    explicit TBitBtn(QWidget* parent = nullptr);
    void setGlyph(const QString& name, GlyphPlace place = GlyphPlace::Left);
    // The glyph as drawn now, at this widget's device pixel ratio.
    const QPixmap& shownGlyph() const;

    // Where the glyph and the caption are painted, and the focus frame drawn around both.
    struct Content {
        QRect glyph;
        QRect caption;
    };
    Content content() const;
    QRect focusFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenPicture glyphSource;
    GlyphPlace place = GlyphPlace::Left;
};
