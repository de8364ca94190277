#pragma once

#include "fold_state.h"

#include <QRectF>
#include <QString>

#include <optional>

// Where the scripture reader's parts stand on a foldable display held half
// open, as rectangles in the body's own coordinates. Pure: the body's size,
// the hinge in window coordinates and the body's measured origin in, the
// rectangles out.
namespace reader_fold {

enum class Kind { none, book, tabletop };

// The tabletop layout for a horizontal hinge with bounds (also on a cover
// screen); else the book layout for a vertical hinge off a cover screen;
// else none.
Kind choose(const FoldState& fold, bool coverScreen);

// The book posture: a panel of books and chapters left of the hinge, the
// reader right of it.
struct BookLayout
{
    QRectF reader;
    std::optional<QRectF> panel;
    // Between the panel and the reader: a divider 1 wide, or blank space
    // as wide as the hinge when the panel ends at the hinge.
    std::optional<QRectF> divider;
    bool operator==(const BookLayout&) const = default;
};

// `width` × `height`: the body. `originX`: its measured left edge in window
// coordinates; unmeasured, the body is taken to end at the window's right
// edge.
BookLayout book(double width, double height, const std::optional<QRectF>& hinge, std::optional<double> originX,
                double windowWidth);

// The tabletop posture: the reader above the hinge, the controls below it.
struct TabletopLayout
{
    QRectF reader;
    QRectF controls;
    bool operator==(const TabletopLayout&) const = default;
};

// `originY`: the body's measured top edge in window coordinates; unmeasured,
// the body is taken to end at the window's bottom edge.
TabletopLayout tabletop(double width, double height, const QRectF& hinge, std::optional<double> originY,
                        double windowHeight);

// The tabletop font-size slider: 12 to 32 in steps of 1.
inline constexpr double sliderMin = 12;
inline constexpr double sliderMax = 32;
double sliderValue(double fontSize);
// The rounded size followed by " px".
QString sliderLabel(double fontSize);

} // namespace reader_fold
