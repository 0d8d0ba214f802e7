#include "countdown.h"

#include <QTimer>

void TCountdown::startCountdown()
{
    secondsLeft = FullTime;
    if (!timer.isActive()) // QTimer::start() would restart the period of a running timer
        timer.start();
}

void TCountdown::resetCountdown()
{
    secondsLeft = FullTime;
    timer.stop();
}

void TCountdown::stopCountdown()
{
    timer.stop();
}

bool TCountdown::running() const
{
    return timer.isActive();
}

TCountdown::Tick TCountdown::tick()
{
    Tick result{labelText(secondsLeft)};
    if (secondsLeft != 0) {
        --secondsLeft;
    } else {
        timer.stop();
        result.expired = true;
    }
    return result;
}

QString TCountdown::labelText(int seconds)
{
    return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}
