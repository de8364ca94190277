/*
 * Turns the members' raw JSON into what the recap list shows. filteredMembers narrows the list by
 * name, and rowsOf, emptyText and statisticsOf then work on its result or on one member of it.
 * Missing or wrongly typed fields fall back to empty values or "-" and do not fail.
 */
#include "group_recap_rules.h"

#include "features/group/presentation/utils/reading_day_emoji.h"

#include "core/network/reply_envelope.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace group_recap {

namespace {

QJsonObject userOf(const QJsonObject& member)
{
    // A missing or non-object user becomes an empty object, so the lookups on it simply find
    // nothing.
    return member.value("user"_L1).toObject();
}

} // namespace

QList<QJsonObject> filteredMembers(const QList<QJsonObject>& members, const QString& searchText)
{
    const QString needle = searchText.trimmed().toLower();
    if (needle.isEmpty())
        return members;
    QList<QJsonObject> shown;
    for (const QJsonObject& member : members) {
        const QString name = reply_envelope::asText(userOf(member).value("name"_L1)).value_or(QString());
        // A search for " AN " becomes "an" and finds "Hana"; a member without a name never
        // matches, since the needle is not empty here.
        if (name.toLower().contains(needle))
            shown << member;
    }
    return shown;
}

QString rowEmojis(const QJsonObject& member)
{
    QString emojis;
    for (const QJsonValue& entry : member.value("current_week"_L1).toArray()) {
        if (entry.isObject())
            emojis += reading_day_emoji::readingItemEmoji(entry.toObject().toVariantMap());
    }
    return emojis;
}

QString rowName(const QJsonObject& member)
{
    return reply_envelope::asText(userOf(member).value("name"_L1)).value_or(u"-"_s);
}

QList<RecapRow> rowsOf(const QList<QJsonObject>& shown)
{
    QList<RecapRow> rows;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        // Key and rank follow the position in the shown list, not the member: after a search the
        // first match again gets key "0" and rank 1.
        rows << RecapRow{QString::number(index), int(index + 1), rowName(shown.at(index)),
                         rowEmojis(shown.at(index))};
    }
    return rows;
}

QString emptyText(const QList<QJsonObject>& shown, const QString& searchText)
{
    if (!shown.isEmpty())
        return {};
    return searchText.trimmed().isEmpty() ? noMembersText : noMatchText;
}

std::optional<MemberStatisticsArgs> statisticsOf(const QString& groupId, const QJsonObject& member)
{
    const QJsonObject user = userOf(member);
    const QString id = reply_envelope::asText(user.value("id"_L1)).value_or(QString());
    // The page needs a user id; name and picture may be absent and are passed on as they are.
    if (id.isEmpty())
        return std::nullopt;
    MemberStatisticsArgs args;
    args.groupId = groupId;
    args.userId = id;
    args.name = reply_envelope::asText(user.value("name"_L1));
    args.profilePicture = reply_envelope::asText(user.value("profile_picture"_L1));
    return args;
}

} // namespace group_recap
