#include "auth_notices.h"

#include "features/auth/presentation/screens/splash_screen.h"

#include "core/di/provider_container.h"
#include "core/platform/platform_services.h"
#include "core/platform/system_appearance.h"
#include "core/theme/status_colors.h"
#include "core/theme/theme_mode_provider.h"

namespace auth_notices {

ThemeData currentTheme(ProviderContainer& container)
{
    const ThemeMode mode = container.read(theme_mode_provider::themeModeProvider).mode();
    bool dark = mode == ThemeMode::Dark;
    if (mode == ThemeMode::System) {
        auto* appearance = container.services().find<SystemAppearance>();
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
    return {.text = text};
}

Notice sessionExpired()
{
    return {.text = splash_screen::sessionExpiredText,
            .backgroundColor = splash_screen::sessionExpiredColor,
            .textColor = QColor(Qt::white),
            .floating = true,
            .bold = true,
            .cornerRadius = 8.0};
}

} // namespace auth_notices
