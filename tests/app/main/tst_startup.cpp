// The start-up runs its steps in order, waits only for the awaited ones, and
// stops before the root view when the environment cannot be loaded.
#include "main/app_startup.h"
#include "core/utils/app_exception.h"
#include "console_capture.h"
#include "test_platform.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// Drives the start-up with fake steps that write their names to one shared list, so a test can
// compare the exact order. Time is a FakeClock: a step that waits goes on when the test advances
// the clock. Each test takes allSteps(), replaces a step if it needs to, starts the run through
// runCatching and then moves the clock before it looks at the list.
struct Recorder
{
    QStringList steps;
    FakeClock clock;

    // An awaited step that takes `duration` of virtual time.
    std::function<QCoro::Task<>()> timed(QString name, std::chrono::milliseconds duration)
    {
        // The coroutine reaches its captures through the closure, so the std::function that holds
        // it has to live until the step has resumed for the last time.
        return [this, name, duration]() -> QCoro::Task<> {
            steps << name + QStringLiteral(":start");
            co_await delay(clock, duration);
            steps << name + QStringLiteral(":end");
        };
    }

    StartupSteps allSteps()
    {
        StartupSteps s;
        s.initBindings = [this] { steps << QStringLiteral("bindings"); };
        s.loadEnvironment = timed(QStringLiteral("env"), 10ms);
        s.loadDateFormatting = timed(QStringLiteral("dates"), 10ms);
        s.initNotifications = timed(QStringLiteral("notifications"), 10ms);
        // The background steps take far longer than everything else.
        s.registerPushToken = timed(QStringLiteral("push"), 60s);
        s.forcedHeartbeat = timed(QStringLiteral("heartbeat"), 60s);
        s.syncTutorials = timed(QStringLiteral("tutorials"), 60s);
        s.loadSavedThemeMode = [this]() -> QCoro::Task<ThemeMode> {
            steps << QStringLiteral("themeMode");
            co_await delay(clock, 10ms);
            co_return ThemeMode::Dark;
        };
        s.loadSavedNavRailExpanded = [this]() -> QCoro::Task<bool> {
            steps << QStringLiteral("navRail");
            co_await delay(clock, 10ms);
            co_return true;
        };
        // Writes both arguments as numbers, so Dark and true read as "runApp(2,1)".
        s.runApp = [this](ThemeMode mode, bool rail) {
            steps << QStringLiteral("runApp(%1,%2)").arg(int(mode)).arg(rail);
        };
        return s;
    }
};

// The tests drop the returned task: a QCoro task starts at once and goes on without its handle.
// `failure` is a reference and has to outlive the run. Exceptions other than AppException are not
// caught here.
QCoro::Task<> runCatching(StartupSteps steps, QString& failure)
{
    try {
        co_await app_startup::run(std::move(steps));
    } catch (const AppException& e) {
        failure = e.message();
    }
}
} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void stepsRunInOrderAndTheBackgroundOnesAreNotAwaited()
    {
        Recorder r;
        QString failure;
        runCatching(r.allSteps(), failure);
        // Far more than the few 10 ms waits need and far less than the 60 s of a background step,
        // so awaiting one of those would keep runApp off the list.
        r.clock.advance(1s);
        QVERIFY(failure.isEmpty());
        QCOMPARE(r.steps, (QStringList{
                              "bindings", "env:start", "env:end", "dates:start", "dates:end",
                              "notifications:start", "notifications:end",
                              "push:start", "heartbeat:start", "tutorials:start",
                              "themeMode", "navRail", "runApp(2,1)",
                          }));
        // The background steps go on after the root view started.
        r.clock.advance(60s);
        // The background steps began at 30 ms, after three waits of 10 ms, and end at 60.03 s. The
        // clock now stands at 61 s.
        QVERIFY(r.steps.endsWith(QStringLiteral("tutorials:end")));
    }

    void aMissingEnvironmentStopsTheStartBeforeAnyPage()
    {
        Recorder r;
        StartupSteps steps = r.allSteps();
        // The co_return after the throw is not reached, but it makes the lambda a coroutine: the
        // exception travels in the task instead of leaving the call itself.
        steps.loadEnvironment = [&r]() -> QCoro::Task<> {
            r.steps << QStringLiteral("env");
            throw AppException(QStringLiteral("the environment file is empty"));
            co_return;
        };
        QString failure;
        runCatching(std::move(steps), failure);
        // Longer than the longest step, so a step started by mistake would have had time to show
        // up.
        r.clock.advance(120s);
        QCOMPARE(failure, QStringLiteral("the environment file is empty"));
        QCOMPARE(r.steps, (QStringList{"bindings", "env"}));
    }

    void aFailingBackgroundStepOnlyWritesToTheConsole()
    {
        ConsoleCapture console;
        Recorder r;
        StartupSteps steps = r.allSteps();
        steps.syncTutorials = []() -> QCoro::Task<> {
            throw AppException(QStringLiteral("offline"));
            co_return;
        };
        QString failure;
        runCatching(std::move(steps), failure);
        r.clock.advance(1s);
        QVERIFY(failure.isEmpty());
        // The root view still started, and `failure` stayed empty: the exception did not reach the
        // caller of run.
        QVERIFY(r.steps.contains(QStringLiteral("runApp(2,1)")));
        QVERIFY(console.lines.contains(QStringLiteral("Tutorial sync gagal: offline")));
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
