#include "group_session.h"

#include "core/di/provider_container.h"
#include "core/navigation/screen_state.h"
#include "core/platform/platform_services.h"
#include "core/platform/system_appearance.h"
#include "core/session/session_manager.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_provider.h"

namespace group_session {

QCoro::Task<> handleSessionFailure(ScreenState& state)
{
    auto expiring = state.container().read(session_manager::sessionManagerProvider).handleSessionExpired();
    co_await std::move(expiring);
}

Notice errorNotice(ProviderContainer& container, const QString& text)
{
    const ThemeMode mode = container.read(theme_mode_provider::themeModeProvider).mode();
    bool dark = mode == ThemeMode::Dark;
    if (mode == ThemeMode::System) {
        auto* appearance = container.services().find<SystemAppearance>();
        dark = appearance && appearance->prefersDark();
    }
    const ThemeData theme = dark ? AppTheme::dark() : AppTheme::light();
    return {.text = text, .backgroundColor = theme.scheme.error, .textColor = theme.scheme.onError};
}

} // namespace group_session
