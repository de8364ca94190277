#pragma once

#include "core/navigation/notice_area.h"
#include "core/theme/app_theme.h"

class ProviderContainer;

// Notices in the colours of the theme the window shows now.
namespace themed_notices {

// The theme the window shows: the chosen mode, and in mode "system" the
// desktop's preference.
ThemeData currentTheme(ProviderContainer& container);

Notice error(ProviderContainer& container, const QString& text);
Notice success(ProviderContainer& container, const QString& text);
Notice tertiary(ProviderContainer& container, const QString& text);
Notice plain(const QString& text);

} // namespace themed_notices
