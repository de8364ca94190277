/*
 * Turns group records kept as loosely typed maps into what a list shows: the records that pass the
 * filters, a day number, a badge and date texts. Fields are read through textOf, isSet and
 * countOf, which turn missing, null or unusable values into an empty text, false or 0, so their
 * callers need no error path. visibleGroups runs isVisible on each record, which in turn relies on
 * startOf, countOf and inBucket. No mutable state is shared, and the record passed in stays
 * unchanged.
 */
#include "group_record.h"

#include <QMetaType>

#include <algorithm>
#include <climits>
#include <cmath>

// True exactly when activeCount() is 0. Both test the same five fields, so a new filter has to be
// added to both.
bool GroupFilters::isDefault() const
{
    return status == QLatin1String("all") && scope == QLatin1String("mine") && !dateFrom && !dateTo &&
           memberBucket == MemberCountBucket::All;
}

int GroupFilters::activeCount() const
{
    int count = 0;
    if (scope != QLatin1String("mine"))
        ++count;
    if (status != QLatin1String("all"))
        ++count;
    if (dateFrom || dateTo)
        ++count;
    if (memberBucket != MemberCountBucket::All)
        ++count;
    return count;
}

namespace group_record {

namespace {

bool isNullOrMissing(const QVariant& value)
{
    // A JSON null converted to a variant is valid but has the Nullptr type, so checking isValid()
    // alone would let it through as a value.
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

QString textOf(const QVariantMap& group, const QString& key)
{
    const QVariant value = group.value(key);
    return isNullOrMissing(value) ? QString() : value.toString();
}

} // namespace

QString idOf(const QVariantMap& group)
{
    return textOf(group, QStringLiteral("id"));
}

bool isSet(const QVariantMap& group, const QString& key)
{
    const QVariant value = group.value(key);
    // The type is checked first because toBool() alone would also turn the number 1 or the text
    // "true" into true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

int countOf(const QVariantMap& group, const QString& key)
{
    const QVariant value = group.value(key);
    if (isNullOrMissing(value))
        return 0;
    bool ok = false;
    // Numeric text converts too, so "12" gives 12, while "abc" leaves ok false and counts as 0.
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. 7.9 gives 7, -2.5 gives -2 and 3e9 gives INT_MAX.
    return int(std::clamp(std::trunc(number), double(INT_MIN), double(INT_MAX)));
}

std::optional<QDateTime> startOf(const QVariantMap& group)
{
    const QString text = textOf(group, QStringLiteral("start_date")).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Ten characters is the length of a plain date such as 2026-01-05. If they do not form a valid
    // date, the text still goes on to the date-time parsing below.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return date.startOfDay();
    }
    // A text ending in Z or an offset keeps that zone, and one without either is taken as local
    // time. The second attempt puts a T in place of spaces, as in "2026-01-05 08:30:00".
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid())
        instant = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    return instant;
}

bool inBucket(int memberCount, MemberCountBucket bucket)
{
    // The buckets meet without gap or overlap: 9 is Small, 10 and 75 are Medium, 76 is Large.
    switch (bucket) {
    case MemberCountBucket::All:
        return true;
    case MemberCountBucket::Small:
        return memberCount < 10;
    case MemberCountBucket::Medium:
        return memberCount >= 10 && memberCount <= 75;
    case MemberCountBucket::Large:
        return memberCount > 75;
    }
    return true;
}

// The checks are joined by "and", and the first one that fails hides the record. A blank search
// text passes everything; otherwise a match in either the name or the description is enough,
// ignoring case.
bool isVisible(const QVariantMap& group, const GroupFilters& filters, const QString& searchQuery)
{
    const QString query = searchQuery.trimmed().toLower();
    if (!query.isEmpty() && !textOf(group, QStringLiteral("name")).toLower().contains(query) &&
        !textOf(group, QStringLiteral("description")).toLower().contains(query))
        return false;

    // A missing is_active reads as false, so such a group is listed under "inactive". Any other
    // status text, "all" included, filters nothing.
    const bool active = isSet(group, QStringLiteral("is_active"));
    if (filters.status == QLatin1String("active") && !active)
        return false;
    if (filters.status == QLatin1String("inactive") && active)
        return false;

    // Once either date is set, a record without a readable start is hidden; with no date set its
    // start is not looked at.
    if (filters.dateFrom || filters.dateTo) {
        const auto start = startOf(group);
        if (!start)
            return false;
        if (filters.dateFrom && *start < filters.dateFrom->startOfDay())
            return false;
        if (filters.dateTo && *start > filters.dateTo->startOfDay())
            return false;
    }

    return inBucket(countOf(group, QStringLiteral("member_count")), filters.memberBucket);
}

QList<QVariantMap> visibleGroups(const QList<QVariantMap>& groups, const GroupFilters& filters,
                                 const QString& searchQuery)
{
    QList<QVariantMap> visible;
    for (const QVariantMap& group : groups) {
        if (isVisible(group, filters, searchQuery))
            visible.append(group);
    }
    return visible;
}

std::optional<int> dayNumber(const QVariantMap& group, QDate today)
{
    if (isSet(group, QStringLiteral("has_left")) || isSet(group, QStringLiteral("is_archived")))
        return std::nullopt;
    const auto start = startOf(group);
    if (!start)
        return std::nullopt;
    // The instant is moved to local time before its date is taken, since the calendar day can
    // differ: 18:00 UTC on 4 January is already 5 January at UTC+7.
    const qint64 days = start->toLocalTime().date().daysTo(today);
    if (days < 0)
        return std::nullopt;
    // The start date itself is day 1, so a start on 5 January read on 7 January gives 2 + 1 = 3.
    return int(days + 1);
}

// The order of the tests is the precedence: a group that was left and is also archived gets only
// the first badge.
std::optional<StatusBadge> statusBadge(const QVariantMap& group)
{
    if (isSet(group, QStringLiteral("has_left")))
        return StatusBadge{QStringLiteral("Sudah Keluar"), QStringLiteral("exit_to_app")};
    if (isSet(group, QStringLiteral("is_archived")))
        return StatusBadge{QStringLiteral("Arsip"), QStringLiteral("lock")};
    if (!isSet(group, QStringLiteral("is_active")))
        return StatusBadge{QStringLiteral("Tidak Aktif"), QStringLiteral("pause_circle")};
    return std::nullopt;
}

QVariantMap withOneMoreUnread(const QVariantMap& group)
{
    QVariantMap copy = group;
    // A missing or null counter reads as 0 and so becomes 1.
    copy.insert(QStringLiteral("unread_chat_count"), countOf(group, QStringLiteral("unread_chat_count")) + 1);
    return copy;
}

QString formatIndonesianDate(QDate date)
{
    static const char* const weekdays[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
    static const char* const months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                         "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    // An invalid date reports 0 for its weekday and month, which would index the tables at -1.
    if (!date.isValid())
        return {};
    // Qt numbers weekdays from 1 for Monday and months from 1 for January, hence the minus one on
    // both. 5 January 2026 is a Monday and takes index 0 in each table.
    return QString::fromLatin1(weekdays[date.dayOfWeek() - 1]) + QStringLiteral(", ") + QString::number(date.day()) +
           QLatin1Char(' ') + QString::fromLatin1(months[date.month() - 1]) + QLatin1Char(' ') +
           QString::number(date.year());
}

QString formatShortDate(QDate date)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                         "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + QLatin1Char(' ') + QString::fromLatin1(months[date.month() - 1]) +
           QLatin1Char(' ') + QString::number(date.year());
}

} // namespace group_record
