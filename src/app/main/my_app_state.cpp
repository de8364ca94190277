/*
 * Runs the root view's start-up and turns deep links into pages. initState shows the splash page,
 * then hooks up the resume signal and the link source; dispose ends both subscriptions. A link,
 * whether it started the app or came later, passes through handleDeepLink, which classifies it, to
 * the coroutine runDeepLink, which waits and then opens the register page or the join-code page.
 * With no stored token, the join code is parked in the pending-code provider instead and a notice
 * asks for sign-in.
 */
#include "my_app_state.h"

#include "join_code_parser.h"
#include "pending_join_code.h"
#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/deep_link_source.h"
#include "core/platform/platform_services.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/console.h"


QString MyAppState::signInFirstNotice()
{
    return QStringLiteral("Silakan masuk atau daftar dulu untuk bergabung ke grup.");
}

MyAppState::MyAppState(ProviderContainer& container, MyAppHooks hooks, QObject* parent)
    : QObject(parent),
      container_(container),
      hooks_(std::move(hooks)),
      notices_(std::make_unique<QmlNoticeArea>(container.services().require<TimerScheduler>()))
{
    // Done in the body because navigator_ is declared before notices_: the notice area does not
    // exist yet while the navigator is constructed.
    navigator_.setEnvironment(&container_, notices_.get(), &container_.read(route_table::routeTableProvider));
}

MyAppState::~MyAppState()
{
    dispose();
}

Navigator* MyAppState::rootNavigator() const
{
    // A set hook's answer counts even when it is null, so callers check the pointer; the own
    // navigator serves when no hook is set.
    return hooks_.rootNavigator ? hooks_.rootNavigator() : const_cast<QmlNavigator*>(&navigator_);
}

NoticeArea* MyAppState::rootNotices() const
{
    return hooks_.rootNotices ? hooks_.rootNotices() : notices_.get();
}

void MyAppState::initState()
{
    // dispose() leaves started_ set, so a view that has closed cannot be opened again with the
    // same object.
    if (started_)
        return;
    started_ = true;
    if (hooks_.publishRootKeys)
        hooks_.publishRootKeys(&navigator_, notices_.get());
    navigator_.replaceAll(routes::to(SplashArgs{}));

    if (auto* lifecycle = container_.services().find<AppLifecycle>())
        lifecycleObserver_ = connect(lifecycle, &AppLifecycle::resumed, this, &MyAppState::didChangeAppLifecycleState);
    initDeepLinks();
}

void MyAppState::dispose()
{
    disconnect(lifecycleObserver_);
    disconnect(linkSubscription_);
    // The app-wide keys must not outlive the navigator and notice area.
    if (started_ && hooks_.publishRootKeys)
        hooks_.publishRootKeys(nullptr, nullptr);
}

void MyAppState::didChangeAppLifecycleState()
{
    // Only "resumed" reaches here; the heartbeat keeps its own throttle.
    if (hooks_.lifecycleHeartbeat)
        hooks_.lifecycleHeartbeat();
}

void MyAppState::initDeepLinks()
{
    if (deepLinkSource_) {
        console::line(QStringLiteral("[DeepLink] the link source is already set"));
        return;
    }
    deepLinkSource_ = container_.services().find<DeepLinkSource>();
    if (!deepLinkSource_)
        return;
    // The link that started the app: handled once the event loop delivers it.
    const QString initial = deepLinkSource_->initialLink();
    if (!initial.isEmpty()) {
        // Bound to `this`, so the queued call is dropped when the object is destroyed first.
        QMetaObject::invokeMethod(this, [this, initial] { handleDeepLink(initial); }, Qt::QueuedConnection);
    }
    linkSubscription_ = connect(deepLinkSource_, &DeepLinkSource::linkReceived, this, &MyAppState::handleDeepLink);
}

void MyAppState::handleDeepLink(const QString& link)
{
    const auto& parser = container_.read(join_code_parser::joinCodeParserProvider);
    deep_links::Action action = deep_links::classify(link, parser);
    if (action.kind == deep_links::Action::Kind::None)
        return;
    // The action moves into the coroutine's own frame, since this method returns while runDeepLink
    // is still waiting.
    fireAndForget(runDeepLink(std::move(action)), QStringLiteral("[DeepLink] "));
}

namespace {
// Built outside the co_await statements that use them: g++ 12 rejects an
// initializer list there (docs/coroutines.md).
Route registerRoute(const QString& phone)
{
    return routes::to(RegisterArgs{phone});
}

Route joinCodeRoute(const QString& code)
{
    return routes::to(JoinCodeDetailArgs{code});
}

Notice signInFirst()
{
    Notice notice;
    notice.text = MyAppState::signInFirstNotice();
    return notice;
}
} // namespace

QCoro::Task<> MyAppState::runDeepLink(deep_links::Action action)
{
    // The object may be destroyed during a wait, so `self` is checked before members are touched
    // again.
    QPointer<MyAppState> self(this);
    auto& timers = container_.services().require<TimerScheduler>();
    co_await delay(timers, deepLinkDelay);
    if (!self)
        co_return;

    if (action.kind == deep_links::Action::Kind::Register) {
        if (Navigator* navigator = rootNavigator())
            co_await navigator->push(registerRoute(action.value));
        co_return;
    }

    // Without a readToken hook the token stays empty and the user counts as signed out.
    std::optional<QString> token;
    if (hooks_.readToken)
        token = co_await hooks_.readToken();
    if (!self)
        co_return;
    if (token && !token->isEmpty()) {
        if (Navigator* navigator = rootNavigator())
            co_await navigator->push(joinCodeRoute(action.value));
        co_return;
    }
    container_.read(pending_join_code::pendingJoinCodeProvider).setCode(action.value);
    if (NoticeArea* notices = rootNotices())
        notices->show(signInFirst());
}
