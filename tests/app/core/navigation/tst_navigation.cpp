/*
 * Runs a page stack and the screen states bound to its pages through their life, with a recording
 * navigator and a clock moved by hand. A push is a coroutine that waits until its page leaves the
 * stack: a pop hands it a value, any other way of closing tested here an invalid one. That result
 * arrives through queued calls, so a test flushes them before reading it. A screen state is
 * unmounted when its page closes, and work it launched and guarded then ends at its next await
 * without a message.
 */
#include "core/navigation/screen_state.h"
#include "core/utils/app_exception.h"
#include "console_capture.h"
#include "test_platform.h"

#include <QTest>

#include <optional>

namespace {
// Starts a push and keeps what it completes with.
struct PushProbe
{
    // Empty means the push is still waiting; holding an invalid QVariant means it completed with
    // none. The tests depend on telling these two apart.
    std::optional<QVariant> result;

    // The route is taken by value so that it lives in the coroutine's frame. A QCoro task starts
    // at once and goes on when its Task object is dropped, so callers ignore the return value, but
    // the probe must outlive the wait because the result is written into it.
    QCoro::Task<> run(Navigator& navigator, Route route)
    {
        result = co_await navigator.push(std::move(route));
    }
};

// Opens a screen state to the tests: it counts its disposals and shows whether a coroutine got
// past its wait.
class ProbeScreenState : public ScreenState
{
public:
    using ScreenState::ScreenState;

    bool reachedAfterAwait = false;
    int disposeCount = 0;

    // Waits on the clock, then touches the state: only reached while still mounted.
    QCoro::Task<> waitThenWork(TimerScheduler& timers)
    {
        auto wait = delay(timers, std::chrono::milliseconds(100));
        // Once the state is disposed or destroyed, the coroutine must end here, because the next
        // line writes to a member.
        co_await guarded(wait);
        reachedAfterAwait = true;
    }

