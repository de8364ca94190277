#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

class PlatformServiceMissing : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the operating system provides to the app (keychain, preferences, URL
// opening, deep links ...), one implementation per interface. The host fills
// it at start; tests fill it with in-memory versions.
class PlatformServices
{
public:
    template <typename Interface>
    void provide(std::shared_ptr<Interface> implementation)
    {
        services_[std::type_index(typeid(Interface))] = std::move(implementation);
    }

    template <typename Interface>
    Interface* find() const
    {
        auto it = services_.find(std::type_index(typeid(Interface)));
        return it == services_.end() ? nullptr : static_cast<Interface*>(it->second.get());
    }

    template <typename Interface>
    Interface& require() const
    {
        if (auto* service = find<Interface>())
            return *service;
        throw PlatformServiceMissing(std::string("platform service not registered: ") + typeid(Interface).name());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> services_;
};

class PluginRegistry;

// Handed to one native plugin while it registers: what it provides goes into
// the registry's PlatformServices.
class PluginRegistrar
{
public:
    PluginRegistrar(PluginRegistry& registry, QString key) : registry_(registry), key_(std::move(key)) {}

    const QString& key() const { return key_; }

    template <typename Interface>
    void provide(std::shared_ptr<Interface> implementation);

    int providedCount() const { return provided_; }

private:
    PluginRegistry& registry_;
    QString key_;
    int provided_ = 0;
};

// The plugin registry the host registers its native plugins with, in its
// fixed order. Each plugin asks for a registrar under its own key.
class PluginRegistry
{
public:
    explicit PluginRegistry(PlatformServices& services) : services_(services) {}

    PluginRegistrar& registrarFor(const QString& key);

    // Keys in the order their registrars were fetched.
    QStringList keys() const;
    const PluginRegistrar* registrar(const QString& key) const;
    PlatformServices& services() { return services_; }

private:
    PlatformServices& services_;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars_;
};

template <typename Interface>
void PluginRegistrar::provide(std::shared_ptr<Interface> implementation)
{
    registry_.services().provide<Interface>(std::move(implementation));
    ++provided_;
}
