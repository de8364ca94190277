/*
 * Splits the reader's area around a half-open hinge. choose() picks the arrangement from the fold,
 * and book() or tabletop() then returns rectangles in the layout's own coordinates, after
 * subtracting its origin from the hinge's position.
 */
#include "reader_fold_layout.h"

#include <algorithm>
#include <cmath>

namespace reader_fold {

namespace {
constexpr double minPanelOffset = 200;
constexpr double maxPanelWidth = 360;
constexpr double minReaderWidth = 360;
} // namespace

Kind choose(const FoldState& fold, bool coverScreen)
{
    // Tabletop needs the hinge's bounds, while book() can also split the width without them.
    if (fold.posture == FoldPosture::halfOpenHorizontalHinge && fold.hingeBounds)
        return Kind::tabletop;
    if (!coverScreen && fold.posture == FoldPosture::halfOpenVerticalHinge)
        return Kind::book;
    return Kind::none;
}

BookLayout book(double width, double height, const std::optional<QRectF>& hinge, std::optional<double> originX,
                double windowWidth)
{
    const double origin = originX.value_or(windowWidth - width);
    BookLayout layout;
    layout.reader = QRectF(0, 0, width, height);
    std::optional<double> offset;
    if (hinge)
        offset = hinge->left() - origin;
    const bool aligned = offset && *offset >= minPanelOffset && width > *offset + hinge->width();
    // A hinge too near the left edge leaves no usable panel, so the reader takes only the part to
    // its right. At offset 100 with a hinge of 20 and a width of 800, it starts at 120 and is 680
    // wide.
    if (hinge && !aligned && *offset < minPanelOffset) {
        const double gap = std::clamp(hinge->right() - origin, 0.0, width);
        layout.reader = QRectF(gap, 0, width - gap, height);
        return layout;
    }
    const double panel = aligned ? *offset : std::clamp(0.4 * width, minPanelOffset, maxPanelWidth);
    // A width of 600 gives a panel of 240 and a reader of 359, one too few, so the reader keeps
    // the full width.
    if (!aligned && width - panel - 1 < minReaderWidth)
        return layout;
    const double between = aligned ? hinge->width() : 1;
    layout.panel = QRectF(0, 0, panel, height);
    layout.divider = QRectF(panel, 0, between, height);
    layout.reader = QRectF(panel + between, 0, std::max(0.0, width - panel - between), height);
    return layout;
}

TabletopLayout tabletop(double width, double height, const QRectF& hinge, std::optional<double> originY,
                        double windowHeight)
{
    const double origin = originY.value_or(windowHeight - height);
    // With an origin of 60, a hinge at 400 that is 20 high puts the controls at 360, below an
    // upper part of 340.
    const double top = std::clamp(hinge.top() - origin, 0.0, height);
    const double controlsTop = std::min(height, top + hinge.height());
    return {QRectF(0, 0, width, top), QRectF(0, controlsTop, width, height - controlsTop)};
}

double sliderValue(double fontSize) { return std::clamp(fontSize, sliderMin, sliderMax); }

QString sliderLabel(double fontSize)
{
    return QString::number(std::lround(fontSize)) + QStringLiteral(" px");
}

} // namespace reader_fold
