#pragma once

#include "core/platform/platform_services.h"

#include <QObject>

class QQuickView;

// The engine side of the main window: owns the platform services and the
// plugin registry, and starts the app's entry function.
class EngineViewController : public QObject
{
    Q_OBJECT
public:
    explicit EngineViewController(QObject* parent = nullptr);
    ~EngineViewController() override;

    PluginRegistry& registry() { return registry_; }
    PlatformServices& services() { return services_; }

    // Engine-level services (clock, lifecycle) that are no plugin.
    void installInto(QQuickView& view);
    // Runs the app's entry function. When its start fails, the program ends
    // with a failure status (at once, when no window has shown yet).
    void run();
    bool startFailed() const { return startFailed_; }

private:
    PlatformServices services_;
    PluginRegistry registry_{services_};
    QQuickView* view_ = nullptr;
    bool startFailed_ = false;
};
