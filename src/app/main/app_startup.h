#pragma once

#include "core/theme/theme_mode_provider.h"

#include <functional>

#include <QCoro/QCoroTask>

// The start-up of the app, one step each, in the order they run. Steps
// marked awaited finish before the next starts; the three background steps
// are started and not waited for (they report their own failures). A failing
// awaited step ends the start: the failure leaves runStartup and the root view
// never runs.
struct StartupSteps
{
    std::function<void()> initBindings;                                // 1
    std::function<QCoro::Task<>()> loadEnvironment;                    // 2, awaited
    std::function<QCoro::Task<>()> loadDateFormatting;                 // 3, awaited
    std::function<QCoro::Task<>()> initNotifications;                  // 4, awaited
    std::function<QCoro::Task<>()> registerPushToken;                  // 5, background
    std::function<QCoro::Task<>()> forcedHeartbeat;                    // 6, background
    std::function<QCoro::Task<>()> syncTutorials;                      // 7, background
    std::function<QCoro::Task<ThemeMode>()> loadSavedThemeMode;        // 8, awaited
    std::function<QCoro::Task<bool>()> loadSavedNavRailExpanded;       // 9, awaited
    std::function<void(ThemeMode themeMode, bool navRailExpanded)> runApp;  // 10
};

namespace app_startup {
QCoro::Task<> run(StartupSteps steps);
} // namespace app_startup
