// SPDX-License-Identifier: GPL-3.0-or-later
#include "countdown.h"

#include "spoken.h"

#include <QTimer>

void TCountdown::startCountdown()
{
    left = FullTime;
    if (!ticker.isActive()) // QTimer::start() would restart the period of a running timer
        ticker.start();
}

void TCountdown::resetCountdown()
{
    left = FullTime;
    ticker.stop();
}

// Keeps `left`, so secondsLeft() still tells where the countdown stood; startCountdown() does not
// resume from there but begins again at FullTime.
void TCountdown::stopCountdown()
{
    ticker.stop();
}

bool TCountdown::running() const
{
    return ticker.isActive();
}

TCountdown::Tick TCountdown::tick()
{
    Tick result{labelText(left), false, Spoken::timeLeft(left), Spoken::countdownAnnouncement(left)};
    if (left != 0) {
        --left;
    } else {
        // `left` stays 0 here, so another tick() before a start or reset would expire again.
        ticker.stop();
        result.expired = true;
    }
    return result;
}

QString TCountdown::labelText(int seconds)
{
    // 300 gives "05:00", 59 gives "00:59".
    return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}
