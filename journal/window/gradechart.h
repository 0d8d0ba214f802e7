// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "questionbank.h"

#include <QWidget>

#include <array>

class QPainter;

// A bar for each grade 0 … 12: how many pupils got it, the number above the bar. Drawn with QPainter
// in logical units, the bars' edges on whole device pixels, so it is sharp at any scale and on paper.
class TGradeChart : public QWidget
{
    Q_OBJECT

public:
    using Counts = std::array<int, TQuestionBank::Size + 1>;

    explicit TGradeChart(QWidget* parent = nullptr);

    // `description` says the same in words, for a screen reader.
    void setCounts(const Counts& counts, const QString& description);
    const Counts& counts() const { return pupils; }

    // Where the bar of a grade stands in the widget.
    QRectF barRect(int grade) const;

    // The chart in `area` of any paint device: the widget and the printout draw it alike.
    static void paint(QPainter& painter, const QRectF& area, const Counts& counts, const QFont& font,
                      const QColor& textColor);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Counts pupils{};
};
