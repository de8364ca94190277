#pragma once

#include <QColor>
#include <QRgb>

#include <array>
#include <cstddef>

// Every role of a Material colour scheme, in the order of the generated table.
#define TAVELIN_SCHEME_ROLES(X)                                                                                  \
    X(primary) X(onPrimary) X(primaryContainer) X(onPrimaryContainer) X(inversePrimary)                          \
    X(secondary) X(onSecondary) X(secondaryContainer) X(onSecondaryContainer)                                    \
    X(tertiary) X(onTertiary) X(tertiaryContainer) X(onTertiaryContainer)                                        \
    X(error) X(onError) X(errorContainer) X(onErrorContainer)                                                    \
    X(background) X(onBackground)                                                                                \
    X(surface) X(onSurface) X(surfaceVariant) X(onSurfaceVariant)                                                \
    X(surfaceDim) X(surfaceBright)                                                                               \
    X(surfaceContainerLowest) X(surfaceContainerLow) X(surfaceContainer)                                         \
    X(surfaceContainerHigh) X(surfaceContainerHighest)                                                           \
    X(inverseSurface) X(inverseOnSurface)                                                                        \
    X(outline) X(outlineVariant) X(shadow) X(scrim) X(surfaceTint)

namespace color_scheme_table {
#define TAVELIN_COUNT_ROLE(name) +1
inline constexpr std::size_t kRoleCount = 0 TAVELIN_SCHEME_ROLES(TAVELIN_COUNT_ROLE);
#undef TAVELIN_COUNT_ROLE

// The schemes derived from the seed colour (generated, see tools/theme).
extern const std::array<QRgb, kRoleCount> seedLight;
extern const std::array<QRgb, kRoleCount> seedDark;
} // namespace color_scheme_table

enum class Brightness { Light, Dark };

// A full colour scheme: one colour per role.
struct ColorScheme
{
    Brightness brightness = Brightness::Light;
#define TAVELIN_DECLARE_ROLE(name) QColor name;
    TAVELIN_SCHEME_ROLES(TAVELIN_DECLARE_ROLE)
#undef TAVELIN_DECLARE_ROLE

    static ColorScheme fromTable(Brightness brightness, const std::array<QRgb, color_scheme_table::kRoleCount>& table);

    // Each role moved from this scheme towards `other` by `t` (0..1); the
    // brightness is the nearer one's.
    ColorScheme lerp(const ColorScheme& other, double t) const;

    bool operator==(const ColorScheme&) const = default;
};

// Linear interpolation of two colours, channel by channel (alpha included).
QColor lerpColor(const QColor& a, const QColor& b, double t);
