#pragma once

#include "core/navigation/notice_area.h"
#include "core/theme/app_theme.h"

class ProviderContainer;

// Notices of the sign-in pages in the colours of the theme shown now.
namespace auth_notices {

// The theme the window shows: the chosen mode, and in mode "system" the
// desktop's preference.
ThemeData currentTheme(ProviderContainer& container);

Notice error(ProviderContainer& container, const QString& text);
Notice success(ProviderContainer& container, const QString& text);
Notice tertiary(ProviderContainer& container, const QString& text);
Notice plain(const QString& text);
// Bold white on deep orange, floating, rounded: the session-expiry notice.
Notice sessionExpired();

} // namespace auth_notices
