#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class ProviderContainer;
class PlatformServices;

// A process-wide holder: a named factory. Declare each one once, as an
// `extern const` in a header and defined in its source file, so that its
// address identifies it:
//
//     extern const Provider<AuthNotifier> authProvider;            // .h
//     const Provider<AuthNotifier> authProvider{"authProvider",    // .cpp
//         [](ProviderContainer& c) { return std::make_shared<AuthNotifier>(c); }};
template <typename T>
class Provider
{
public:
    using Factory = std::function<std::shared_ptr<T>(ProviderContainer&)>;

    Provider(const char* name, Factory factory) : name_(name), factory_(std::move(factory)) {}
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const char* name() const { return name_; }
    const Factory& factory() const { return factory_; }

private:
    const char* name_;
    Factory factory_;
};

class ProviderError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// Owns every process-wide holder. A holder is created by its factory on the
// first read and lives until the container is destroyed (in reverse order of
// creation). Overrides replace a factory or a value before the first read:
// the root uses them for start values, tests for fakes.
class ProviderContainer
{
public:
    explicit ProviderContainer(PlatformServices* services = nullptr);
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <typename T>
    T& read(const Provider<T>& provider)
    {
        return *readShared(provider);
    }

    template <typename T>
    std::shared_ptr<T> readShared(const Provider<T>& provider)
    {
        const void* key = &provider;
        if (auto it = entries_.find(key); it != entries_.end())
            return std::static_pointer_cast<T>(it->second);

        if (creating_.count(key))
            throw ProviderError(std::string("cyclic dependency while creating ") + provider.name());
        creating_[key] = true;
        std::shared_ptr<T> value;
        try {
            if (auto o = overrides_.find(key); o != overrides_.end())
                value = std::static_pointer_cast<T>(o->second(*this));
            else
                value = provider.factory()(*this);
        } catch (...) {
            // The cycle guard only: whatever the factory threw goes on to the
            // reader unchanged, and the provider can be read again.
            creating_.erase(key);
            throw;
        }
        creating_.erase(key);
        if (!value)
            throw ProviderError(std::string("factory returned nothing for ") + provider.name());
        entries_[key] = value;
        order_.push_back(key);
        return value;
    }

    // Replaces the provider's value for this container.
    template <typename T>
    void override(const Provider<T>& provider, std::shared_ptr<T> value)
    {
        overrideWith(provider, [value](ProviderContainer&) { return value; });
    }

    // Replaces the provider's factory for this container.
    template <typename T>
    void overrideWith(const Provider<T>& provider, typename Provider<T>::Factory factory)
    {
        const void* key = &provider;
        if (entries_.count(key))
            throw ProviderError(std::string("override after first read of ") + provider.name());
        overrides_[key] = [factory = std::move(factory)](ProviderContainer& c) -> std::shared_ptr<void> {
            return factory(c);
        };
    }

    template <typename T>
    bool isCreated(const Provider<T>& provider) const
    {
        return entries_.count(&provider) != 0;
    }

    // The platform services the host registered (tests register fakes).
    PlatformServices& services() const;

private:
    PlatformServices* services_;
    std::unordered_map<const void*, std::shared_ptr<void>> entries_;
    std::unordered_map<const void*, std::function<std::shared_ptr<void>(ProviderContainer&)>> overrides_;
    std::unordered_map<const void*, bool> creating_;
    std::vector<const void*> order_;
};
