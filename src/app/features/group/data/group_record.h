#pragma once

// The group record as the group list receives it (one element of the `data`
// array of GET "/groups", kept as a string-keyed map in the server's order),
// the list's client-side filters and the texts a card shows of a record.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The member-count filter, in declaration order.
enum class MemberCountBucket {
    All,     // any count
    Small,   // fewer than 10 members
    Medium,  // 10 to 75 members, both ends included
    Large,   // more than 75 members
};

// The filters of the group list. Only the scope is applied by the server.
struct GroupFilters
{
    QString status = QStringLiteral("all");  // "all", "active", "inactive"
    QString scope = QStringLiteral("mine");  // "mine", "all"
    std::optional<QDate> dateFrom;
    std::optional<QDate> dateTo;
    MemberCountBucket memberBucket = MemberCountBucket::All;

    bool isDefault() const;
    // One each for a scope other than "mine", a status other than "all",
    // either date (two dates count once) and a bucket other than `all`.
    int activeCount() const;

    bool operator==(const GroupFilters&) const = default;
};

namespace group_record {

// The record's `id` as text (a number by its decimal text); "" when missing or null.
QString idOf(const QVariantMap& group);
// Whether a boolean key holds the JSON value true (1 or a text do not count).
bool isSet(const QVariantMap& group, const QString& key);
// A count key cut toward zero; null or missing counts as 0.
int countOf(const QVariantMap& group, const QString& key);
// `start_date` as an instant: an ISO-8601 date (local midnight) or date-time.
std::optional<QDateTime> startOf(const QVariantMap& group);

bool inBucket(int memberCount, MemberCountBucket bucket);
// Whether the record passes the search text and the filters.
bool isVisible(const QVariantMap& group, const GroupFilters& filters, const QString& searchQuery);
QList<QVariantMap> visibleGroups(const QList<QVariantMap>& groups, const GroupFilters& filters,
                                 const QString& searchQuery);

// The reading day shown on the card ("Hari ke-" and this number): none for a
// group that has left or is archived, has no parsable start or has not
// started; 1 on the start date itself. Counted in calendar days.
std::optional<int> dayNumber(const QVariantMap& group, QDate today);

struct StatusBadge
{
    QString text;
    QString icon;
    bool operator==(const StatusBadge&) const = default;
};
// "Sudah Keluar", else "Arsip", else "Tidak Aktif" (missing `is_active`
// included), else none.
std::optional<StatusBadge> statusBadge(const QVariantMap& group);

// A copy of the record with its unread chat counter one higher.
QVariantMap withOneMoreUnread(const QVariantMap& group);

// "Senin, 5 Januari 2026".
QString formatIndonesianDate(QDate date);
// "5 Jan 2026".
QString formatShortDate(QDate date);

} // namespace group_record
