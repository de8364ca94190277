/*
 * Builds error and success notices whose colours follow the theme at the moment of the call. Both
 * ask themeIsDark, which lets an explicit mode decide and consults the platform only in system
 * mode.
 */
#include "admin_notices.h"

#include "core/di/provider_container.h"
#include "core/platform/platform_services.h"
#include "core/platform/system_appearance.h"
#include "core/theme/app_theme.h"
#include "core/theme/status_colors.h"
#include "core/theme/theme_mode_provider.h"

namespace admin_notices {

bool themeIsDark(ProviderContainer& container)
{
    const ThemeMode mode = container.read(theme_mode_provider::themeModeProvider).mode();
    if (mode == ThemeMode::System) {
        auto* appearance = container.services().find<SystemAppearance>();
        // Without an appearance service the system mode counts as light.
        return appearance && appearance->prefersDark();
    }
    return mode == ThemeMode::Dark;
}

Notice error(ProviderContainer& container, const QString& text)
{
    const ThemeData theme = themeIsDark(container) ? AppTheme::dark() : AppTheme::light();
    return Notice{.text = text, .backgroundColor = theme.scheme.error, .textColor = theme.scheme.onError};
}

Notice success(ProviderContainer& container, const QString& text)
{
    const QColor fill = app_theme::successColorFor(themeIsDark(container) ? Brightness::Dark : Brightness::Light);
    // The text colour is derived from the fill, so it follows when the success colour differs
    // between light and dark.
    return Notice{.text = text, .backgroundColor = fill, .textColor = status_colors::onFill(fill)};
}

} // namespace admin_notices
