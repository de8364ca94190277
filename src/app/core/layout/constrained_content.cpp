/*
 * Computes child widths and column counts for layouts, clamping widths at zero.
 */
#include "constrained_content.h"

#include <algorithm>

namespace constrained_content {

qreal childWidth(qreal availableWidth, qreal maxWidth)
{
    return std::max<qreal>(0, std::min(availableWidth, maxWidth));
}

} // namespace constrained_content

namespace responsive_grid {

int columnsFor(qreal availableWidth, qreal wideMinWidth)
{
    // An infinite wideMinWidth rules out three columns at any finite width.
    if (availableWidth >= wideMinWidth)
        return 3;
    if (availableWidth >= 600)
        return 2;
    return 1;
}

qreal tileWidth(qreal availableWidth, int columns, qreal spacing)
{
    if (columns <= 1)
        return std::max<qreal>(0, availableWidth);
    // Three columns in 624 with spacing 12 have two gaps: (624 - 24) / 3 = 200 each.
    return std::max<qreal>(0, (availableWidth - (columns - 1) * spacing) / columns);
}

} // namespace responsive_grid
