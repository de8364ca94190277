#include "notification_service.h"

#include "device_activity_service.h"

#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/platform/push_messaging.h"
#include "core/utils/async.h"
#include "core/utils/console.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
// Built outside the co_await statement that uses it: g++ 12 rejects an
// initializer list there (docs/coroutines.md).
QJsonObject tokenBody(const QString& token)
{
    QJsonObject body;
    body.insert(u"token"_s, token);
    return body;
}
} // namespace

NotificationService::NotificationService(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container)
{
}

NotificationService::~NotificationService() = default;

NotificationService& NotificationService::instance(ProviderContainer& container)
{
    return container.read(notification_service::notificationServiceProvider);
}

QCoro::Task<> NotificationService::init()
{
    co_return;
}

QCoro::Task<> NotificationService::registerToken(AuthTokenStorage&)
{
    auto* push = container_.services().find<PushMessaging>();
    if (!push || !push->isSupported() || !initialised_)
        co_return;
    // Nothing initialises push messaging on this desktop, so registration
    // never goes further.
}

QCoro::Task<> NotificationService::unregisterToken(AuthTokenStorage& store)
{
    QPointer<NotificationService> self(this);
    try {
        co_await DeviceActivityService::instance(container_).logout();
        if (!self)
            co_return;

        const auto token = co_await store.getToken();
        if (!self || !token)
            co_return;

        QPointer<HttpClient> http = new HttpClient(http_recipes::revocationOptions(*token), this);
        if (pushToken_) {
            try {
                co_await http->del(u"/device-tokens"_s,
                                   HttpBody::json(tokenBody(*pushToken_)));
                if (self)
                    pushToken_.reset();
            } catch (...) {
                if (self)
                    console::line(u"[Notification] unregisterToken failed: "_s + describeCurrentException());
            }
            if (!self)
                co_return;
        }
        try {
            co_await http->post(u"/auth/logout"_s);
        } catch (...) {
            if (self)
                console::line(u"[Auth] revoke token failed: "_s + describeCurrentException());
        }
        delete http.data();
    } catch (...) {
        // Background work never fails its caller.
    }
}

namespace notification_service {
const Provider<NotificationService> notificationServiceProvider{
    "notificationServiceProvider",
    [](ProviderContainer& container) { return std::make_shared<NotificationService>(container); }};
} // namespace notification_service
