#include "app_main.h"

#include "app_root.h"
#include "core/layout/nav_rail_expanded_provider.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/config/app_env.h"
#include "core/services/device_activity_service.h"
#include "core/services/notification_service.h"
#include "core/session/global_key.h"
#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/theme/app_fonts.h"
#include "core/utils/async.h"
#include "core/utils/console.h"
#include "core/utils/signal_wait.h"
#include "features/tutorial/data/tutorial_service.h"

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

namespace app_main {

namespace {

QCoro::Task<> nothing()
{
    co_return;
}

// Signals once, when the view has swapped its first frame or after a second,
// whichever comes first. (QTimer::timeout carries a private tag argument that
// QCoro's signal awaiter hands on as a null reference: await this instead.)
class FirstFrameWait : public QObject
{
    Q_OBJECT
public:
    explicit FirstFrameWait(QQuickWindow* window)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &FirstFrameWait::reached);
        // A threaded render loop swaps on its own thread: the timer, on this
        // one, fires on the first swap (a queued restart at 0 ms).
        connect(window, &QQuickWindow::frameSwapped, &timer_, [this] { timer_.start(0); }, Qt::QueuedConnection);
        timer_.start(1000);
    }

signals:
    void reached();

private:
    QTimer timer_;
};

// The background steps begin their work once the view has shown its first
// frame (or after a second, when it shows none): they touch the keychain and
// the network, which the first frame does not wait for.
QCoro::Task<> afterFirstFrame(QQuickWindow* window)
{
    FirstFrameWait wait(window);
    co_await nextEmission(&wait, &FirstFrameWait::reached);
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
    // The container exists from the start: the device services that start
    // before the root view live in it. Background steps keep it alive until
    // they end.
    auto container = std::make_shared<ProviderContainer>(&services);
    StartupSteps steps;
    // 1. The engine exists; the bundled typefaces are its last binding.
    steps.initBindings = [] { app_fonts::registerBundledFonts(); };
    // 2. The ".env" asset; a missing or empty file stops the start.
    steps.loadEnvironment = []() -> QCoro::Task<> {
        AppEnv::load();
        co_return;
    };
    // 3. QLocale carries the date names of every locale the screens use.
    steps.loadDateFormatting = nothing;
    // 4-6. Notifications, push registration and the forced heartbeat; the
    // two background steps touch the keychain only after the first frame.
    steps.initNotifications = [container] { return NotificationService::instance(*container).init(); };
    // coroutine-shape-ok: the steps own this lambda and startInBackground keeps a copy until it ends
    steps.registerPushToken = [container, window = &view]() -> QCoro::Task<> {
        auto shown = afterFirstFrame(window);
        co_await std::move(shown);
        auto& store = container->read(session_store::sessionStoreProvider);
        auto registration = NotificationService::instance(*container).registerToken(store);
        co_await std::move(registration);
    };
    // coroutine-shape-ok: the steps own this lambda and startInBackground keeps a copy until it ends
    steps.forcedHeartbeat = [container, window = &view]() -> QCoro::Task<> {
        auto shown = afterFirstFrame(window);
        co_await std::move(shown);
        auto heartbeat = DeviceActivityService::instance(*container).heartbeat(true);
        co_await std::move(heartbeat);
    };
    // 7. The tutorial synchronisation (started, not awaited; it never fails).
    steps.syncTutorials = [container] { return TutorialService::instance(*container).sync(); };
    // 8, 9. The saved theme mode and sidebar flag.
    auto* preferences = services.find<PreferenceStore>();
    // coroutine-shape-ok: the steps own this lambda and app_startup::run keeps them until it ends
    steps.loadSavedThemeMode = [preferences]() -> QCoro::Task<ThemeMode> {
        if (!preferences)
            co_return ThemeMode::System;
        co_return co_await theme_mode_provider::loadSavedThemeMode(*preferences);
    };
    // coroutine-shape-ok: the steps own this lambda and app_startup::run keeps them until it ends
    steps.loadSavedNavRailExpanded = [preferences]() -> QCoro::Task<bool> {
        if (!preferences)
            co_return false;
        co_return co_await nav_rail_expanded_provider::loadSavedNavRailExpanded(*preferences);
    };
    // 10. The container with the two start values, and the root view.
    steps.runApp = [&view, &owner, container](ThemeMode themeMode, bool navRailExpanded) {
        auto* root = new AppRoot(container, {themeMode, navRailExpanded}, rootHooks(*container), &owner);

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        view.setTitle(root->title());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        root->state().initState();
        // Compiling the root imports the module; the theme is attached before
        // the root exists, so its colour bindings are evaluated once, with it.
        const QUrl mainUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml"));
        auto* component = new QQmlComponent(view.engine(), mainUrl, &view);
        root->attachTheme(*view.engine());
        QObject* item = component->isReady()
                            ? component->createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(root)}})
                            : nullptr;
        for (const auto& error : component->errors())
            qWarning().noquote() << error.toString();
        view.setContent(mainUrl, component, item);
    };
    return steps;
}

MyAppHooks rootHooks(ProviderContainer& container)
{
    MyAppHooks hooks;
    auto* c = &container;
    hooks.readToken = [c] { return c->read(session_store::sessionStoreProvider).getToken(); };
    hooks.lifecycleHeartbeat = [c] {
        fireAndForget(DeviceActivityService::instance(*c).heartbeat(), QStringLiteral("[Device] heartbeat gagal: "));
    };
    hooks.publishRootKeys = [c](Navigator* navigator, NoticeArea* notices) {
        c->read(session_manager::appNavigatorKey).attach(navigator);
        c->read(session_manager::appScaffoldMessengerKey).attach(notices);
    };
    hooks.rootNavigator = [c] { return c->read(session_manager::appNavigatorKey).currentState(); };
    hooks.rootNotices = [c] { return c->read(session_manager::appScaffoldMessengerKey).currentState(); };
    return hooks;
}

void main(QQuickView& view, PlatformServices& services, QObject& owner,
          std::function<void(const QString& error)> onStartFailed)
{
    // Runs to its end on its own; the awaited steps may finish later.
    startGuarded(defaultSteps(view, services, owner), std::move(onStartFailed));
}

} // namespace app_main

#include "app_main.moc"
