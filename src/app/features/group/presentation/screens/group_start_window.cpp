#include "group_start_window.h"

#include <algorithm>

namespace group_start_window {

Window of(const QDateTime& now, int leadDays)
{
    const QDate today = now.toLocalTime().date();
    const QDate earliest = today.addDays(leadDays);
    // The first of next month plus the day number less one carries an
    // overflow on, where QDate::addMonths would clamp it.
    const QDate firstOfNextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
    const QDate latest = firstOfNextMonth.addDays(today.day() - 1).addDays(5);
    return {earliest, std::max(earliest, latest)};
}

} // namespace group_start_window
