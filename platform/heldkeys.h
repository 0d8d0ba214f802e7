// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>

class QCoreApplication;

// Enter and Space held down are one press, whatever has the focus: a pupil who leans on the key answers
// one question, and a key still held when a box closes does nothing in the window under it. Only a press
// after the key's release counts again.
//
// The key's repeats are dropped as the window system hands them to a window, before Qt sends them on to
// the focused control: those marked as repeats, and the press of each release and press pair at one time,
// which is how an X server repeats a key. Qt marks such a pair only when the press has already come in
// when it reads the release, which it often has not in a busy program. Where an assistive technology
// listens (Orca, or any AT-SPI event listener), Qt hands each key to it first and delivers a copy without
// the window system's time afterwards: there the pair's press is dropped as the X server sends it, before
// Qt makes a key event of it.
class HeldKeys : public QObject, public QAbstractNativeEventFilter
{
public:
    // Filters the application's events from now on; the filter is the application's.
    static void install(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    using QObject::QObject;

    struct Release {
        int key = 0;
        quint64 time = 0; // the window system's, in milliseconds
        bool operator==(const Release&) const = default;
    };
    Release lastRelease;
    Release lastNativeRelease;  // by the X server's key code
    QSet<quint32> heldKeyCodes; // the X server's key codes of Enter and Space, as they came
};
