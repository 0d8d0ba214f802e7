// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#endif

void HeldKeys::install(QCoreApplication& app)
{
    auto* keys = new HeldKeys(&app);
    app.installEventFilter(keys);
    app.installNativeEventFilter(keys);
}

bool HeldKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
#if __has_include(<xcb/xcb.h>)
    if (type != "xcb_generic_event_t")
        return false;
    const auto kind = static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (!heldKeyCodes.contains(key->detail))
        return false;
    const Release now{key->detail, key->time};
    if (kind == XCB_KEY_RELEASE) {
        lastNativeRelease = now;
        return false;
    }
    return now == lastNativeRelease;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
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
    if (key.nativeScanCode() != 0)
        heldKeyCodes.insert(key.nativeScanCode());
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
