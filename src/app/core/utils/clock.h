#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <memory>

#include <QCoro/QCoroTask>

// Wall-clock time, injectable so that expiry rules and throttles are testable.
class Clock
{
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
};

// A one-shot or repeating timer created by a TimerScheduler.
class AppTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AppTimer() override;

    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
    bool isSingleShot() const { return singleShot_; }

signals:
    void timeout();

private:
    bool singleShot_ = true;
};

// Creates timers; the test version runs them on virtual time.
class TimerScheduler
{
public:
    virtual ~TimerScheduler();
    virtual std::unique_ptr<AppTimer> createTimer() = 0;
};

class SystemClock final : public Clock, public TimerScheduler
{
public:
    QDateTime now() const override;
    std::unique_ptr<AppTimer> createTimer() override;
};

// Suspends the calling coroutine for `interval` on the scheduler's time.
QCoro::Task<> delay(TimerScheduler& scheduler, std::chrono::milliseconds interval);
