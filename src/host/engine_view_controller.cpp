/*
 * Sets up the engine side of the main window. installInto registers the platform services and
 * remembers the view; run then starts the app's entry function with both, and does nothing if no
 * view was installed. A failed start closes the view and ends the event loop with status 1.
 */
#include "engine_view_controller.h"

#include "main/app_main.h"
#include "linux/portal_appearance.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/application_support.h"
#include "core/utils/clock.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QStandardPaths>

namespace {

class GuiAppLifecycle final : public AppLifecycle
{
public:
    GuiAppLifecycle()
    {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // An activation with no inactive state before it emits nothing; active, inactive,
            // active emits once, at the last change.
            if (state == Qt::ApplicationActive && wasInactive_)
                emit resumed();
            wasInactive_ = state != Qt::ApplicationActive;
        });
    }

private:
    bool wasInactive_ = false;
};

// The application's data location ("~/.local/share/<organisation>/<app>").
class DataLocationSupport final : public ApplicationSupport
{
public:
    QString directory() const override { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
};

} // namespace

EngineViewController::EngineViewController(QObject* parent) : QObject(parent) {}

// Done by hand because QObject deletes children in its own destructor, which runs after services_
// is already destroyed.
EngineViewController::~EngineViewController()
{
    // The app's state uses the services: release it while they still exist.
    qDeleteAll(children());
}

void EngineViewController::installInto(QQuickView& view)
{
    view_ = &view;
    auto clock = std::make_shared<SystemClock>();
    services_.provide<Clock>(clock);
    services_.provide<TimerScheduler>(clock);
    services_.provide<AppLifecycle>(std::make_shared<GuiAppLifecycle>());
    services_.provide<SystemAppearance>(std::make_shared<PortalSystemAppearance>());
    services_.provide<ApplicationSupport>(std::make_shared<DataLocationSupport>());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
}

void EngineViewController::run()
{
    if (!view_)
        return;
    app_main::main(*view_, services_, *this, [this](const QString&) {
        startFailed_ = true;
        if (view_)
            view_->close();
        // exit() has no effect before the event loop runs, so it is queued to be delivered inside
        // the loop.
        QMetaObject::invokeMethod(qGuiApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
}
