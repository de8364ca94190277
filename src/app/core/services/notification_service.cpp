/*
 * Runs the server side of a sign-out and carries the inactive push registration beside it.
 * unregisterToken works through its server steps in turn, checks that the service still exists
 * before using members after an await, and turns failures into console lines rather than
 * exceptions. The session store is only read here; clearing it is left to the caller.
 */
#include "notification_service.h"

#include "device_activity_service.h"

#include "core/network/http_recipes.h"
#include "core/network/one_call_client.h"
#include "core/platform/platform_services.h"
#include "core/platform/push_messaging.h"
#include "core/utils/async.h"
#include "core/session/session_store.h"
#include "core/utils/console.h"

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

QCoro::Task<> NotificationService::registerToken(SessionStore&)
{
    // The lookup may yield null, so a missing push service ends the call just as an unsupported
    // one does.
    auto* push = container_.services().find<PushMessaging>();
    if (!push || !push->isSupported() || !initialised_)
        co_return;
    // Nothing initialises push messaging on this desktop, so registration
    // never goes further.
}

QCoro::Task<> NotificationService::unregisterToken(SessionStore& store)
{
    QPointer<NotificationService> self(this);
    try {
        // The device sign-out comes first, before the bearer token is revoked.
        auto deviceLogout = DeviceActivityService::instance(container_).logout();
        co_await std::move(deviceLogout);
        if (!self)
            co_return;

        auto readToken = store.getToken();
        const auto token = co_await std::move(readToken);
        // The client below is built from the stored token, so without one both requests are
        // skipped.
        if (!self || !token)
            co_return;

        OneCallClient http(http_recipes::revocationOptions(*token), *this);
        if (pushToken_) {
            // An HttpException from the removal is caught here so that the revocation still runs;
            // an exception of another type goes to the outer handler and skips it.
            try {
                auto removal = http->del(u"/device-tokens"_s, HttpBody::json(tokenBody(*pushToken_)));
                co_await std::move(removal);
                // Dropped only once the server call has succeeded; after a failure the push token
                // stays held.
                if (self)
                    pushToken_.reset();
            } catch (const HttpException& error) {
                if (self)
                    console::line(u"[Notification] unregisterToken failed: "_s + error.message());
            }
            if (!self)
                co_return;
        }
        try {
            // This comes last because the removal above goes through the same client, built from
            // the token revoked here.
            auto revocation = http->post(u"/auth/logout"_s);
            co_await std::move(revocation);
        } catch (const HttpException& error) {
            if (self)
                console::line(u"[Auth] revoke token failed: "_s + error.message());
        }
    } catch (...) {
        // Background work never fails its caller; what went wrong is still told.
        console::line(u"[Notification] unregisterToken failed: "_s + describeCurrentException());
    }
}

namespace notification_service {
const Provider<NotificationService> notificationServiceProvider{
    "notificationServiceProvider",
    [](ProviderContainer& container) { return std::make_shared<NotificationService>(container); }};
} // namespace notification_service
