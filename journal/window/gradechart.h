// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classsummary.h"

#include <QWidget>

// The grade chart (paintGradeChart) as a widget beside the table, reached by Tab and read by a screen
// reader as its description.
class TGradeChart : public QWidget
{
    Q_OBJECT

public:
    explicit TGradeChart(QWidget* parent = nullptr);

    // `description` says the same in words, for a screen reader.
    void setCounts(const TGradeCounts& counts, const QString& description);
    const TGradeCounts& counts() const { return pupils; }

    // Where the bar of a grade stands in the widget.
    QRectF barRect(int grade) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGradeCounts pupils{};
};
