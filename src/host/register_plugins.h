#pragma once

#include <QString>

#include <array>

class PluginRegistry;
class PluginRegistrar;

// One native plugin: the key of its registrar and its registration entry
// (none for a plugin whose registrar is only fetched).
struct PluginEntry
{
    const char* key;
    void (*registerWith)(PluginRegistrar&);
};

// The native plugins in their fixed registration order.
const std::array<PluginEntry, 22>& pluginTable();

void registerPlugins(PluginRegistry& registry);
