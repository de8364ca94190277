/*
 * Sorts window widths into classes and maps page kinds to width caps.
 */
#include "breakpoints.h"

namespace breakpoints {

WindowSize windowSizeOf(qreal windowWidth)
{
    // The comparison is strict: exactly 600 is already medium.
    if (windowWidth < mediumMinWidth)
        return WindowSize::compact;
    if (windowWidth < expandedMinWidth)
        return WindowSize::medium;
    return WindowSize::expanded;
}

bool isCoverScreen(qreal windowWidth)
{
    return windowWidth < coverScreenMaxWidth;
}

int maxWidthOf(PageWidth width)
{
    switch (width) {
    case PageWidth::form:
        return 480;
    case PageWidth::content:
        return 760;
    case PageWidth::wide:
        return 1080;
    }
    // Reached only by a value outside the enum; uses the content width.
    return 760;
}

} // namespace breakpoints
