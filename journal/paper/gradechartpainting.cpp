// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradechartpainting.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int Grades = int(std::tuple_size_v<TGradeCounts>);
constexpr qreal BarShare = 0.7; // of a grade's slot; the rest is the gap between bars

// The levels of the 12-point scale: initial 1–3 (and 0), middle 4–6, sufficient 7–9, high 10–12.
QColor barColor(int grade)
{
    if (grade <= 3)
        return QColor(0xC0, 0x39, 0x2B);
    if (grade <= 6)
        return QColor(0xD3, 0x6E, 0x10);
    if (grade <= 9)
        return QColor(0x2E, 0x6F, 0xB5);
    return QColor(0x23, 0x8B, 0x4E);
}

// The parts of the chart in `area`: room for the numbers above the bars and the grades below them.
struct Layout {
    QRectF plot;
    qreal slot = 0;
    int most = 0;

    Layout(const QRectF& area, const TGradeCounts& counts, const QFontMetricsF& metrics)
    {
        const qreal line = metrics.height();
        plot = area.adjusted(line * 0.5, line * 1.2, -line * 0.5, -line * 1.4);
        slot = plot.width() / Grades;
        most = *std::max_element(counts.begin(), counts.end());
    }

    QRectF bar(int grade, int count) const
    {
        if (most == 0 || count <= 0)
            return {};
        const qreal height = plot.height() * count / most;
        const qreal width = slot * BarShare;
        return {plot.left() + slot * grade + (slot - width) / 2, plot.bottom() - height, width, height};
    }

    QRectF slotRect(int grade) const { return {plot.left() + slot * grade, plot.top(), slot, plot.height()}; }
};

// The numbers shrink, down to two thirds, where two digits would not fit under a bar.
QFont numbersFont(const QRectF& area, const QFont& font, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    const qreal slot = (area.width() - metrics.height()) / Grades;
    const qreal widest = metrics.horizontalAdvance(u"12"_s);
    if (widest <= slot * 0.85)
        return font;
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * std::max(2.0 / 3, slot * 0.85 / widest));
    return small;
}

// The rectangle moved to whole pixels of the device it is painted on (the screen's at its scale, or the
// printer's), so that no edge is smeared over two pixels.
QRectF onDevicePixels(const QPainter& painter, const QRectF& rect)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QTransform toDevice = painter.combinedTransform() * QTransform::fromScale(ratio, ratio);
    const QRectF d = toDevice.mapRect(rect);
    const QRectF snapped(QPointF(std::round(d.left()), std::round(d.top())),
                         QPointF(std::round(d.right()), std::round(d.bottom())));
    return toDevice.inverted().mapRect(snapped);
}

} // namespace

QString gradeChartTitle(const QString& report)
{
    return u"Учнів за оцінкою (%1 звіт кожного):"_s.arg(report);
}

QRectF gradeBarRect(const QRectF& area, const TGradeCounts& counts, const QFont& font,
                    const QPaintDevice* device, int grade)
{
    const Layout layout(area, counts, QFontMetricsF(numbersFont(area, font, device), device));
    return layout.bar(grade, counts[grade]);
}

void paintGradeChart(QPainter& painter, const QRectF& area, const TGradeCounts& counts, const QFont& font,
                     const QColor& textColor)
{
    painter.save();
    const QFont small = numbersFont(area, font, painter.device());
    painter.setFont(small);
    const QFontMetricsF metrics(small, painter.device());
    const Layout layout(area, counts, metrics);

    painter.setPen(textColor);
    for (int grade = 0; grade < Grades; ++grade) {
        const QRectF slot = layout.slotRect(grade);
        const QRectF label(slot.left(), layout.plot.bottom() + metrics.height() * 0.2, slot.width(),
                           metrics.height());
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(grade));
        const QRectF bar = layout.bar(grade, counts[grade]);
        if (bar.isEmpty())
            continue;
        painter.fillRect(onDevicePixels(painter, bar), barColor(grade));
        const QRectF number(slot.left(), bar.top() - metrics.height() * 1.1, slot.width(), metrics.height());
        painter.drawText(number, Qt::AlignHCenter | Qt::AlignBottom, QString::number(counts[grade]));
    }
    // The base line the bars stand on.
    const QRectF base(layout.plot.left(), layout.plot.bottom(), layout.plot.width(), 1);
    painter.fillRect(onDevicePixels(painter, base), textColor);
    if (layout.most == 0)
        painter.drawText(layout.plot, Qt::AlignCenter, u"Звітів немає"_s);
    painter.restore();
}
