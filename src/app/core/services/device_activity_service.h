#pragma once

#include "core/di/provider_container.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

#include <QCoro/QCoroTask>

// Reports this installation to the server: the heartbeat (at most one per
// 300 seconds unless forced) and the device sign-out. Runs in the
// background: no operation ever fails its caller; a failure is one console
// line.
class DeviceActivityService : public QObject
{
    Q_OBJECT
public:
    static const QString installIdKey;  // preference "tvl_install_id"
    static constexpr std::chrono::seconds throttle{300};

    explicit DeviceActivityService(ProviderContainer& container, QObject* parent = nullptr);
    ~DeviceActivityService() override;

    static DeviceActivityService& instance(ProviderContainer& container);

    // The install identifier: 32 lower-case hex characters from a secure
    // random source, kept in the preference store (an empty one is replaced).
    QCoro::Task<QString> installId();
    // `install_id`, `app_version`, `app_build`; built once, then cached. When
    // reading them fails, a fallback map is cached and returned instead.
    QCoro::Task<QJsonObject> deviceInfo();

    // POST "/devices/heartbeat". Skipped when not forced and the last
    // successful heartbeat started less than 300 seconds ago, and when no
    // token is stored. A forced one still records its time.
    QCoro::Task<> heartbeat(bool force = false);
    // POST "/devices/logout" with the install identifier; on success the next
    // heartbeat is not throttled.
    QCoro::Task<> logout();

    // When the last successful heartbeat started.
    std::optional<QDateTime> lastHeartbeat() const { return lastHeartbeat_; }

private:
    ProviderContainer& container_;
    std::optional<QJsonObject> deviceInfo_;
    std::optional<QDateTime> lastHeartbeat_;
};

namespace device_activity_service {
extern const Provider<DeviceActivityService> deviceActivityServiceProvider;
} // namespace device_activity_service
