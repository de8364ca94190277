/*
 * Hands out an identifier for this installation: a lookup goes to the copy in memory first, then
 * to the secure store, and failing both makes a new UUID and writes it back. The static get()
 * resolves the service through the container's provider and forwards to the member coroutine, so
 * callers that share a container share the held copy.
 */
#include "device_id_service.h"

#include "core/platform/platform_services.h"
#include "core/platform/secure_store.h"

#include <QPointer>
#include <QUuid>

using namespace Qt::StringLiterals;

const QString DeviceIdService::storageKey = u"device_install_id"_s;

DeviceIdService::DeviceIdService(SecureStore& store, QObject* parent) : QObject(parent), store_(store) {}

DeviceIdService& DeviceIdService::instance(ProviderContainer& container)
{
    return container.read(device_id_service::deviceIdServiceProvider);
}

QCoro::Task<QString> DeviceIdService::get(ProviderContainer& container)
{
    return instance(container).get();
}

QCoro::Task<QString> DeviceIdService::get()
{
    // A copy: QCoro's return_value moves from a non-const lvalue, which would
    // empty the held identifier.
    if (cached_)
        co_return QString(*cached_);

    // The service may be destroyed while the store is awaited; afterwards this pointer tells
    // whether cached_ can still be touched.
    QPointer<DeviceIdService> self(this);
    SecureStore& store = store_;
    std::optional<QString> id;
    try {
        id = co_await store.read(storageKey);
    } catch (const SecureStoreError&) {
        id.reset();
    }
    if (!id || id->isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        try {
            co_await store.write(storageKey, *id);
        } catch (const SecureStoreError&) {
            // Not kept: the next run makes another identifier.
        }
    }
    // Held even when the write failed, so later calls in this run get the same identifier.
    if (self)
        cached_ = id;
    co_return *id;
}

namespace device_id_service {
const Provider<DeviceIdService> deviceIdServiceProvider{
    "deviceIdServiceProvider",
    [](ProviderContainer& container) {
        return std::make_shared<DeviceIdService>(container.services().require<SecureStore>());
    }};
} // namespace device_id_service
