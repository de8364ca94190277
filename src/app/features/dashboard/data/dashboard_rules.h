#pragma once

// The home page's pure rules over the server's records: the day chip of a
// group card and the number of readings that are due and not yet opened.
// They read a group's start differently: the chip takes the calendar date of
// the start as written (the UTC date when the text carries a zone), the
// count the local date of the start instant.

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace dashboard_rules {

// An ISO-8601 date or date-time ("2026-01-05", "2026-01-05T07:00:00",
// "2026-01-05 07:00:00Z", "…+07:00"); a date alone is local midnight. None
// for anything else.
std::optional<QDateTime> parseInstant(const QString& text);

// The day number of the chip ("Hari ke-" and it): 1 on the start date, none
// before it or when `start_date` is absent or not a date.
std::optional<int> dayChipNumber(const QVariantMap& group, QDate today);
// "Hari ke-3", or "" for no chip.
QString dayChipText(const QVariantMap& group, QDate today);

// The number on the reading badge: unopened introductions that are due
// (`days_before` days before the start) and due menu days none of whose
// parts is opened (menu day n falls due n - 1 days after the start). A start
// that is not a date counts as today; without a start everything counts.
// `reply` is the body of GET "/readings" for the group.
int unopenedReadings(const QVariantMap& group, const QJsonObject& reply, QDate today);

// `is_owner` holds true or 1.
bool isOwner(const QVariantMap& group);

} // namespace dashboard_rules
