// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTimer;
struct TEngineSeam;

// The five-minute countdown, ticking on the test window's countdown timer. The label is written before
// the decrement, so the tick k seconds after a start shows 301 - k and the 301st tick shows "00:00"
// and expires.
class TCountdown
{
public:
    static constexpr int FullTime = 300;

    explicit TCountdown(QTimer& timer) : ticker(timer) {}

    QTimer& timer() const { return ticker; }
    int secondsLeft() const { return left; }

    void startCountdown();
    void resetCountdown();
    void stopCountdown();
    bool running() const;

    struct Tick {
        QString label;
        bool expired = false;
        QString spoken;       // the label's time in words, for a screen reader
        QString announcement; // said to a listening pupil at this tick; mostly empty
    };
    Tick tick();

    static QString labelText(int seconds);

private:
    friend struct TEngineSeam; // tests set the time left without waiting for it

    QTimer& ticker;
    int left = FullTime;
};
