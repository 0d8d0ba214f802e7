// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the StoryQuiz pictures: the login window pencil, the round
// navigation buttons of the test window, the small push-button glyphs and
// the application icon.
//
// Usage: draw-pictures <resources dir>
//
// Every picture has its own function and is drawn on a fixed logical grid
// (the painter is scaled to the real pixel size):
//   - large pictures on a 100 x 100 grid,
//   - 16 px button glyphs on a 16 x 16 grid (one unit is one pixel, so
//     one-unit outlines sit on .5 coordinates and stay crisp),
//   - the 13 px exit glyph on a 13 x 13 grid,
//   - the application icon on a 128 x 128 grid, the same coordinates as
//     icon/org.storyquiz.StoryQuiz.svg.
// Window pictures and glyphs are drawn at 1x, 1.5x and 2x (name.jpg,
// name@1.5x.jpg, name@2x.jpg), so the 1x files stay as they were.

#include "picturescales.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>
#include <QtMath>

#include <cstdio>

namespace {

// ---------------------------------------------------------------- palette

namespace Colour {
const QColor White{0xff, 0xff, 0xff};
const QColor SoftShadow{0x00, 0x00, 0x00, 0x46};
const QColor GlyphShadow{0x00, 0x00, 0x00, 0x50};

// pencil
const QColor PencilOutline{0x1b, 0x3b, 0x20};
const QColor PencilLight{0x8b, 0xd3, 0x6b};
const QColor PencilMid{0x4c, 0xaf, 0x50};
const QColor PencilDark{0x2e, 0x7d, 0x32};
const QColor PencilLead{0x23, 0x5e, 0x27};
const QColor Wood{0xf5, 0xd3, 0x9c};
const QColor Eraser{0xf4, 0x8f, 0xb1};
const QColor EraserLight{0xf8, 0xbb, 0xd0};
const QColor MetalLight{0xf1, 0xf3, 0xf5};
const QColor MetalDark{0x9e, 0xa7, 0xb0};
const QColor GlassFrame{0x26, 0x32, 0x38};
const QColor GlassLens{0xe8, 0xf6, 0xff};
const QColor Eye{0x1a, 0x1a, 0x1a};
const QColor Mouth{0x7a, 0x1f, 0x24};
const QColor Tongue{0xf0, 0x6a, 0x7a};
const QColor Cheek{0xff, 0x80, 0x8a, 0x90};
const QColor Glove{0xff, 0xff, 0xff};
const QColor Stick{0xb0, 0x74, 0x34};
const QColor StickOutline{0x5d, 0x3a, 0x14};
const QColor StickTip{0xc6, 0x28, 0x28};
const QColor FloorShadow{0x00, 0x00, 0x00, 0x28};

// round navigation buttons
const QColor RedLight{0xff, 0x8a, 0x80};
const QColor Red{0xd8, 0x2f, 0x2f};
const QColor RedDark{0x8a, 0x16, 0x16};
const QColor BlueLight{0x8c, 0xc4, 0xff};
const QColor Blue{0x1e, 0x6f, 0xd0};
const QColor BlueDark{0x0b, 0x3a, 0x7e};
const QColor GreenLight{0x9c, 0xe6, 0x8f};
const QColor Green{0x2e, 0x9e, 0x3e};
const QColor GreenDark{0x14, 0x5e, 0x1d};

// button glyphs
const QColor GlyphGreen{0x2e, 0x8b, 0x3a};
const QColor GlyphGreenLight{0x4c, 0xb0, 0x50};
const QColor GlyphRed{0xdb, 0x2b, 0x2b};
const QColor GlyphRedLight{0xff, 0x6e, 0x64};
const QColor GlyphRedDark{0x96, 0x12, 0x12};
const QColor FloppyBody{0x3c, 0x5a, 0x86};
const QColor FloppyOutline{0x1f, 0x33, 0x52};
const QColor FloppyShutter{0xd5, 0xdc, 0xe4};
const QColor FloppyLabel{0xf7, 0xf9, 0xfb};
const QColor PageOutline{0x6f, 0x7c, 0x8e};
const QColor PageFold{0xdd, 0xe3, 0xea};
const QColor QuestionBlue{0x1c, 0x5f, 0xc8};

// application icon
const QColor BookCover{0x2b, 0x5f, 0xad};
const QColor BookCoverOutline{0x1b, 0x3f, 0x78};
const QColor BookPage{0xff, 0xff, 0xff};
const QColor BookPageOutline{0x6b, 0x7a, 0x90};
const QColor BookText{0xb8, 0xc4, 0xd6};
const QColor IconTick{0x2e, 0xa0, 0x43};
const QColor IconTickOutline{0xff, 0xff, 0xff};
} // namespace Colour

// ---------------------------------------------------------------- helpers

QPen roundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outline of a stroked path as a fillable shape.
QPainterPath strokeShape(const QPainterPath& path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// A thick circular arc ending in an arrow head. Angles are in degrees,
// counter-clockwise from 3 o'clock (as in QPainterPath::arcTo); a negative
// sweep runs clockwise.
QPainterPath circleArrow(QPointF centre, qreal radius, qreal startAngle, qreal sweep, qreal width,
                         qreal headLength, qreal headHalfWidth)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, startAngle);
    arc.arcTo(box, startAngle, sweep);

