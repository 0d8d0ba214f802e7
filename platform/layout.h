// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <utility>

// Creates a control of a window at its designed place, named as the design names it; `args` go to the
// control's constructor ahead of its parent.
template <class Control, class... Args>
Control* place(QWidget* parent, const char* name, QRect geometry, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// A timer of a window, named as the design names it. Precise: a coarse timer may fire up to 5 % early.
inline QTimer* placeTimer(QObject* owner, const char* name, int intervalMs)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

// Font and text colour of a control, as designed. The colour is the enabled one: a disabled control
// keeps the style's grey, whatever colour it has when enabled.
inline void setLook(QWidget* control, const QFont& font, const QColor& textColor)
{
    control->setFont(font);
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, textColor);
    control->setPalette(palette);
}

inline void setBackground(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}
