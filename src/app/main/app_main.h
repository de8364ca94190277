#pragma once

#include "app_startup.h"

#include <QString>

#include <functional>

class PlatformServices;
class QObject;
class QQuickView;

namespace app_main {

// The start-up steps of this app in `view`, state owned by `owner`. Steps
// that belong to services not part of this build yet are no-ops.
StartupSteps defaultSteps(QQuickView& view, PlatformServices& services, QObject& owner);

// The entry function the host runs once its window exists and its native
// plugins are registered: runs the start-up and shows the root view in
// `view`. When a step fails, the start ends there, no page shows and
// `onStartFailed` gets the step's error.
void main(QQuickView& view, PlatformServices& services, QObject& owner,
          std::function<void(const QString& error)> onStartFailed = {});

} // namespace app_main
