#pragma once

#include <QColor>
#include <QString>

// Keeps user-chosen text colours readable on the theme's surface without
// changing what is stored: only the displayed colour moves.
namespace readable_html_styles {

// A text colour close to `color` that is readable on `surface`. A colour whose
// contrast with the surface already reaches 3.0 (dark surface) or 1.5 (light
// surface) is returned unchanged; otherwise its HSL lightness moves in steps
// of 0.04 (lighter on a dark surface, darker on a light one, at most 25 steps)
// until the contrast reaches 4.5, and `status_colors::onFill(surface)` is the
// answer when no step gets there.
QColor readableTextColor(const QColor& color, const QColor& surface);

// `html` with each inline text colour declaration "color:#RRGGBB" replaced by
// its readable colour on `surface` (six upper-case digits, the separator kept
// as written). "background-color", short or named colours and everything else
// are left as they are; a colour that needs no change keeps its spelling.
QString readableHtmlColors(const QString& html, const QColor& surface);

} // namespace readable_html_styles
