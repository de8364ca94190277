#pragma once

#include "breakpoints.h"

#include <optional>

// How a page body sits in the window (the view TabletPage.qml places it so).
struct TabletPageLayout
{
    enum class Kind {
        // The body at full width in a vertically scrolling area.
        fullWidth,
        // The body in a bordered card up to maxWidth wide, centred both ways.
        card,
        // The body up to maxWidth wide, at the top centre.
        limited,
    };

    Kind kind = Kind::fullWidth;
    qreal padding = 16;
    // The widest the body (or the card) grows; 0 for no limit.
    qreal maxWidth = 0;

    static constexpr qreal cardRadius = 20;
    static constexpr qreal cardPadding = 32;
    static constexpr qreal cardBorderWidth = 1;

    bool operator==(const TabletPageLayout&) const = default;
};

namespace tablet_page {

// TabletPage.isTablet: the window class is not compact.
bool isTablet(qreal windowWidth);

// The placement of a page body of the given width. `padding` replaces the
// default padding (24 on a wider window, 16 on a compact one) when given.
TabletPageLayout layoutFor(qreal windowWidth, PageWidth width, std::optional<qreal> padding = std::nullopt);

} // namespace tablet_page
