#pragma once

#include "color_scheme.h"

#include <QColor>

#include <optional>

// The brand colours every theme carries beside its colour scheme.
struct BrandColors
{
    QColor brand;    // headers, banners, primary buttons
    QColor gold;
    QColor onBrand;  // text and icons on the brand fill

    // This record when `other` is none; otherwise each colour moved towards
    // `other`'s by `t`.
    BrandColors lerp(const std::optional<BrandColors>& other, double t) const;

    bool operator==(const BrandColors&) const = default;
};

// One theme: its scheme, brand colours, text colours and dialog widths.
struct ThemeData
{
    ColorScheme scheme;
    BrandColors brand;
    QColor bodyTextColor;
    QColor displayTextColor;
    int dialogMinWidth = 280;
    int dialogMaxWidth = 560;

    Brightness brightness() const { return scheme.brightness; }
    ThemeData lerp(const ThemeData& other, double t) const;

    bool operator==(const ThemeData&) const = default;
};

class AppTheme
{
public:
    static constexpr QRgb seed = 0xFF1A2B4C;

    static ThemeData light();
    static ThemeData dark();
};

namespace app_theme {
QColor successColorFor(Brightness brightness);
QColor warningColorFor(Brightness brightness);
// The success colour of the theme a page is shown in.
QColor successColor(const ThemeData& theme);
// Gold that stays readable on the theme's surface.
QColor goldOnSurface(const ThemeData& theme);
} // namespace app_theme

// The brand colours of a theme (both themes carry one).
namespace BrandColorsX {
inline const BrandColors& brand(const ThemeData& theme) { return theme.brand; }
} // namespace BrandColorsX
