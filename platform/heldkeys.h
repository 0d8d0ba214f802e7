// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QCoreApplication;

// Enter and Space held down are one press, whatever has the focus: a pupil who leans on the key answers
// one question, and a key still held when a box closes does nothing in the window under it. Only a press
// after the key's release counts again.
//
// The key's repeats are dropped as the window system hands them to a window, before Qt sends them on to
// the focused control: those marked as repeats, and the press of each release and press pair at one time,
// which is how an X server repeats a key. Qt marks such a pair only when the press has already come in
// when it reads the release, which it often has not in a busy program.
class HeldKeys : public QObject
{
public:
    // Filters the application's events from now on; the filter is the application's.
    static void install(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    struct Release {
        int key = 0;
        quint64 time = 0; // the window system's, in milliseconds
        bool operator==(const Release&) const = default;
    };
    Release lastRelease;
};
