#pragma once

#include "core/navigation/notice_area.h"

class ProviderContainer;

// Notices of the administration pages in the colours of the theme shown now.
namespace admin_notices {
bool themeIsDark(ProviderContainer& container);
Notice error(ProviderContainer& container, const QString& text);
Notice success(ProviderContainer& container, const QString& text);
} // namespace admin_notices
