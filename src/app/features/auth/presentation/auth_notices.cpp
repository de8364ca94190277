/*
 * Builds the session-expiry notice from the splash screen's own text and colour, so a change there
 * shows here too.
 */
#include "auth_notices.h"

#include "features/auth/presentation/screens/splash_screen.h"

namespace auth_notices {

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