    const qreal end = qDegreesToRadians(startAngle + sweep);
    const qreal direction = sweep < 0 ? -1.0 : 1.0;
    const QPointF tail = centre + QPointF(radius * qCos(end), -radius * qSin(end));
    const QPointF along(-qSin(end) * direction, -qCos(end) * direction);
    const QPointF outward(qCos(end), -qSin(end));
    // the head starts slightly inside the arc so no seam shows between them
    const QPointF base = tail - along * (width * 0.2);

    QPainterPath head;
    head.addPolygon(
        QPolygonF{base + outward * headHalfWidth, tail + along * headLength, base - outward * headHalfWidth});
    head.closeSubpath();
    return strokeShape(arc, width, Qt::FlatCap).united(head);
}

void fillShape(QPainter& p, const QPainterPath& shape, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shape);
}

void fillWithShadow(QPainter& p, const QPainterPath& shape, const QColor& colour, QPointF shadowOffset)
{
    fillShape(p, shape.translated(shadowOffset), Colour::GlyphShadow);
    fillShape(p, shape, colour);
}

// ------------------------------------------------------ login window pencil

// The pointer stick: tapered wooden rod with a red tip, from butt to tip.
void drawPointerStick(QPainter& p, QPointF butt, QPointF tip)
{
    const QPointF axis = tip - butt;
    const qreal length = qSqrt(QPointF::dotProduct(axis, axis));
    const QPointF along = axis / length;
    const QPointF across(-along.y(), along.x());

    const qreal buttHalf = 1.9;
    const qreal tipHalf = 1.1;
    const QPolygonF rod{butt + across * buttHalf, tip + across * tipHalf, tip - across * tipHalf,
                        butt - across * buttHalf};
    p.setPen(QPen(Colour::StickOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Colour::Stick);
    p.drawPolygon(rod);

    const QPointF tipStart = tip - along * 7.0;
    const qreal tipStartHalf = tipHalf + (buttHalf - tipHalf) * 7.0 / length;
    const QPolygonF cap{tipStart + across * tipStartHalf, tip + across * tipHalf, tip - across * tipHalf,
                        tipStart - across * tipStartHalf};
    p.setBrush(Colour::StickTip);
    p.drawPolygon(cap);
}

// A round cartoon glove; the thumb sticks out towards thumbOffset.
void drawGlove(QPainter& p, QPointF centre, qreal radius, QPointF thumbOffset)
{
    p.setPen(QPen(Colour::PencilOutline, 1.3));
    p.setBrush(Colour::Glove);
    p.drawEllipse(centre + thumbOffset, radius * 0.45, radius * 0.45);
    p.drawEllipse(centre, radius, radius);
}

// A green cartoon pencil with glasses, waving with one hand and holding a
// pointer stick with the other.
void drawPencil(QPainter& p)
{
    const qreal left = 27;
    const qreal right = 55;
    const qreal centreX = (left + right) / 2;
    const qreal bodyTop = 22;
    const qreal bodyBottom = 72;
    const qreal tipY = 94;
    const QPen outline(Colour::PencilOutline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // shadow on the floor
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::FloorShadow);
    p.drawEllipse(QPointF(centreX, tipY + 1.5), 13, 2.6);

    // arms (behind the body)
    p.setPen(roundPen(Colour::PencilOutline, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(polyline({{left + 2, 56}, {17, 54}, {12, 43}}));
    p.drawPath(polyline({{right - 2, 58}, {64, 58}, {69, 51}}));

    // sharpened wood and the lead
    p.setPen(outline);
    p.setBrush(Colour::Wood);
    p.drawPolygon(QPolygonF{{left, bodyBottom}, {right, bodyBottom}, {centreX, tipY}});
    const qreal leadY = 86;
    const qreal leadHalf = (right - left) / 2 * (tipY - leadY) / (tipY - bodyBottom);
    p.setBrush(Colour::PencilLead);
    p.drawPolygon(QPolygonF{{centreX - leadHalf, leadY}, {centreX + leadHalf, leadY}, {centreX, tipY}});

    // green body with a scalloped lower edge where the wood was cut
    QPainterPath body;
    body.moveTo(left, bodyTop);
    body.lineTo(right, bodyTop);
    body.lineTo(right, bodyBottom);
    const qreal scallop = (right - left) / 3;
    for (int i = 0; i < 3; ++i) {
        const qreal x = right - scallop * i;
        body.quadTo(x - scallop / 2, bodyBottom + 5, x - scallop, bodyBottom);
    }
    body.closeSubpath();

    p.setPen(Qt::NoPen);
    p.setBrush(Colour::PencilMid);
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setBrush(Colour::PencilLight);
    p.drawRect(QRectF(left, bodyTop, 7, 60));
    p.setBrush(Colour::PencilDark);
    p.drawRect(QRectF(right - 7, bodyTop, 7, 60));
    p.restore();
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    // eraser and metal ferrule
    p.setBrush(Colour::Eraser);
    p.drawRoundedRect(QRectF(left + 1, 5, right - left - 2, 14), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::EraserLight);
    p.drawRoundedRect(QRectF(left + 4, 7, 6, 8), 3, 3);
    QLinearGradient metal(left, 0, right, 0);
    metal.setColorAt(0, Colour::MetalLight);
    metal.setColorAt(1, Colour::MetalDark);
    p.setPen(outline);
    p.setBrush(metal);
    p.drawRect(QRectF(left - 0.5, 14, right - left + 1, bodyTop + 2 - 14));
    p.drawLine(QPointF(left, 18), QPointF(right, 18));

    // glasses
    const qreal eyeY = 37;
    const QPointF leftLens(centreX - 6.5, eyeY);
    const QPointF rightLens(centreX + 6.5, eyeY);
    const qreal lensRadius = 5.8;
    p.setPen(QPen(Colour::GlassFrame, 1.8));
    p.drawLine(QPointF(left, eyeY - 2), leftLens - QPointF(lensRadius, 0));
    p.drawLine(QPointF(right, eyeY - 2), rightLens + QPointF(lensRadius, 0));
    p.setBrush(Colour::GlassLens);
    p.drawEllipse(leftLens, lensRadius, lensRadius);
    p.drawEllipse(rightLens, lensRadius, lensRadius);
    p.setBrush(Qt::NoBrush);
    QPainterPath bridge;
    bridge.moveTo(leftLens + QPointF(lensRadius - 0.3, -1));
    bridge.quadTo(QPointF(centreX, eyeY - 4), rightLens - QPointF(lensRadius - 0.3, 1));
    p.drawPath(bridge);

    // eyes looking towards the pointer
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::Eye);
    p.drawEllipse(leftLens + QPointF(1.2, 0.4), 2.3, 2.6);
    p.drawEllipse(rightLens + QPointF(1.2, 0.4), 2.3, 2.6);
    p.setBrush(Colour::White);
    p.drawEllipse(leftLens + QPointF(2.0, -0.6), 0.8, 0.8);
    p.drawEllipse(rightLens + QPointF(2.0, -0.6), 0.8, 0.8);

    // eyebrows
    p.setPen(roundPen(Colour::PencilOutline, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath brows;
    brows.moveTo(leftLens + QPointF(-3.5, -8));
    brows.quadTo(leftLens + QPointF(0, -10.5), leftLens + QPointF(3.5, -8.5));
    brows.moveTo(rightLens + QPointF(-3.5, -8.5));
    brows.quadTo(rightLens + QPointF(0, -10.5), rightLens + QPointF(3.5, -8));
    p.drawPath(brows);

    // rosy cheeks
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::Cheek);
    p.drawEllipse(QPointF(left + 4.5, 48), 3.2, 2.2);
    p.drawEllipse(QPointF(right - 4.5, 48), 3.2, 2.2);

    // big open smile
    QPainterPath mouth;
    mouth.moveTo(centreX - 7, 47);
    mouth.quadTo(centreX, 49, centreX + 7, 47);
    mouth.quadTo(centreX + 6, 57, centreX, 57);
    mouth.quadTo(centreX - 6, 57, centreX - 7, 47);
    p.setBrush(Colour::Mouth);
    p.setPen(QPen(Colour::PencilOutline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mouth);
    p.save();
    p.setClipPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::Tongue);
    p.drawEllipse(QPointF(centreX, 57.5), 4.2, 3.2);
    p.restore();

    // pointer stick in the right hand, waving left hand
    drawPointerStick(p, QPointF(64.5, 60), QPointF(93, 10));
    drawGlove(p, QPointF(12, 42), 4.5, QPointF(4.2, -1.5));
    drawGlove(p, QPointF(69, 51), 4.5, QPointF(-2.5, -3.8));
    // fingers wrapped around the stick
    p.setPen(QPen(Colour::PencilOutline, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(66.5, 50.5), QPointF(71.5, 50.5));
    p.drawLine(QPointF(66.5, 53), QPointF(71, 53));
}

// --------------------------------------------- test window round buttons

struct ButtonPalette {
    QColor light;
    QColor base;
    QColor dark;
};

const QPointF ButtonCentre(50, 49);
const qreal ButtonRadius = 45;
const QPointF GlyphShadowOffset(0.8, 1.6);

// A glossy round button filling most of the 100 x 100 grid.
void drawRoundButton(QPainter& p, const ButtonPalette& colours)
{
    // soft shadow on the white background
    QRadialGradient shadow(ButtonCentre + QPointF(0, 2.5), ButtonRadius + 3);
    shadow.setColorAt(0.88, Colour::SoftShadow);
    shadow.setColorAt(1.0, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(ButtonCentre + QPointF(0, 2.5), ButtonRadius + 3, ButtonRadius + 3);

    // body, lit from the upper left
    QRadialGradient body(ButtonCentre, ButtonRadius, ButtonCentre + QPointF(-12, -18));
    body.setColorAt(0.0, colours.light);
    body.setColorAt(0.55, colours.base);
    body.setColorAt(1.0, colours.dark);
    p.setPen(QPen(colours.dark, 1.5));
    p.setBrush(body);
    p.drawEllipse(ButtonCentre, ButtonRadius, ButtonRadius);

    // light rim just inside the edge
    QColor rim = colours.light;
    rim.setAlpha(170);
    p.setPen(QPen(rim, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ButtonCentre, ButtonRadius - 3, ButtonRadius - 3);

    // gloss over the upper half
    QLinearGradient gloss(0, ButtonCentre.y() - ButtonRadius + 4, 0, ButtonCentre.y());
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(ButtonCentre.x() - 30, ButtonCentre.y() - ButtonRadius + 4, 60, 42));
}

// An open right hand, palm towards the viewer, fingers slightly spread.
QPainterPath openHand()
{
    QPainterPath hand;
    hand.addRoundedRect(QRectF(38, 48, 29, 29), 10, 10);

    struct Finger {
        qreal baseX;
        qreal length;
        qreal width;
        qreal angle;
    };
    const Finger fingers[] = {
        {42.0, 25, 7.0, -13},
        {49.5, 29, 7.2, -4},
        {57.0, 27, 7.0, 5},
        {64.0, 21, 6.2, 15},
    };
    const qreal knuckleY = 54;
    for (const Finger& finger : fingers) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(-finger.width / 2, -finger.length, finger.width, finger.length + 8),
                             finger.width / 2, finger.width / 2);
        QTransform place;
        place.translate(finger.baseX, knuckleY);
        place.rotate(finger.angle);
        hand = hand.united(place.map(shape));
    }

    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-4, -22, 8, 26), 4, 4);
    QTransform place;
    place.translate(41, 70);
    place.rotate(-52);
    return hand.united(place.map(thumb)).simplified();
}

void drawChangePupil(QPainter& p)
{
    drawRoundButton(p, {Colour::RedLight, Colour::Red, Colour::RedDark});
    fillWithShadow(p, openHand(), Colour::White, GlyphShadowOffset);
}

void drawRetake(QPainter& p)
{
    drawRoundButton(p, {Colour::BlueLight, Colour::Blue, Colour::BlueDark});
    const QPointF centre = ButtonCentre + QPointF(0, 1);
    const qreal radius = 21;
    // two arrows chasing each other clockwise
    const QPainterPath arrows = circleArrow(centre, radius, 165, -125, 8.5, 10, 9)
                                    .united(circleArrow(centre, radius, -15, -125, 8.5, 10, 9));
    fillWithShadow(p, arrows, Colour::White, GlyphShadowOffset);
}

void drawNext(QPainter& p)
{
    drawRoundButton(p, {Colour::GreenLight, Colour::Green, Colour::GreenDark});
    const QPainterPath tick = strokeShape(polyline({{27, 51}, {43, 66}, {73, 34}}), 11);
    fillWithShadow(p, tick, Colour::White, GlyphShadowOffset);
}

// ------------------------------------------------- 16 px push button glyphs

void drawRetry(QPainter& p)
{
    fillShape(p, circleArrow(QPointF(8, 8.5), 5.2, 50, -300, 2.3, 4.2, 3.6), Colour::GlyphGreen);
}

void drawAll(QPainter& p)
{
    const QPainterPath back = polyline({{1.2, 8.3}, {4.5, 11.8}, {10.6, 3.4}});
    const QPainterPath front = back.translated(4.2, 0.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Colour::GlyphGreenLight, 2.2));
    p.drawPath(back);
    // cut a thin gap around the front tick so the two read apart
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(roundPen(Qt::transparent, 4.0));
    p.drawPath(front);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(roundPen(Colour::GlyphGreen, 2.2));
    p.drawPath(front);
}

