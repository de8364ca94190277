/*
 * Chooses a page body's padding, width limit and kind of placement from the window's size class.
 */
#include "tablet_page.h"

namespace tablet_page {

bool isTablet(qreal windowWidth)
{
    return breakpoints::windowSizeOf(windowWidth) != WindowSize::compact;
}

TabletPageLayout layoutFor(qreal windowWidth, PageWidth width, std::optional<qreal> padding)
{
    const bool tablet = isTablet(windowWidth);
    TabletPageLayout layout;
    // A given padding wins on both window sizes, even 0.
    layout.padding = padding.value_or(tablet ? 24 : 16);
    if (!tablet) {
        layout.kind = TabletPageLayout::Kind::fullWidth;
        layout.maxWidth = 0;
    } else {
        // Only forms get the card; other widths are just limited.
        layout.kind = width == PageWidth::form ? TabletPageLayout::Kind::card : TabletPageLayout::Kind::limited;
        layout.maxWidth = breakpoints::maxWidthOf(width);
    }
    return layout;
}

} // namespace tablet_page
