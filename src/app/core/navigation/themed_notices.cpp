/*
 * Builds notices with their colours already filled in. The theme is worked out afresh on each call
 * from the container's mode setting, so a later change of mode affects only notices built
 * afterwards.
 */
#include "themed_notices.h"

#include "core/di/provider_container.h"
#include "core/platform/platform_services.h"
#include "core/platform/system_appearance.h"
#include "core/theme/status_colors.h"
#include "core/theme/theme_mode_provider.h"

namespace themed_notices {

ThemeData currentTheme(ProviderContainer& container)
{
    const ThemeMode mode = container.read(theme_mode_provider::themeModeProvider).mode();
    bool dark = mode == ThemeMode::Dark;
    if (mode == ThemeMode::System) {
        auto* appearance = container.services().find<SystemAppearance>();
        // Where no SystemAppearance service is registered, mode "system" falls back to light.
        dark = appearance && appearance->prefersDark();
    }
    return dark ? AppTheme::dark() : AppTheme::light();
}

Notice error(ProviderContainer& container, const QString& text)
{
    const ThemeData theme = currentTheme(container);
    return {.text = text, .backgroundColor = theme.scheme.error, .textColor = theme.scheme.onError};
}

Notice success(ProviderContainer& container, const QString& text)
{
    const QColor fill = app_theme::successColor(currentTheme(container));
    // The text colour is computed from the fill instead of being read from the scheme, so it
    // follows whichever success colour the theme yields.
    return {.text = text, .backgroundColor = fill, .textColor = status_colors::onFill(fill)};
}

Notice tertiary(ProviderContainer& container, const QString& text)
{
    const ThemeData theme = currentTheme(container);
    return {.text = text, .backgroundColor = theme.scheme.tertiaryContainer,
            .textColor = theme.scheme.onTertiaryContainer};
}

Notice plain(const QString& text)
{
    // Sets no colours, so Notice's own defaults apply and no container is needed.
    return {.text = text};
}

} // namespace themed_notices
