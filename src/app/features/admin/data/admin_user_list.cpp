/*
 * Prepares account records for a list that is searched and filtered often, then works out what
 * that list shows. entriesOf reads the JSON once into lower-cased names, formatted numbers and
 * platform flags, and apply runs over those entries without touching the JSON again. Its result
 * holds positions rather than copies, so it fits only the entry list it was computed from. The
 * functions share no state; the later ones pick role colours, icons, chip text and the grid's
 * size.
 */
#include "admin_user_list.h"

#include "core/network/reply_envelope.h"
#include "core/theme/app_theme.h"
#include "core/theme/status_colors.h"
#include "core/utils/phone_formatter.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace admin_user_list {

namespace {

// A missing or non-object `device` gives an empty object, so the callers reach their own defaults
// without a check.
QJsonObject deviceOf(const QJsonObject& record)
{
    return record.value(u"device"_s).toObject();
}

} // namespace

QString statusOf(const QJsonObject& record)
{
    return reply_envelope::asText(deviceOf(record).value(u"device_status"_s)).value_or(u"unknown"_s);
}

QStringList platformsOf(const QJsonObject& record)
{
    QStringList platforms;
    for (const QJsonValue& platform : deviceOf(record).value(u"platforms"_s).toArray())
        platforms << reply_envelope::asText(platform).value_or(QString());
    return platforms;
}

bool isBlocked(const QJsonObject& record)
{
    const QJsonValue blocked = record.value(u"is_blocked"_s);
    // The types are compared strictly: the text "1" or "true" does not count as blocked.
    return blocked == QJsonValue(true) || (blocked.isDouble() && blocked.toDouble() == 1);
}

QString roleOf(const QJsonObject& record)
{
    return reply_envelope::asText(record.value(u"role"_s)).value_or(u"member"_s);
}

Entry entryOf(const QJsonObject& record)
{
    Entry entry;
    entry.record = record;
    entry.id = reply_envelope::asText(record.value(u"id"_s)).value_or(QString());
    entry.nameLower = reply_envelope::asText(record.value(u"name"_s)).value_or(QString()).toLower();
    entry.phone = PhoneFormatter::format(reply_envelope::asText(record.value(u"phone_number"_s)).value_or(QString()));
    entry.status = statusOf(record);
    const QStringList platforms = platformsOf(record);
    entry.android = platforms.contains(u"android"_s);
    entry.ios = platforms.contains(u"ios"_s);
    return entry;
}

QList<Entry> entriesOf(const QList<QJsonObject>& records)
{
    QList<Entry> entries;
    entries.reserve(records.size());
    for (const QJsonObject& record : records)
        entries << entryOf(record);
    return entries;
}

bool matches(const Entry& entry, const QString& queryLower, const QString& queryPhone)
{
    // An empty search matches each entry here, because a string contains the empty string.
    if (entry.nameLower.contains(queryLower))
        return true;
    // Without the empty check, a query that formats to nothing would match by number whatever the
    // name says.
    return !queryPhone.isEmpty() && entry.phone.contains(queryPhone);
}

Result apply(const QList<Entry>& entries, const Query& query)
{
    const QString queryLower = query.search.toLower();
    const QString queryPhone = PhoneFormatter::format(query.search);
    Result result;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        // The own account is left out before counting, so it is missing from the totals as well as
        // from the rows.
        if (!query.ownId.isEmpty() && entry.id == query.ownId)
            continue;
        if (!matches(entry, queryLower, queryPhone))
            continue;
        // Counting comes before the two filters: if three accounts match the search and one has
        // the chosen status, `shown` gets one position while `total` stays 3.
        ++result.counts.perStatus[entry.status];
        result.counts.android += entry.android ? 1 : 0;
        result.counts.ios += entry.ios ? 1 : 0;
        ++result.counts.total;
        if (query.status && entry.status != *query.status)
            continue;
        // A platform other than these two lets no entry through.
        if (query.platform
            && !((*query.platform == u"android"_s && entry.android) || (*query.platform == u"ios"_s && entry.ios)))
            continue;
        result.shown << i;
    }
    return result;
}

QColor roleIdentityColor(const QString& role, bool isDark)
{
    if (role == u"developer"_s)
        return QColor::fromRgba(isDark ? 0xFFE57373 : 0xFFB71C1C);
    if (role == u"admin"_s)
        return QColor::fromRgba(isDark ? 0xFFCE93D8 : 0xFF7B1FA2);
    if (role == u"moderator"_s)
        return app_theme::successColorFor(isDark ? Brightness::Dark : Brightness::Light);
    return QColor::fromRgba(isDark ? 0xFF64B5F6 : 0xFF1565C0);
}

QString roleIcon(const QString& role)
{
    if (role == u"developer"_s)
        return u"code"_s;
    if (role == u"admin"_s)
        return u"admin_panel_settings"_s;
    if (role == u"moderator"_s)
        return u"gavel"_s;
    return u"person"_s;
}

QColor onChipFill(const QColor& fill)
{
    if (status_colors::relativeLuminance(fill) > 0.179)
        return QColor::fromRgbF(0, 0, 0, 0.87f);
    return QColor(Qt::white);
}

int rowCount(int count, int columns)
{
    if (count <= 0)
        return 0;
    const int perRow = columns < 1 ? 1 : columns;
    // Rounds up so that a partly filled row counts: 5 cards in 2 columns give (5 + 1) / 2 = 3.
    return (count + perRow - 1) / perRow;
}

int columnsFor(double windowWidth, double availableWidth)
{
    return windowWidth >= 600 && availableWidth >= 1000 ? 2 : 1;
}

} // namespace admin_user_list
