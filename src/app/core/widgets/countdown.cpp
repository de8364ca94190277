/*
 * Counts down on a repeating one-second timer, with the remaining seconds doubling as the running
 * flag. Starting, ticking and stopping all go through setRemaining(), which signals real changes
 * only.
 */
#include "countdown.h"

using namespace std::chrono_literals;

Countdown::Countdown(TimerScheduler& timers, QObject* parent) : QObject(parent), timer_(timers.createTimer())
{
    // Timers are single-shot by default, which would end the countdown after one tick.
    timer_->setSingleShot(false);
    connect(timer_.get(), &AppTimer::timeout, this, &Countdown::tick);
}

Countdown::~Countdown()
{
    timer_->stop();
}

void Countdown::start(int seconds)
{
    timer_->stop();
    setRemaining(seconds > 0 ? seconds : 0);
    if (remaining_ > 0)
        timer_->start(1s);
}

void Countdown::stop()
{
    timer_->stop();
    setRemaining(0);
}

void Countdown::tick()
{
    // After start(3) the ticks give 2, 1 and then 0, so the third tick falls through to the end.
    if (remaining_ > 1) {
        setRemaining(remaining_ - 1);
        return;
    }
    // Stopped before the signal, so a slot that calls start() again keeps its new timer running.
    timer_->stop();
    setRemaining(0);
}

void Countdown::setRemaining(int seconds)
{
    if (seconds == remaining_)
        return;
    remaining_ = seconds;
    emit remainingChanged();
}
