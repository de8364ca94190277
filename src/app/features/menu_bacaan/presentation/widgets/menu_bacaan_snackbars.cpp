/*
 * Builds error and information notices from a message and the matching pair of background and text
 * colours in the current theme.
 */
#include "menu_bacaan_snackbars.h"

#include "core/navigation/themed_notices.h"

namespace menu_bacaan_snackbars {

Notice menuErrorSnackBar(ProviderContainer& container, const QString& message)
{
    // Looked up on each call and not kept, so a notice made after a theme change gets the new
    // colours.
    const ThemeData theme = themed_notices::currentTheme(container);
    Notice notice;
    notice.text = message;
    notice.backgroundColor = theme.scheme.error;
    notice.textColor = theme.scheme.onError;
    return notice;
}

Notice menuInfoSnackBar(ProviderContainer& container, const QString& message)
{
    const ThemeData theme = themed_notices::currentTheme(container);
    Notice notice;
    notice.text = message;
    notice.backgroundColor = theme.brand.brand;
    notice.textColor = theme.brand.onBrand;
    return notice;
}

} // namespace menu_bacaan_snackbars
