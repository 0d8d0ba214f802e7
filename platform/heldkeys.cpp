// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

void HeldKeys::install(QCoreApplication& app)
{
    app.installEventFilter(new HeldKeys(&app));
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The window gets each key event first, as the window system delivered it; Qt then sends the same
    // event on to the focused control and its parents, which must not count it again.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // The keys that press the focused button or picture, and the default button of a box.
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter && key.key() != Qt::Key_Space)
        return false;
    if (key.isAutoRepeat())
        return true;
    const Release now{key.key(), key.timestamp()};
    if (type == QEvent::KeyRelease) {
        lastRelease = now;
        return false;
    }
    // A key event made inside the program carries no time. A release and a press at the same millisecond
    // are no pupil's.
    return now.time != 0 && now == lastRelease;
}
