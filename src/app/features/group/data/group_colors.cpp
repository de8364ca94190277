/*
 * Picks the group pages' accent colours by theme brightness and offers the same picks to QML
 * through a singleton. The singleton stores no colours: its getters compute from the current theme
 * on each read, and the theme's change signal is forwarded so that bindings read again.
 */
#include "group_colors.h"

#include "core/theme/app_theme_object.h"

#include <QQmlEngine>

namespace group_colors {

bool isDark(const ThemeData& theme)
{
    return theme.brightness() == Brightness::Dark;
}

QColor warningColor(const ThemeData& theme)
{
    return app_theme::warningColorFor(isDark(theme) ? Brightness::Dark : Brightness::Light);
}

QColor replyAccentColor(const ThemeData& theme)
{
    const BrandColors& brand = BrandColorsX::brand(theme);
    return isDark(theme) ? brand.onBrand : brand.gold;
}

QColor statAccentBlue(const ThemeData& theme)
{
    return QColor::fromRgba(isDark(theme) ? 0xFF90CAF9 : 0xFF1565C0);
}

QColor statAccentTeal(const ThemeData& theme)
{
    return QColor::fromRgba(isDark(theme) ? 0xFF80CBC4 : 0xFF00695C);
}

QColor statAccentPurple(const ThemeData& theme)
{
    return QColor::fromRgba(isDark(theme) ? 0xFFCE93D8 : 0xFF6A1B9A);
}

} // namespace group_colors

GroupColorsObject::GroupColorsObject(AppThemeObject* theme, QObject* parent) : QObject(parent), theme_(theme)
{
    if (theme)
        connect(theme, &AppThemeObject::changed, this, &GroupColorsObject::changed);
}

GroupColorsObject::~GroupColorsObject() = default;

GroupColorsObject* GroupColorsObject::create(QQmlEngine* engine, QJSEngine*)
{
    const int typeId = qmlTypeId("Tavelin", 1, 0, "Theme");
    return new GroupColorsObject(engine->singletonInstance<AppThemeObject*>(typeId));
}

// The held pointer clears itself when the theme object is destroyed, and may be null from the
// start; both cases fall back to a light theme. The fallback is static because a reference to it
// leaves the function.
const ThemeData& GroupColorsObject::theme() const
{
    static const ThemeData light = AppTheme::light();
    return theme_ ? theme_->current() : light;
}
