/*
 * Starts coroutines that sleep on a timer scheduler and checks when, in which order and how often
 * they wake. Most tests use a fake clock that moves only when advanced, so they start the work,
 * advance the time and read the log straight away; one test waits on the real clock through the
 * event loop. The last test follows an exception out of a detached coroutine into a console line.
 */
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "console_capture.h"
#include "fakes.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// The scheduler and the log are held by reference across the suspension, so both must outlive the
// sleep; the mark is copied into the coroutine frame.
QCoro::Task<> sleepThenMark(TimerScheduler& timers, std::chrono::milliseconds ms, QStringList& log, QString mark)
{
    co_await delay(timers, ms);
    log << mark;
}

QCoro::Task<> throwsAfter(TimerScheduler& timers)
{
    co_await delay(timers, 10ms);
    throw std::runtime_error("socket closed");
}
} // namespace

class TimeAndConsoleTest : public QObject
{
    Q_OBJECT
private slots:
    void fakeTimersFireInDueOrderOnVirtualTime()
    {
        FakeClock clock;
        const QDateTime start = clock.now();
        QStringList log;
        // The returned task is dropped: a QCoro task starts at once and runs on without its task
        // object.
        sleepThenMark(clock, 800ms, log, QStringLiteral("late"));
        sleepThenMark(clock, 300ms, log, QStringLiteral("early"));
        clock.advance(299ms);
        QVERIFY(log.isEmpty());
        clock.advance(1ms);
        QCOMPARE(log, QStringList{QStringLiteral("early")});
        clock.advance(1s);
        QCOMPARE(log, (QStringList{QStringLiteral("early"), QStringLiteral("late")}));
        // The steps add up to 299 + 1 + 1000 = 1300 ms, although the last timer was due at 800 ms.
        QCOMPARE(clock.now(), start.addMSecs(1300));
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void repeatingFakeTimerFiresEachPeriod()
    {
        FakeClock clock;
        auto timer = clock.createTimer();
        timer->setSingleShot(false);
        QSignalSpy spy(timer.get(), &AppTimer::timeout);
        timer->start(3s);
        clock.advance(10s);
        // Within 10 s a 3 s period falls due at 3, 6 and 9 s.
        QCOMPARE(spy.count(), 3);
        timer->stop();
        clock.advance(10s);
        QCOMPARE(spy.count(), 3);
    }

    void systemClockDelayWaitsForRealTime()
    {
        SystemClock clock;
        QStringList log;
        sleepThenMark(clock, 20ms, log, QStringLiteral("done"));
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, QStringList{QStringLiteral("done")});
    }

    void fireAndForgetWritesTheFailureLineAndNeverThrows()
    {
        FakeClock clock;
        ConsoleCapture console;
        fireAndForget(throwsAfter(clock), QStringLiteral("[Device] heartbeat gagal: "));
        QVERIFY(console.lines.isEmpty());
        clock.advance(10ms);
        // The line is the given prefix followed directly by the exception's what() text.
        QCOMPARE(console.lines, QStringList{QStringLiteral("[Device] heartbeat gagal: socket closed")});
    }
};

QTEST_GUILESS_MAIN(TimeAndConsoleTest)
#include "tst_time_and_console.moc"
