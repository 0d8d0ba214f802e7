// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// A progress gauge from 0 to a maximum, drawn as a bar or a pie: the done part green, the rest red, and the
// percentage centred in the inverse of whatever colour lies beneath each of its pixels.
class TGauge : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { HorizontalBar, Pie };
    explicit TGauge(Kind kind, QWidget* parent = nullptr);

    void setMaxValue(int maxValue);

    void setFramed(bool framed);
    void setProgress(int progress);
    int progress() const { return value; }
    // 100 × progress div the maximum.
    int percent() const;

    // The picture paintEvent puts on screen.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void percentChanged();
    void paintBar(QPainter& painter) const;
    void paintPie(QPainter& painter) const;
    void paintText(QPainter& painter) const;

    Kind kind;
    bool framed = false;
    int value = 0;
    int maximum = 100;
};
