#pragma once

#include "core/navigation/themed_notices.h"

// Notices of the sign-in pages: the themed notices, and the session-expiry
// notice of the splash.
namespace auth_notices {

using themed_notices::currentTheme;
using themed_notices::error;
using themed_notices::plain;
using themed_notices::success;
using themed_notices::tertiary;

// Bold white on deep orange, floating, rounded: the session-expiry notice.
Notice sessionExpired();

} // namespace auth_notices
