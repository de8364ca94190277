/*
 * Rewrites inline HTML text colours so that they can be read on a given surface. Each matched
 * declaration goes through the contrast check; a colour that fails it is taken to HSL, shifted in
 * lightness with hue and saturation kept, and converted back at every step for a new measurement.
 * Only replaced declarations are written anew, and the text around them is copied through.
 */
#include "core/theme/readable_html_styles.h"

#include "core/theme/status_colors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace readable_html_styles {

namespace {

// Hue (degrees), saturation and lightness in double precision; QColor's own
// HSL is quantised too coarsely for steps of 0.04.
struct Hsl
{
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    int alpha = 255;
};

Hsl toHsl(const QColor& color)
{
    const QRgb rgb = color.rgba();
    const double r = qRed(rgb) / 255.0;
    const double g = qGreen(rgb) / 255.0;
    const double b = qBlue(rgb) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;

    Hsl hsl;
    hsl.alpha = qAlpha(rgb);
    hsl.lightness = (max + min) / 2;
    if (delta > 0) {
        if (max == r)
            hsl.hue = 60 * std::fmod((g - b) / delta + 6, 6);
        else if (max == g)
            hsl.hue = 60 * ((b - r) / delta + 2);
        else
            hsl.hue = 60 * ((r - g) / delta + 4);
        // A positive delta puts the lightness strictly between 0 and 1, so the divisor cannot be
        // zero here; greys skip this and keep hue and saturation 0.
        hsl.saturation = std::clamp(delta / (1 - std::abs(2 * hsl.lightness - 1)), 0.0, 1.0);
    }
    return hsl;
}

QColor fromHsl(const Hsl& hsl)
{
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double h = hsl.hue / 60;
    const double secondary = chroma * (1 - std::abs(std::fmod(h, 2) - 1));
    // The same amount is added to all three channels to reach the wanted lightness. Hue 120,
    // saturation 1 and lightness 0.5 give chroma 1, secondary 0 and match 0, hence pure green.
    const double match = hsl.lightness - chroma / 2;
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = chroma; g = secondary;
    } else if (h < 2) {
        r = secondary; g = chroma;
    } else if (h < 3) {
        g = chroma; b = secondary;
    } else if (h < 4) {
        g = secondary; b = chroma;
    } else if (h < 5) {
        r = secondary; b = chroma;
    } else {
        r = chroma; b = secondary;
    }
    const auto channel = [](double v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
    return QColor::fromRgba(qRgba(channel(r + match), channel(g + match), channel(b + match), hsl.alpha));
}

} // namespace

QColor readableTextColor(const QColor& color, const QColor& surface)
{
    const bool darkSurface = status_colors::relativeLuminance(surface) < 0.5;
    const double threshold = darkSurface ? 3.0 : 1.5;
    if (status_colors::contrastRatio(color, surface) >= threshold)
        return color;

    Hsl hsl = toHsl(color);
    const double step = darkSurface ? 0.04 : -0.04;
    for (int i = 0; i < 25; ++i) {
        hsl.lightness = std::clamp(hsl.lightness + step, 0.0, 1.0);
        const QColor candidate = fromHsl(hsl);
        // The target is stricter than the entry threshold: a colour that failed 3.0 or 1.5 has to
        // reach 4.5 before it is accepted.
        if (status_colors::contrastRatio(candidate, surface) >= 4.5)
            return candidate;
        // At either end of the range further steps would only repeat the same colour.
        if (hsl.lightness <= 0.0 || hsl.lightness >= 1.0)
            break;
    }
    return status_colors::onFill(surface);
}

QString readableHtmlColors(const QString& html, const QColor& surface)
{
    // The lookbehind keeps "background-color" out, and the closing word boundary rejects
    // eight-digit colours instead of cutting them short.
    static const QRegularExpression declaration(
        QStringLiteral(R"((?<![-\w])color(\s*:\s*)#([0-9a-fA-F]{6})\b)"));

    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    auto it = declaration.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QColor color = QColor::fromRgba(0xFF000000u | m.captured(2).toUInt(nullptr, 16));
        const QColor readable = readableTextColor(color, surface);
        // `copied` stays where it is, so the untouched declaration goes out with the next stretch
        // of text.
        if (readable.rgba() == color.rgba())
            continue;
        out += QStringView(html).mid(copied, m.capturedStart() - copied);
        // The mask drops the alpha, so the translucent black that `onFill` can return is written
        // as 000000.
        out += QLatin1String("color") + m.captured(1) + QLatin1Char('#')
               + QStringLiteral("%1").arg(readable.rgba() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
        copied = m.capturedEnd();
    }
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace readable_html_styles
