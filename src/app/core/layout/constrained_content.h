#pragma once

#include <QtGlobal>

#include <limits>

namespace constrained_content {

// ConstrainedContent: the child's width, maxWidth or the available width,
// whichever is smaller.
qreal childWidth(qreal availableWidth, qreal maxWidth);

} // namespace constrained_content

// ResponsiveGrid: tiles in rows of one, two or three columns by the
// available width.
namespace responsive_grid {

inline constexpr qreal defaultSpacing = 12;
inline constexpr qreal noWideColumns = std::numeric_limits<qreal>::infinity();

// 3 from wideMinWidth on (tested first), else 2 from 600 on, else 1.
int columnsFor(qreal availableWidth, qreal wideMinWidth);

// The width of one tile: the full width in one column, else the width
// less the gaps, shared by the columns.
qreal tileWidth(qreal availableWidth, int columns, qreal spacing = defaultSpacing);

} // namespace responsive_grid
