#pragma once

#include "core/utils/clock.h"

#include <QObject>

#include <memory>

// A whole-second countdown on the injectable timers, for the resend waits of
// the one-time-code pages. `start(n)` replaces a running countdown; each
// second takes one off, and the last second ends it at 0. Destroying it
// stops its timer.
class Countdown : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)
    Q_PROPERTY(bool running READ running NOTIFY remainingChanged)
public:
    explicit Countdown(TimerScheduler& timers, QObject* parent = nullptr);
    ~Countdown() override;

    int remaining() const { return remaining_; }
    bool running() const { return remaining_ > 0; }

    void start(int seconds);
    void stop();

signals:
    void remainingChanged();

private:
    void tick();
    void setRemaining(int seconds);

    std::unique_ptr<AppTimer> timer_;
    int remaining_ = 0;
};
