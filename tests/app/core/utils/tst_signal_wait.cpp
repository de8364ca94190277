#include "core/utils/signal_wait.h"
#include "fakes.h"
#include "task_runner.h"

#include <QTest>

#include <coroutine>
#include <exception>
#include <memory>

namespace {

class Emitter : public QObject
{
    Q_OBJECT
signals:
    void ping();
    void count(int value);
    void pair(const QString& name, int value);
};

// Awaits `count` until it has seen `until`, recording every resumption.
QCoro::Task<> countUntil(Emitter* emitter, int until, std::shared_ptr<QList<int>> seen)
{
    for (;;) {
        const std::optional<int> value = co_await nextEmission(emitter, &Emitter::count);
        seen->append(value.value_or(-1));
        if (value.value_or(until) >= until)
            co_return;
    }
}

// A coroutine that starts suspended and records whether it was resumed.
struct ResumeProbe
{
    struct promise_type
    {
        ResumeProbe get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

ResumeProbe resumeProbe(std::shared_ptr<bool> resumed)
{
    *resumed = true;
    co_return;
}

} // namespace

class SignalWaitTest : public QObject
{
    Q_OBJECT
private slots:
    // Emissions queued before the first is delivered resume the waiting
    // coroutine once, with the first emission's value; a coroutine that then
    // has finished is not resumed again (under the sanitizer a second
    // resumption is a use after free).
    void emissionsQueuedTogetherResumeOnce()
    {
        Emitter emitter;
        auto seen = std::make_shared<QList<int>>();
        auto outcome = startTask(countUntil(&emitter, 1, seen));
        emit emitter.count(1);
        emit emitter.count(2);
        emit emitter.count(3);
        QVERIFY(!outcome->done);  // resumed from the event loop, not inside the emission
        flushQueuedCalls();
        QTest::qWait(10);
        QVERIFY(outcome->done);
        QCOMPARE(*seen, QList<int>{1});
    }

    // A coroutine that waits again sees only emissions made after it did.
    void waitingAgainSeesOnlyLaterEmissions()
    {
        Emitter emitter;
        auto seen = std::make_shared<QList<int>>();
        auto outcome = startTask(countUntil(&emitter, 10, seen));
        emit emitter.count(1);
        emit emitter.count(2);
        flushQueuedCalls();
        flushQueuedCalls();
        QCOMPARE(*seen, QList<int>{1});
        QVERIFY(!outcome->done);
        emit emitter.count(10);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(*seen, (QList<int>{1, 10}));
    }

    // The signal's arguments come back: none, one, or several as a tuple.
    void givesTheSignalsArguments()
    {
        Emitter emitter;
        auto ping = [](Emitter* e) -> QCoro::Task<bool> { co_return (co_await nextEmission(e, &Emitter::ping)).has_value(); };
        auto pair = [](Emitter* e) -> QCoro::Task<std::tuple<QString, int>> {
            co_return *(co_await nextEmission(e, &Emitter::pair));
        };
        auto pinged = startTask(ping(&emitter));
        auto paired = startTask(pair(&emitter));
        emit emitter.ping();
        emit emitter.pair(QStringLiteral("a"), 7);
        QTRY_VERIFY(pinged->done && paired->done);
        QVERIFY(*pinged->value);
        QCOMPARE(*paired->value, std::make_tuple(QStringLiteral("a"), 7));
    }

    // No object: none at once, without waiting.
    void noObjectGivesNoneAtOnce()
    {
        auto wait = [](Emitter* e) -> QCoro::Task<bool> { co_return (co_await nextEmission(e, &Emitter::ping)).has_value(); };
        auto outcome = startTask(wait(nullptr));
        QVERIFY(outcome->done);
        QVERIFY(!*outcome->value);
    }

    // An emission queued for a coroutine that is gone touches nothing of it:
    // the frame that waited is destroyed, then the queued call arrives.
    void aQueuedEmissionAfterTheWaiterIsGoneIsDropped()
    {
        Emitter emitter;
        auto resumed = std::make_shared<bool>(false);
        ResumeProbe probe = resumeProbe(resumed);
        auto awaiter = std::make_unique<SignalWait<Emitter, decltype(&Emitter::ping)>>(&emitter, &Emitter::ping);
        QVERIFY(!awaiter->await_ready());
        awaiter->await_suspend(probe.handle);
        emit emitter.ping();
        awaiter.reset();
        flushQueuedCalls();
        QTest::qWait(10);
        QVERIFY(!*resumed);
        probe.handle.destroy();

        // The same with the awaiter kept: the emission resumes it.
        ResumeProbe kept = resumeProbe(resumed);
        SignalWait<Emitter, decltype(&Emitter::ping)> waiting(&emitter, &Emitter::ping);
        waiting.await_suspend(kept.handle);
        emit emitter.ping();
        QTRY_VERIFY(*resumed);
        kept.handle.destroy();
    }
};

QTEST_GUILESS_MAIN(SignalWaitTest)
#include "tst_signal_wait.moc"
