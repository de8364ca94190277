#pragma once

#include <QDate>
#include <QDateTime>

// The days a new group's first reading day may fall on, as the create-group
// sheet and the group settings offer them.
namespace group_start_window {

struct Window
{
    QDate earliest;
    QDate latest;

    bool operator==(const Window&) const = default;
};

// From the moment `now` (its local calendar day) and the minimum lead in
// days: the earliest day is that day plus the lead; the latest is the same
// day number one month on, an overflow carried into the month after (31
// January gives 3 March, or 2 March in a leap year), plus five days. Days
// are counted on the calendar, so a daylight-saving change moves neither
// bound. When the lead puts the earliest day after the latest, the earliest
// day alone is offered.
Window of(const QDateTime& now, int leadDays);

} // namespace group_start_window
