/*
 * Formats a count for its pill and leaves the text colour to the shared status colours.
 */
#include "count_badge.h"

#include "core/theme/status_colors.h"

namespace count_badge {

QString label(int count, bool capped)
{
    // Only large counts are shortened; a negative one is printed as it is.
    return !capped || count < 100 ? QString::number(count) : QStringLiteral("99+");
}

} // namespace count_badge

QColor CountBadgeRules::textColor(const QColor& fill)
{
    return status_colors::onFill(fill);
}
