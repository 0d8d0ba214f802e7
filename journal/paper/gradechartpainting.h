// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classsummary.h"

#include <QRectF>
#include <QString>

class QColor;
class QFont;
class QPaintDevice;
class QPainter;

// A bar for each grade 0 … 12: how many pupils got it, the number above the bar. Drawn with QPainter in
// logical units, the bars' edges on whole device pixels, so it is sharp at any scale and on paper: the
// window's chart and the printout draw it alike.
void paintGradeChart(QPainter& painter, const QRectF& area, const TGradeCounts& counts, const QFont& font,
                     const QColor& textColor);

// Where the bar of a grade stands in `area` as paintGradeChart() draws it with `font` on `device`.
QRectF gradeBarRect(const QRectF& area, const TGradeCounts& counts, const QFont& font,
                    const QPaintDevice* device, int grade);

// The words above the chart, of whichever report counts: "Учнів за оцінкою (останній звіт кожного):".
QString gradeChartTitle(const QString& report);
