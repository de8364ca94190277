#pragma once

#include <QColor>

// Colours of text on coloured fills, judged by relative luminance (WCAG 2.0).
// Alpha is ignored by every measure here.
namespace status_colors {

// The relative luminance of a colour, from 0 (black) to 1 (white).
double relativeLuminance(const QColor& color);

// White on a fill that counts as dark ((L + 0.05)² ≤ 0.15), otherwise black at 87 % opacity (0xDD000000).
QColor onFill(const QColor& fill);

// The contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// `foreground` when its contrast with `background` is at least 4.5, otherwise
// `onFill(background)`.
QColor readableOn(const QColor& foreground, const QColor& background);

} // namespace status_colors
