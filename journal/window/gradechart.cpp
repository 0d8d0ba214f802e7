// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradechart.h"

#include "gradechartpainting.h"

#include <QPaintEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

using namespace Qt::StringLiterals;

namespace {

// Holds the counts per grade and leaves both drawing and bar geometry to shared functions, adding
// focus, accessible text and size hints. setCounts() replaces counts and description together,
// then schedules a repaint.
constexpr int Grades = int(std::tuple_size_v<TGradeCounts>);

} // namespace

TGradeChart::TGradeChart(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus); // a screen reader user reaches it with Tab and hears its description
    setAccessibleName(u"Оцінки учнів"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TGradeChart::setCounts(const TGradeCounts& counts, const QString& description)
{
    pupils = counts;
    setAccessibleDescription(description);
    setToolTip(description);
    update();
}

QRectF TGradeChart::barRect(int grade) const
{
    // Takes the same rectangle, counts and font as paintEvent() passes on; if they differed, the
    // bar reported would not match the one drawn.
    return gradeBarRect(QRectF(rect()), pupils, font(), this, grade);
}

void TGradeChart::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    paintGradeChart(painter, QRectF(rect()), pupils, font(), palette().color(QPalette::WindowText));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

QSize TGradeChart::sizeHint() const
{
    // Sizes follow the font: with a line of 20 pixels the preferred height is 240 and the minimum
    // 120.
    const int line = fontMetrics().height();
    return {line * 2 * Grades, line * 12};
}

QSize TGradeChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {line * Grades + line, line * 6};
}