    void start(QCoro::Task<> task) { launch(std::move(task)); }

protected:
    void onDispose() override { ++disposeCount; }
};

QCoro::Task<> failingTask()
{
    // The co_return below can't be reached but makes this function a coroutine. Without it the
    // exception would be thrown at the call, before there is a task to launch.
    throw AppException(QStringLiteral("boom"));
    co_return;
}
} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT
private slots:
    void pushCompletesWithThePoppedValue()
    {
        RecordingNavigator navigator;
        navigator.startWith({QStringLiteral("/home")});
        PushProbe probe;
        probe.run(navigator, {QStringLiteral("/detail"), {{QStringLiteral("id"), 7}}});
        // The page is still open, so the push has not completed.
        QVERIFY(!probe.result);
        QCOMPARE(navigator.currentRoute().arguments.value(QStringLiteral("id")).toInt(), 7);

        navigator.pop(true);
        flushQueuedCalls();
        QVERIFY(probe.result.has_value());
        QCOMPARE(*probe.result, QVariant(true));
        // The starting page is not recorded as an operation.
        QCOMPARE(navigator.kinds(), (QStringList{QStringLiteral("push"), QStringLiteral("pop")}));
    }

    // Replacing, replacing everything, removing and destroying the navigator
    // all complete a waiting push with none.
    void closedPagesCompleteWithNone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("replace") << "replace";
        QTest::newRow("replaceAll") << "replaceAll";
        QTest::newRow("remove") << "remove";
        QTest::newRow("popToFirst") << "popToFirst";
        QTest::newRow("destroyed") << "destroyed";
    }
    void closedPagesCompleteWithNone()
    {
        QFETCH(QString, how);
        auto navigator = std::make_unique<RecordingNavigator>();
        navigator->startWith({QStringLiteral("/home")});
        PushProbe probe;
        probe.run(*navigator, {QStringLiteral("/detail")});
        // Taken while the page is on top, as its id is needed after it has closed.
        const PageId detail = navigator->currentPage();

        if (how == "replace")
            navigator->replace({QStringLiteral("/other")}, Transition::None);
        else if (how == "replaceAll")
            navigator->replaceAll({QStringLiteral("/login")});
        else if (how == "remove")
            navigator->removePage(detail);
        else if (how == "popToFirst")
            navigator->popToFirst();
        else
            navigator.reset();

        flushQueuedCalls();
        QVERIFY(probe.result.has_value());
        QVERIFY(!probe.result->isValid());
        // In the destroyed case there is no navigator left to ask.
        if (navigator) {
            QVERIFY(!navigator->contains(detail));
            QVERIFY(!navigator->isActive(detail));
        }
    }

    void stackShapeAfterEachOperation()
    {
        RecordingNavigator navigator;
        const PageId home = navigator.startWith({QStringLiteral("/home")});
        QVERIFY(navigator.isActive(home));
        navigator.push({QStringLiteral("/a")});
        const PageId a = navigator.currentPage();
        navigator.push({QStringLiteral("/b")});
        QCOMPARE(navigator.depth(), 3);
        QVERIFY(!navigator.isActive(a));

        // Goes from home, a, b to home, b.
        navigator.removePage(a);  // from the middle, the top stays
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.currentRoute().name, QStringLiteral("/b"));

        navigator.replace({QStringLiteral("/c")}, Transition::None);
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.operations.last().transition, Transition::None);

        navigator.replaceAll({QStringLiteral("/login")});
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.currentRoute().name, QStringLiteral("/login"));

        // Back to the first page from three deep; on the first page it stays.
        const PageId login = navigator.currentPage();
        navigator.push({QStringLiteral("/x")});
        navigator.push({QStringLiteral("/y")});
        navigator.push({QStringLiteral("/z")});
        navigator.popToFirst();
        QCOMPARE(navigator.depth(), 1);
        // The same page id as before the three pushes: the first page was uncovered, not built
        // anew.
        QVERIFY(navigator.isActive(login));
        navigator.popToFirst();
        QCOMPARE(navigator.depth(), 1);
    }

    void backIsRefusedOnBlockedOrLastPage()
    {
        RecordingNavigator navigator;
        navigator.startWith({QStringLiteral("/home")});
        QVERIFY(!navigator.maybePop());  // the only page stays

        navigator.push({QStringLiteral("/update")});
        // The block belongs to one page id, so it must be lifted for that same page before going
        // back works again.
        navigator.setBackBlocked(navigator.currentPage(), true);
        QVERIFY(!navigator.maybePop());
        QCOMPARE(navigator.depth(), 2);

        navigator.setBackBlocked(navigator.currentPage(), false);
        QVERIFY(navigator.maybePop());
        QCOMPARE(navigator.depth(), 1);
    }

    void screenStateUnmountsWhenItsPageCloses()
    {
        TestPlatform platform;
        platform.navigator.startWith({QStringLiteral("/home")});
        platform.navigator.push({QStringLiteral("/detail")});
        ProbeScreenState state(*platform.container, platform.navigator, platform.notices);
        // Ties the state to the page on top; from here on, closing that page disposes the state.
        state.setPageId(platform.navigator.currentPage());
        QVERIFY(state.mounted());

        platform.navigator.pop();
        QVERIFY(!state.mounted());
        QCOMPARE(state.disposeCount, 1);
        // A second dispose must not run onDispose again, since the page's closing and the owner
        // may both ask for it.
        state.dispose();
        QCOMPARE(state.disposeCount, 1);
    }

    // A coroutine that outlives its screen stops silently: whether the page
    // was closed or the state object destroyed while it waited.
    void guardStopsWorkAfterThePageCloses()
    {
        TestPlatform platform;
        ConsoleCapture console;
        auto state = std::make_unique<ProbeScreenState>(*platform.container, platform.navigator, platform.notices);
        state->start(state->waitThenWork(*platform.clock));
        // The clock reaches the 100 ms delay and resumes the coroutine within this call, so the
        // flag can be read right after.
        platform.clock->advance(std::chrono::milliseconds(100));
        QVERIFY(state->reachedAfterAwait);

        // Cleared so that the second run can't pass on the first run's result.
        state->reachedAfterAwait = false;
        state->start(state->waitThenWork(*platform.clock));
        state->dispose();
        platform.clock->advance(std::chrono::milliseconds(100));
        QVERIFY(!state->reachedAfterAwait);

        auto doomed = std::make_unique<ProbeScreenState>(*platform.container, platform.navigator, platform.notices);
        doomed->start(doomed->waitThenWork(*platform.clock));
        // The coroutine is still waiting with a pointer to this object, so the guard has to notice
        // the destruction and not just a disposal.
        doomed.reset();
        platform.clock->advance(std::chrono::milliseconds(100));  // must not touch the freed state
        // Work that was stopped is not a failure and must leave no line on the console.
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    void launchedFailuresGoToTheConsole()
    {
        TestPlatform platform;
        ConsoleCapture console;
        ProbeScreenState state(*platform.container, platform.navigator, platform.notices);
        state.start(failingTask());
        // The task throws before any await, so its message is already there when start returns.
        QVERIFY(console.contains(QStringLiteral("boom")));
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
