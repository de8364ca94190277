/*
 * Backs the clock and timer interfaces with the system time and QTimer, and builds the coroutine
 * delay on whichever scheduler it is given. A delay creates a timer, starts it and suspends until
 * the first timeout.
 */
#include "clock.h"

#include "core/utils/signal_wait.h"

#include <QTimer>

Clock::~Clock() = default;
AppTimer::~AppTimer() = default;
TimerScheduler::~TimerScheduler() = default;

namespace {

class QtAppTimer final : public AppTimer
{
public:
    QtAppTimer()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &AppTimer::timeout);
    }

    void start(std::chrono::milliseconds interval) override
    {
        // The mode is read here, so setSingleShot() on a running timer takes effect at its next
        // start().
        timer_.setSingleShot(isSingleShot());
        timer_.start(interval);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<AppTimer> SystemClock::createTimer()
{
    return std::make_unique<QtAppTimer>();
}

QCoro::Task<> delay(TimerScheduler& scheduler, std::chrono::milliseconds interval)
{
    // The coroutine frame owns the timer, which must outlive the wait below.
    auto timer = scheduler.createTimer();
    timer->setSingleShot(true);
    timer->start(interval);
    co_await nextEmission(timer.get(), &AppTimer::timeout);
}
