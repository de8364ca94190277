/*
 * Builds the light and dark themes from fixed colour tables and blends one theme into another.
 * Both themes share the same gold, while the dark one takes its brand and text colours from its
 * scheme instead of the seed. The functions at the end choose status and gold tones by brightness.
 */
#include "app_theme.h"

namespace {
constexpr QRgb kGold = 0xFFD4AF37;
}

BrandColors BrandColors::lerp(const std::optional<BrandColors>& other, double t) const
{
    if (!other)
        return *this;
    return {lerpColor(brand, other->brand, t), lerpColor(gold, other->gold, t), lerpColor(onBrand, other->onBrand, t)};
}

ThemeData ThemeData::lerp(const ThemeData& other, double t) const
{
    ThemeData result;
    result.scheme = scheme.lerp(other.scheme, t);
    result.brand = brand.lerp(other.brand, t);
    result.bodyTextColor = lerpColor(bodyTextColor, other.bodyTextColor, t);
    result.displayTextColor = lerpColor(displayTextColor, other.displayTextColor, t);
    // Widths are not blended: the other theme's values apply at once, even at t = 0.
    result.dialogMinWidth = other.dialogMinWidth;
    result.dialogMaxWidth = other.dialogMaxWidth;
    return result;
}

ThemeData AppTheme::light()
{
    ThemeData theme;
    theme.scheme = ColorScheme::fromTable(Brightness::Light, color_scheme_table::seedLight);
    // The table's primary is replaced by the exact seed, so primary and brand are the same colour
    // in the light theme.
    theme.scheme.primary = QColor::fromRgba(seed);
    // Black at alpha 0xDD, that is 221 of 255 or about 87% opaque.
    theme.bodyTextColor = QColor::fromRgba(0xDD000000);
    theme.displayTextColor = QColor::fromRgba(seed);
    theme.brand = {QColor::fromRgba(seed), QColor::fromRgba(kGold), QColor::fromRgba(0xFFFFFFFF)};
    return theme;
}

ThemeData AppTheme::dark()
{
    ThemeData theme;
    theme.scheme = ColorScheme::fromTable(Brightness::Dark, color_scheme_table::seedDark);
    theme.bodyTextColor = theme.scheme.onSurface;
    theme.displayTextColor = theme.scheme.onSurface;
    // The scheme always has containers; the fallbacks keep the rule whole.
    const QColor brand = theme.scheme.primaryContainer.isValid() ? theme.scheme.primaryContainer : theme.scheme.primary;
    const QColor onBrand =
        theme.scheme.onPrimaryContainer.isValid() ? theme.scheme.onPrimaryContainer : theme.scheme.onPrimary;
    theme.brand = {brand, QColor::fromRgba(kGold), onBrand};
    return theme;
}

namespace app_theme {

QColor successColorFor(Brightness brightness)
{
    return QColor::fromRgba(brightness == Brightness::Dark ? 0xFF81C784 : 0xFF1B5E20);
}

QColor warningColorFor(Brightness brightness)
{
    return QColor::fromRgba(brightness == Brightness::Dark ? 0xFFFFB74D : 0xFFBF360C);
}

QColor successColor(const ThemeData& theme)
{
    return successColorFor(theme.brightness());
}

QColor goldOnSurface(const ThemeData& theme)
{
    // A light theme gets the darker 0xFF7A6000 in place of the brand gold 0xFFD4AF37; otherwise
    // the theme's own gold is used.
    return theme.brightness() == Brightness::Light ? QColor::fromRgba(0xFF7A6000) : theme.brand.gold;
}

} // namespace app_theme