void drawAbort(QPainter& p)
{
    QRadialGradient disc(QPointF(8, 8), 7.5, QPointF(6, 5));
    disc.setColorAt(0, Colour::GlyphRedLight);
    disc.setColorAt(1, Colour::GlyphRed);
    p.setPen(QPen(Colour::GlyphRedDark, 1.0));
    p.setBrush(disc);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(roundPen(Colour::White, 2.0));
    p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
    p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
}

void drawSave(QPainter& p)
{
    // disk body with the cut corner
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(QPen(Colour::FloppyOutline, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Colour::FloppyBody);
    p.drawPath(body);

    // metal shutter with its window
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::FloppyShutter);
    p.drawRect(QRectF(4, 2, 8, 4));
    p.setBrush(Colour::FloppyBody);
    p.drawRect(QRectF(9, 3, 2, 2));

    // paper label with a green tick
    p.setBrush(Colour::FloppyLabel);
    p.drawRect(QRectF(3, 8, 10, 6));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Colour::GlyphGreen, 1.7));
    p.drawPath(polyline({{5.2, 10.9}, {7.2, 12.6}, {10.8, 9.2}}));
}

void drawDetails(QPainter& p)
{
    // page with the upper right corner folded down
    QPainterPath page;
    page.moveTo(2.5, 0.5);
    page.lineTo(9.5, 0.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 15.5);
    page.lineTo(2.5, 15.5);
    page.closeSubpath();
    p.setPen(QPen(Colour::PageOutline, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Colour::White);
    p.drawPath(page);
    p.setBrush(Colour::PageFold);
    p.drawPolygon(QPolygonF{{9.5, 0.5}, {9.5, 4.5}, {13.5, 4.5}});

    // question mark
    QPainterPath hook;
    hook.arcMoveTo(QRectF(5.7, 4.6, 4.6, 4.6), 160);
    hook.arcTo(QRectF(5.7, 4.6, 4.6, 4.6), 160, -225);
    hook.lineTo(8, 10.2);
    hook.lineTo(8, 10.8);
    p.setPen(QPen(Colour::QuestionBlue, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::QuestionBlue);
    p.drawEllipse(QPointF(8, 13), 1.1, 1.1);
}

// 13 x 13 grid
void drawExit(QPainter& p)
{
    p.setPen(roundPen(Colour::GlyphRedDark, 3.4));
    p.drawLine(QPointF(2.8, 2.8), QPointF(10.2, 10.2));
    p.drawLine(QPointF(10.2, 2.8), QPointF(2.8, 10.2));
    p.setPen(roundPen(Colour::GlyphRed, 2.2));
    p.drawLine(QPointF(2.8, 2.8), QPointF(10.2, 10.2));
    p.drawLine(QPointF(10.2, 2.8), QPointF(2.8, 10.2));
}

// ------------------------------------------------------- application icon

// Same shapes as icon/org.storyquiz.StoryQuiz.svg (128 x 128 grid).
void drawAppIcon(QPainter& p)
{
    QPainterPath cover;
    cover.moveTo(64, 43);
    cover.quadTo(36, 29, 6, 33);
    cover.lineTo(6, 103);
    cover.quadTo(36, 99, 64, 111);
    cover.quadTo(92, 99, 122, 103);
    cover.lineTo(122, 33);
    cover.quadTo(92, 29, 64, 43);
    cover.closeSubpath();
    p.setPen(QPen(Colour::BookCoverOutline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Colour::BookCover);
    p.drawPath(cover);

    QPainterPath leftPage;
    leftPage.moveTo(62, 35);
    leftPage.quadTo(38, 19, 12, 23);
    leftPage.lineTo(12, 93);
    leftPage.quadTo(38, 89, 62, 103);
    leftPage.closeSubpath();
    const QPainterPath rightPage = QTransform(-1, 0, 0, 1, 128, 0).map(leftPage);
    p.setPen(QPen(Colour::BookPageOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Colour::BookPage);
    p.drawPath(leftPage);
    p.drawPath(rightPage);

    // lines of text on the left page
    QPainterPath lines;
    for (int row = 0; row < 4; ++row) {
        const qreal y = 41 + row * 13;
        lines.moveTo(22, y);
        lines.quadTo(38, y - 3, 52, y + 4);
    }
    p.setPen(roundPen(Colour::BookText, 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lines);

    // the tick, with a white border so it stands out from the pages
    const QPainterPath tick = polyline({{68, 65}, {84, 83}, {114, 36}});
    p.setPen(roundPen(Colour::IconTickOutline, 26));
    p.drawPath(tick);
    p.setPen(roundPen(Colour::IconTick, 15));
    p.drawPath(tick);
}

// ----------------------------------------------------------------- output

using DrawFunction = void (*)(QPainter&);

struct Picture {
    QString path;
    int size;   // width and height in logical pixels
    qreal grid; // logical width and height the function draws in
    DrawFunction draw;
};

bool render(const QDir& root, const Picture& picture, qreal scale)
{
    const bool jpeg = picture.path.endsWith(QLatin1String(".jpg"));
    // An odd size at 1.5 takes one more pixel; the shapes keep their exact scale, the extra
    // column and row are background.
    const int pixels = qCeil(picture.size * scale);
    QImage image(pixels, pixels, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // JPEG has no alpha: those pictures sit on white
    image.fill(jpeg ? Qt::white : Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(picture.size * scale / picture.grid, picture.size * scale / picture.grid);
    picture.draw(painter);
    painter.end();

    const QString file = root.filePath(scaledPictureName(picture.path, scale));
    QDir().mkpath(QFileInfo(file).absolutePath());
    const bool saved =
        jpeg ? image.save(file, "JPG", 95) : image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG");
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write", qPrintable(file));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources dir>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));

    const QList<Picture> pictures = {
        {QStringLiteral("images/pencil.jpg"), 105, 100, drawPencil},
        {QStringLiteral("images/change_pupil.jpg"), 72, 100, drawChangePupil},
        {QStringLiteral("images/retake.jpg"), 72, 100, drawRetake},
        {QStringLiteral("images/next.jpg"), 72, 100, drawNext},
        {QStringLiteral("images/retry.png"), 16, 16, drawRetry},
        {QStringLiteral("images/all.png"), 16, 16, drawAll},
        {QStringLiteral("images/abort.png"), 16, 16, drawAbort},
        {QStringLiteral("images/save.png"), 16, 16, drawSave},
        {QStringLiteral("images/details.png"), 16, 16, drawDetails},
        {QStringLiteral("images/exit.png"), 13, 13, drawExit},
    };

    bool ok = true;
    for (const Picture& picture : pictures) {
        for (const qreal scale : PictureScales)
            ok = render(root, picture, scale) && ok;
    }
    // The icon theme has a folder per size, so each icon size is drawn once.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const Picture icon{QStringLiteral("icon/%1/org.storyquiz.StoryQuiz.png").arg(size), size, 128,
                           drawAppIcon};
        ok = render(root, icon, 1.0) && ok;
    }
    return ok ? 0 : 1;
}
