/*
 * Runs the start-up steps in a fixed order, skipping those left unset. An exception from an
 * awaited step leaves run() at once, so the later steps, runApp included, do not happen.
 */
#include "app_startup.h"

#include "core/utils/async.h"

namespace app_startup {

namespace {
// Keeps the step (and whatever it captured) alive until its run ends, which
// may be long after the start-up has finished.
QCoro::Task<> keepAliveWhileRunning(std::function<QCoro::Task<>()> step)
{
    // A lambda coroutine reads its captures from the function object, so this frame holds its own
    // copy until the step ends.
    co_await step();
}

void startInBackground(const std::function<QCoro::Task<>()>& step, const QString& failurePrefix)
{
    if (step)
        fireAndForget(keepAliveWhileRunning(step), failurePrefix);
}
} // namespace

QCoro::Task<> run(StartupSteps steps)
{
    if (steps.initBindings)
        steps.initBindings();
    if (steps.loadEnvironment)
        co_await steps.loadEnvironment();
    if (steps.loadDateFormatting)
        co_await steps.loadDateFormatting();
    if (steps.initNotifications)
        co_await steps.initNotifications();
    startInBackground(steps.registerPushToken, QStringLiteral("[Notification] registerToken failed: "));
    startInBackground(steps.forcedHeartbeat, QStringLiteral("[Device] heartbeat gagal: "));
    startInBackground(steps.syncTutorials, QStringLiteral("Tutorial sync gagal: "));
    // An unset step gives the same default as a fresh start: the system theme, and below it a
    // collapsed sidebar.
    const ThemeMode themeMode = steps.loadSavedThemeMode ? co_await steps.loadSavedThemeMode() : ThemeMode::System;
    const bool navRailExpanded = steps.loadSavedNavRailExpanded ? co_await steps.loadSavedNavRailExpanded() : false;
    if (steps.runApp)
        steps.runApp(themeMode, navRailExpanded);
}

} // namespace app_startup
