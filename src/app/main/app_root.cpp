#include "app_root.h"

AppRoot::AppRoot(PlatformServices& services, QObject* parent) : QObject(parent), container_(&services) {}

AppRoot::~AppRoot() = default;
