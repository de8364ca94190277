/*
 * Builds whole colour schemes, either from a table of packed colours or by blending two schemes,
 * and expands the header's role list in both so that neither can skip a role.
 */
#include "color_scheme.h"

#include <algorithm>
#include <cmath>

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

ColorScheme ColorScheme::fromTable(Brightness brightness, const std::array<QRgb, color_scheme_table::kRoleCount>& table)
{
    ColorScheme scheme;
    scheme.brightness = brightness;
    std::size_t index = 0;
// Table entries carry no names, so each value finds its role by position alone: the role list and
// the tables must keep the same order.
#define TAVELIN_READ_ROLE(name) scheme.name = QColor::fromRgba(table[index++]);
    TAVELIN_SCHEME_ROLES(TAVELIN_READ_ROLE)
#undef TAVELIN_READ_ROLE
    return scheme;
}

ColorScheme ColorScheme::lerp(const ColorScheme& other, double t) const
{
    ColorScheme result;
    result.brightness = t < 0.5 ? brightness : other.brightness;
#define TAVELIN_LERP_ROLE(name) result.name = lerpColor(name, other.name, t);
    TAVELIN_SCHEME_ROLES(TAVELIN_LERP_ROLE)
#undef TAVELIN_LERP_ROLE
    return result;
}
