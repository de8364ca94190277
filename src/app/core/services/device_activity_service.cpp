/*
 * Sends heartbeat and sign-out requests that identify this installation by a random id kept in the
 * preferences. Both first read the session token and stop when there is none; the heartbeat then
 * sends the cached device info plus the current push token, the sign-out only the id.
 * lastHeartbeat_ links them: a successful heartbeat sets it, and a successful sign-out clears it.
 * Since the service can be destroyed while a coroutine is suspended, members are used after those
 * waits only once a QPointer shows it is still alive.
 */
#include "device_activity_service.h"

#include "notification_service.h"

#include "core/network/http_recipes.h"
#include "core/network/one_call_client.h"
#include "core/platform/app_version_info.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/session/session_store.h"
#include "core/utils/console.h"

#include <QPointer>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

const QString DeviceActivityService::installIdKey = u"tvl_install_id"_s;

namespace {
// Built outside the co_await statements that use them: g++ 12 rejects an
// initializer list there (docs/coroutines.md).
QJsonObject deviceInfoMap(const QString& installId, const QString& version, const QString& build)
{
    QJsonObject info;
    info.insert(u"install_id"_s, installId);
    info.insert(u"app_version"_s, version);
    info.insert(u"app_build"_s, build);
    return info;
}

QJsonObject installIdBody(const QString& installId)
{
    QJsonObject body;
    body.insert(u"install_id"_s, installId);
    return body;
}
} // namespace

// Keeps a reference, not ownership: the container must outlive the service.
DeviceActivityService::DeviceActivityService(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container)
{
}

DeviceActivityService::~DeviceActivityService() = default;

DeviceActivityService& DeviceActivityService::instance(ProviderContainer& container)
{
    return container.read(device_activity_service::deviceActivityServiceProvider);
}

// Has no co_await between reading and storing the id, so another coroutine on the same thread
// can't slip in and create a second one. Sixteen random bytes, each 0 to 255, give the 32 hex
// characters.
QCoro::Task<QString> DeviceActivityService::installId()
{
    auto& preferences = container_.services().require<PreferenceStore>();
    QString id = preferences.value(installIdKey).toString();
    if (id.isEmpty()) {
        QByteArray bytes(16, Qt::Uninitialized);
        for (auto& byte : bytes)
            byte = char(QRandomGenerator::system()->bounded(256));
        id = QString::fromLatin1(bytes.toHex());
        preferences.setValue(installIdKey, id);
    }
    co_return id;
}

QCoro::Task<QJsonObject> DeviceActivityService::deviceInfo()
{
    if (deviceInfo_)
        co_return *deviceInfo_;
    QPointer<DeviceActivityService> self(this);
    QJsonObject info;
    try {
        auto& version = container_.services().require<AppVersionInfo>();
        const QString id = co_await installId();
        info = deviceInfoMap(id, version.version(), version.buildNumber());
    } catch (...) {
        console::line(u"[Device] info gagal: "_s + describeCurrentException());
        const QString unknown = u"unknown"_s;
        info = deviceInfoMap(unknown, unknown, unknown);
    }
    // The result lives in the coroutine's own frame, so it can be returned even when the service
    // is gone; only the caching is skipped.
    if (self)
        deviceInfo_ = info;
    co_return info;
}

QCoro::Task<> DeviceActivityService::heartbeat(bool force)
{
    QPointer<DeviceActivityService> self(this);
    try {
        // Taken before any wait, so the throttle counts from the start of the request: one begun
        // at 10:00:00 and answered at 10:00:05 lets the next through at 10:05:00.
        const QDateTime now = container_.services().require<Clock>().now();
        // A gap of 299,999 ms is skipped and one of 300,000 ms passes.
        if (!force && lastHeartbeat_ && lastHeartbeat_->msecsTo(now) < std::chrono::milliseconds(throttle).count())
            co_return;

        auto store = container_.readShared(session_store::sessionStoreProvider);
        auto readToken = store->getToken();
        const auto token = co_await std::move(readToken);
        if (!self || !token)
            co_return;

        // This is a copy, so adding the push token below leaves the cached map unchanged, and each
        // heartbeat reads the token afresh.
        QJsonObject body = co_await deviceInfo();
        if (!self)
            co_return;
        if (const auto pushToken = NotificationService::instance(container_).pushToken())
            body.insert(u"fcm_token"_s, *pushToken);

        OneCallClient http(http_recipes::deviceOptions(*token), *this);
        auto post = http->post(u"/devices/heartbeat"_s, HttpBody::json(body));
        co_await std::move(post);
        if (!self)
            co_return;
        // Reached only when the post didn't throw; after a failure the earlier time stays, so the
        // failed attempt doesn't delay the next one.
        lastHeartbeat_ = now;
    } catch (...) {
        // An error that arrives after the service was destroyed is dropped silently.
        if (self)
            console::line(u"[Device] heartbeat gagal: "_s + describeCurrentException());
    }
}

QCoro::Task<> DeviceActivityService::logout()
{
    QPointer<DeviceActivityService> self(this);
    try {
        auto store = container_.readShared(session_store::sessionStoreProvider);
        auto readToken = store->getToken();
        const auto token = co_await std::move(readToken);
        if (!self || !token)
            co_return;
        // The stored id isn't removed on sign-out, so a later sign-in reports the same
        // installation.
        const QString id = co_await installId();

        OneCallClient http(http_recipes::deviceOptions(*token), *this);
        auto post = http->post(u"/devices/logout"_s, HttpBody::json(installIdBody(id)));
        co_await std::move(post);
        if (!self)
            co_return;
        // Without this, a heartbeat for a new session within 300 seconds of the last one would be
        // skipped. A missing token or failed post leaves the throttle as it was.
        lastHeartbeat_.reset();
    } catch (...) {
        if (self)
            console::line(u"[Device] logout gagal: "_s + describeCurrentException());
    }
}

namespace device_activity_service {
const Provider<DeviceActivityService> deviceActivityServiceProvider{
    "deviceActivityServiceProvider",
    [](ProviderContainer& container) { return std::make_shared<DeviceActivityService>(container); }};
} // namespace device_activity_service
