#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class SecureStore;

// The device identifier: a random version-4 UUID kept in the keychain under
// "device_install_id", made at its first need and held in memory once read.
class DeviceIdService : public QObject
{
    Q_OBJECT
public:
    static const QString storageKey;  // "device_install_id"

    explicit DeviceIdService(SecureStore& store, QObject* parent = nullptr);

    static DeviceIdService& instance(ProviderContainer& container);
    // The identifier; never fails (a failed keychain read counts as absent,
    // a failed write is ignored).
    static QCoro::Task<QString> get(ProviderContainer& container);
    QCoro::Task<QString> get();

private:
    SecureStore& store_;
    std::optional<QString> cached_;
};

namespace device_id_service {
extern const Provider<DeviceIdService> deviceIdServiceProvider;
} // namespace device_id_service
