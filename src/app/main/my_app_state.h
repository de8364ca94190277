#pragma once

#include "deep_link_router.h"
#include "core/navigation/qml_navigator.h"
#include "core/navigation/qml_notice_area.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class DeepLinkSource;
class ProviderContainer;

// What the root view reaches through the session and device services.
struct MyAppHooks
{
    // The stored bearer token; none when there is none or it cannot be read.
    std::function<QCoro::Task<std::optional<QString>>()> readToken;
    // Starts a heartbeat without force and without waiting.
    std::function<void()> lifecycleHeartbeat;
    // Makes the root navigator and notice area reachable app-wide.
    std::function<void(Navigator*, NoticeArea*)> publishRootKeys;
    // The root navigator and notice area as the app-wide keys give them (null
    // while they do not exist).
    std::function<Navigator*()> rootNavigator;
    std::function<NoticeArea*()> rootNotices;
};

// The state of the root view: the root navigation stack and notice area, the
// lifecycle heartbeat and the deep links.
class MyAppState : public QObject
{
    Q_OBJECT
public:
    static constexpr auto title = "Tavelin";
    static constexpr std::chrono::milliseconds deepLinkDelay{800};
    static QString signInFirstNotice();

    MyAppState(ProviderContainer& container, MyAppHooks hooks, QObject* parent = nullptr);
    ~MyAppState() override;

    QmlNavigator* navigator() { return &navigator_; }
    QmlNoticeArea* notices() { return notices_.get(); }

    // The root view opens: first page, lifecycle observer, deep links.
    void initState();
    // The root view closes: stop observing and drop the link subscription.
    void dispose();

    void didChangeAppLifecycleState();
    void handleDeepLink(const QString& link);

private:
    void initDeepLinks();
    QCoro::Task<> runDeepLink(deep_links::Action action);
    Navigator* rootNavigator() const;
    NoticeArea* rootNotices() const;

    ProviderContainer& container_;
    MyAppHooks hooks_;
    QmlNavigator navigator_;
    std::unique_ptr<QmlNoticeArea> notices_;
    QPointer<DeepLinkSource> deepLinkSource_;
    QMetaObject::Connection linkSubscription_;
    QMetaObject::Connection lifecycleObserver_;
    bool started_ = false;
};
