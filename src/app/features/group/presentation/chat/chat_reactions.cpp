/*
 * Turns the "reactions" list of a message into what the badge and the details sheet show. The raw
 * entries are extracted first, and the distinct emojis and the sheet's rows are both derived from
 * them. Names, pictures and times go through the same helpers as the chat rows, so they look alike
 * in both places.
 */
#include "chat_reactions.h"

#include "chat_row_rules.h"

#include "features/group/data/group_history.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace chat_reactions {

QStringList quickReactions()
{
    return {u"\U0001F44D"_s, u"\u2764\uFE0F"_s, u"\U0001F602"_s,
            u"\U0001F62E"_s, u"\U0001F622"_s, u"\U0001F64F"_s};
}

QList<QJsonObject> entriesOf(const QJsonObject& item)
{
    QList<QJsonObject> entries;
    const QJsonValue reactions = item.value(u"reactions"_s);
    if (!reactions.isArray())
        return entries;
    // An entry that is not an object becomes an empty one instead of being dropped, so the number
    // of entries stays that of the list. It later shows as "Seseorang" with an empty emoji.
    for (const QJsonValue& entry : reactions.toArray())
        entries << entry.toObject();
    return entries;
}

QStringList distinctEmojis(const QList<QJsonObject>& entries)
{
    QStringList emojis;
    for (const QJsonObject& entry : entries) {
        const QString emoji = group_history::textOf(entry.value(u"emoji"_s)).value_or(QString());
        // The linear search preserves the order of first appearance, which a set would lose.
        if (!emojis.contains(emoji))
            emojis << emoji;
    }
    return emojis;
}

QString detailsTitle(int count)
{
    // The plural starts at 2, so a count of 0 reads "0 Reaction".
    return QString::number(count) + u" Reaction"_s + (count >= 2 ? u"s"_s : QString());
}

QVariantList detailRows(const QList<QJsonObject>& entries, const QString& apiBaseUrl)
{
    QVariantList rows;
    for (const QJsonObject& entry : entries) {
        const QJsonValue user = entry.value(u"user"_s);
        // A user that is not an object yields an empty object, so the name lookup below falls back
        // to "Seseorang" and the initial is taken from that.
        const QJsonObject person = user.toObject();
        const QString name = group_history::textOf(person.value(u"name"_s)).value_or(someone);
        QVariantMap row;
        row.insert(u"name"_s, name);
        row.insert(u"initial"_s, chat_rows::avatarInitial(name));
        row.insert(u"avatarUrl"_s,
                   user.isObject() ? chat_rows::avatarUrl(person.value(u"profile_picture"_s), apiBaseUrl) : QString());
        row.insert(u"time"_s, chat_rows::clockText(entry.value(u"created_at"_s)));
        row.insert(u"emoji"_s, group_history::textOf(entry.value(u"emoji"_s)).value_or(QString()));
        rows << row;
    }
    return rows;
}

} // namespace chat_reactions
