#include "app_main.h"

#include "app_root.h"
#include "core/layout/nav_rail_expanded_provider.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/platform/secure_store.h"
#include "core/theme/app_fonts.h"
#include "core/utils/async.h"
#include "core/utils/console.h"

#include <QLocale>
#include <QQmlEngine>
#include <QQuickView>

namespace app_main {

namespace {

QCoro::Task<> nothing()
{
    co_return;
}

// The bearer token as the session store keeps it; none on any failure.
QCoro::Task<std::optional<QString>> readStoredToken(SecureStore* store)
{
    if (!store)
        co_return std::nullopt;
    try {
        co_return co_await store->read(QStringLiteral("auth_token"));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> startGuarded(StartupSteps steps, std::function<void(const QString&)> onStartFailed)
{
    try {
        co_await app_startup::run(std::move(steps));
    } catch (...) {
        const QString error = describeCurrentException();
        console::line(QStringLiteral("[Startup] ") + error);
        if (onStartFailed)
            onStartFailed(error);
    }
}

} // namespace

StartupSteps defaultSteps(QQuickView& view, PlatformServices& services, QObject& owner)
{
    StartupSteps steps;
    // 1. The engine exists; the bundled typefaces are its last binding.
    steps.initBindings = [] { app_fonts::registerBundledFonts(); };
    // 2. The ".env" asset: read by the configuration (AppEnv) once it is part
    //    of the app.
    steps.loadEnvironment = nothing;
    // 3. QLocale carries the date names of every locale the screens use.
    steps.loadDateFormatting = nothing;
    // 4-6. Notifications, push registration and the forced heartbeat belong
    //      to the device services.
    steps.initNotifications = nothing;
    steps.registerPushToken = nothing;
    steps.forcedHeartbeat = nothing;
    // 7. The tutorial synchronisation.
    steps.syncTutorials = nothing;
    // 8, 9. The saved theme mode and sidebar flag.
    auto* preferences = services.find<PreferenceStore>();
    steps.loadSavedThemeMode = [preferences]() -> QCoro::Task<ThemeMode> {
        if (!preferences)
            co_return ThemeMode::System;
        co_return co_await theme_mode_provider::loadSavedThemeMode(*preferences);
    };
    steps.loadSavedNavRailExpanded = [preferences]() -> QCoro::Task<bool> {
        if (!preferences)
            co_return false;
        co_return co_await nav_rail_expanded_provider::loadSavedNavRailExpanded(*preferences);
    };
    // 10. The container with the two start values, and the root view.
    steps.runApp = [&view, &services, &owner](ThemeMode themeMode, bool navRailExpanded) {
        MyAppHooks hooks;
        auto* secureStore = services.find<SecureStore>();
        hooks.readToken = [secureStore] { return readStoredToken(secureStore); };
        auto* root = new AppRoot(services, {themeMode, navRailExpanded}, std::move(hooks), &owner);

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        view.setTitle(root->title());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        root->state().initState();
        view.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(root)}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
        root->attachTheme(*view.engine());
    };
    return steps;
}

void main(QQuickView& view, PlatformServices& services, QObject& owner,
          std::function<void(const QString& error)> onStartFailed)
{
    // Runs to its end on its own; the awaited steps may finish later.
    startGuarded(defaultSteps(view, services, owner), std::move(onStartFailed));
}

} // namespace app_main
