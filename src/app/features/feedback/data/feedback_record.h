#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reading the feedback desk's string-keyed records (tickets and messages)
// and the filters of the ticket list. Pure functions, no networking.
namespace feedback_record {

// A value as text: none for a missing or null value.
std::optional<QString> textOf(const QVariant& value);
// True only for the JSON value true.
bool isTrue(const QVariant& value);
// A number truncated to an integer; 0 when missing or not a number.
int countOf(const QVariant& value);
// The ticket's or message's id, when it is a whole number.
std::optional<qint64> idOf(const QVariantMap& record);
// "user" then "name", when both are there.
std::optional<QString> senderName(const QVariantMap& record);

// An ISO-8601 time in local time; none when missing or unparsable.
std::optional<QDateTime> localTime(const QVariant& value);
// "d MMM yyyy, HH.mm" in Indonesian of a local time; "" when unparsable.
QString formatTime(const QVariant& value);
// "d MMM yyyy" in Indonesian.
QString shortDate(QDate date);

} // namespace feedback_record

// The ticket list's filters. `scope` acts on the server (administrators
// only); the rest act on the loaded list.
struct FeedbackFilters
{
    static inline const QString all = QStringLiteral("all");

    QString scope = all;   // "all", "mine"
    QString status = all;  // "all", "open", "closed"
    QString reply = all;   // "all", "replied", "waiting"
    std::optional<QDate> from;
    std::optional<QDate> to;

    // Filters off their default: scope, status, reply, and the dates as one.
    int activeCount() const;
    bool operator==(const FeedbackFilters&) const = default;
};

namespace feedback_filters {

// One chip of the summary row under the search field.
struct Chip
{
    QString key;  // "scope", "status", "reply", "dates"
    QString label;
    bool operator==(const Chip&) const = default;
};

// The chips of the filters off their default, in row order.
QList<Chip> chips(const FeedbackFilters& filters, bool isAdmin);

// A search text as the list matches it: trimmed and lower-cased.
QString normalisedQuery(const QString& query);

// What the search and the filters read of one ticket, taken from its record
// once when the list loads, so a keystroke only compares.
struct TicketKey
{
    bool closed = false;
    bool replied = false;
    std::optional<QDate> sentDay;  // the local day of "created_at"; none when it does not parse
    QString searchText;            // title, description and sender present, joined by spaces, lower-cased

    static TicketKey of(const QVariantMap& ticket);
};

// Whether a ticket passes the search (an already normalised query) and the
// filters.
bool isVisible(const TicketKey& ticket, const FeedbackFilters& filters, const QString& normalisedQuery);
bool isVisible(const QVariantMap& ticket, const FeedbackFilters& filters, const QString& normalisedQuery);
// The positions of the tickets that pass, in their order.
QList<qsizetype> visibleRows(const QList<TicketKey>& tickets, const FeedbackFilters& filters, const QString& query);
// The tickets that pass, in their order.
QList<QVariantMap> visible(const QList<QVariantMap>& tickets, const FeedbackFilters& filters, const QString& query);

} // namespace feedback_filters

namespace feedback_colors {
// The status chip: its base colour at alpha 0.1 ...
QColor statusChipFill(const QColor& base);
// ... and its label: the base mixed 35 % of the way toward onSurface.
QColor statusChipForeground(const QColor& base, const QColor& onSurface);
} // namespace feedback_colors
