/*
 * Assembles the running app around one shared container. The shorter constructors delegate to the
 * one that takes a container, which sets the start values, installs the wiring, fills the route
 * table and builds the root view's state last. attachTheme() is a separate step, since it needs a
 * QML engine.
 */
#include "app_root.h"

#include "app_route_registrations.h"
#include "shell_auth_wiring.h"
#include "core/layout/nav_rail_expanded_provider.h"
#include "core/navigation/route_table.h"
#include "core/platform/platform_services.h"
#include "core/platform/system_appearance.h"
#include "core/theme/app_theme_object.h"

#include <QQmlEngine>

AppRoot::AppRoot(PlatformServices& services, QObject* parent) : AppRoot(services, {}, {}, parent) {}

AppRoot::AppRoot(PlatformServices& services, StartValues start, MyAppHooks hooks, QObject* parent)
    : AppRoot(std::make_shared<ProviderContainer>(&services), start, std::move(hooks), parent)
{
}

AppRoot::AppRoot(std::shared_ptr<ProviderContainer> container, StartValues start, MyAppHooks hooks, QObject* parent)
    : QObject(parent), container_(std::move(container))
{
    // Both overrides come before anything else here touches the container, so whatever reads the
    // start values later gets the saved ones.
    container_->override(theme_mode_provider::initialThemeModeProvider, std::make_shared<ThemeMode>(start.themeMode));
    container_->override(nav_rail_expanded_provider::initialNavRailExpandedProvider,
                         std::make_shared<bool>(start.navRailExpanded));
    shell_auth_wiring::install(*container_);
    app_routes::registerAppRoutes(container_->read(route_table::routeTableProvider));
    state_ = std::make_unique<MyAppState>(*container_, std::move(hooks));
}

AppRoot::~AppRoot()
{
    // The root view's state uses the container: it goes first.
    state_.reset();
}

void AppRoot::attachTheme(QQmlEngine& engine)
{
    // The id is found only once the QML module is registered, so the caller compiles the root
    // component first.
    const int typeId = qmlTypeId("Tavelin", 1, 0, "Theme");
    auto* theme = engine.singletonInstance<AppThemeObject*>(typeId);
    if (theme)
        theme->attach(&container_->read(theme_mode_provider::themeModeProvider),
                      container_->services().find<SystemAppearance>());
}
