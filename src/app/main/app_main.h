#pragma once

#include "app_startup.h"
#include "my_app_state.h"

#include <QString>

#include <functional>

class PlatformServices;
class ProviderContainer;
class QObject;
class QQuickView;

namespace app_main {

// The start-up steps of this app in `view`, state owned by `owner`.
StartupSteps defaultSteps(QQuickView& view, PlatformServices& services, QObject& owner);

// What the root view reaches through the session and device services of
// `container`.
MyAppHooks rootHooks(ProviderContainer& container);

// The entry function the host runs once its window exists and its native
// plugins are registered: runs the start-up and shows the root view in
// `view`. When a step fails, the start ends there, no page shows and
// `onStartFailed` gets the step's error.
void main(QQuickView& view, PlatformServices& services, QObject& owner,
          std::function<void(const QString& error)> onStartFailed = {});

} // namespace app_main
