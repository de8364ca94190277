/*
 * Keeps one registrar per plugin key, in the order of first request.
 */
#include "platform_services.h"

PluginRegistrar& PluginRegistry::registrarFor(const QString& key)
{
    for (auto& registrar : registrars_) {
        if (registrar->key() == key)
            return *registrar;
    }
    // Each registrar is allocated separately, so references handed out earlier stay valid when the
    // vector grows.
    registrars_.push_back(std::make_unique<PluginRegistrar>(*this, key));
    return *registrars_.back();
}

QStringList PluginRegistry::keys() const
{
    QStringList result;
    for (const auto& registrar : registrars_)
        result << registrar->key();
    return result;
}

// Unlike registrarFor(), this never creates a registrar.
const PluginRegistrar* PluginRegistry::registrar(const QString& key) const
{
    for (const auto& registrar : registrars_) {
        if (registrar->key() == key)
            return registrar.get();
    }
    return nullptr;
}
