/*
 * Measures how light colours are and how strongly two of them contrast, and picks a text colour
 * from that; the choices all rest on `relativeLuminance`.
 */
#include "core/theme/status_colors.h"

#include <algorithm>
#include <cmath>

namespace status_colors {

namespace {
double linearised(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(const QColor& color)
{
    const QRgb rgb = color.rgba();
    return 0.2126 * linearised(qRed(rgb)) + 0.7152 * linearised(qGreen(rgb))
           + 0.0722 * linearised(qBlue(rgb));
}

QColor onFill(const QColor& fill)
{
    const double l = relativeLuminance(fill) + 0.05;
    // The square root of 0.15 is about 0.387, so white is chosen up to a luminance of about 0.337.
    const bool dark = l * l <= 0.15;
    return dark ? QColor::fromRgba(0xFFFFFFFFu) : QColor::fromRgba(0xDD000000u);
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Putting the lighter colour on top makes the argument order irrelevant; white against black
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& foreground, const QColor& background)
{
    return contrastRatio(foreground, background) >= 4.5 ? foreground : onFill(background);
}

} // namespace status_colors
