/*
 * Turns decoded JSON of a group's history into values with known types. A reply body goes through
 * readFirstPage, which flattens the user data of each item, reads the counts and collects the
 * mention ids. Two levels of strictness apply: a wrong shape in the item list or a count throws,
 * while id lists and single ids drop or default what they can't parse. The functions work on
 * copies, so the caller's JSON stays as it was.
 */
#include "group_history.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

GroupHistoryFormatException::~GroupHistoryFormatException() = default;

namespace group_history {
namespace {

// Inserting an undefined value into a QJsonObject removes the key, so an absent name or picture is
// turned into null first; both keys therefore exist whenever "user" is non-null. A "user" that is
// not an object reads as an empty one and gives two nulls.
QJsonObject withUserFields(QJsonObject object)
{
    const QJsonValue user = object.value(u"user"_s);
    if (!user.isUndefined() && !user.isNull()) {
        const QJsonObject fields = user.toObject();
        object.insert(u"user_name"_s, fields.value(u"name"_s).isUndefined() ? QJsonValue() : fields.value(u"name"_s));
        const QJsonValue picture = fields.value(u"profile_picture"_s);
        object.insert(u"user_profile_picture"_s, picture.isUndefined() ? QJsonValue() : picture);
    }
    return object;
}

// The finite test is needed because infinity equals its own floor and would otherwise pass as
// whole.
bool isWhole(double value)
{
    return std::isfinite(value) && std::floor(value) == value;
}

} // namespace

QJsonObject normalizeHistoryItem(const QJsonValue& item)
{
    if (!item.isObject())
        throw GroupHistoryFormatException(u"a history item is not an object"_s);
    QJsonObject normalized = withUserFields(item.toObject());
    const QJsonValue replyTo = normalized.value(u"reply_to"_s);
    if (replyTo.isObject())
        normalized.insert(u"reply_to"_s, withUserFields(replyTo.toObject()));
    return normalized;
}

// For example [9, "4", 2.5, "x"] gives [4, 9]: 2.5 is not whole and falls through as an empty
// text, which fails to parse just as "x" does. Duplicates stay in the result.
QList<qint64> intList(const QJsonValue& value)
{
    QList<qint64> result;
    if (!value.isArray())
        return result;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isDouble() && isWhole(element.toDouble())) {
            result << qint64(element.toDouble());
            continue;
        }
        bool ok = false;
        const QString text = element.isString() ? element.toString() : QString();
        const qint64 parsed = text.trimmed().toLongLong(&ok);
        if (ok)
            result << parsed;
    }
    std::sort(result.begin(), result.end());
    return result;
}

// The fallback goes through textOf, so 7 and "7" both give 7, while 7.5 becomes "7.5" and a bool
// becomes "true" or "false", none of which parse.
std::optional<qint64> parsedId(const QJsonValue& id)
{
    if (id.isDouble() && isWhole(id.toDouble()))
        return qint64(id.toDouble());
    if (const auto text = textOf(id)) {
        bool ok = false;
        const qint64 parsed = text->toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

qint64 idOf(const QJsonObject& item)
{
    return parsedId(item.value(u"id"_s)).value_or(0);
}

std::optional<QString> textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below this bound, which lies under 2^53, a double holds every whole number exactly, so
        // the cast gives the true digits: 7.0 becomes "7". Other numbers get 17 significant
        // digits, enough to tell any two doubles apart.
        if (isWhole(number) && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    default:
        return QString::fromUtf8(QJsonDocument(value.isObject() ? QJsonDocument(value.toObject())
                                                                : QJsonDocument(value.toArray()))
                                     .toJson(QJsonDocument::Compact));
    }
}

// Truncation goes toward zero: 3.7 gives 3 and -3.7 gives -3. A text such as "5" throws, unlike in
// intList, which parses it.
std::optional<qint64> wholeNumber(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw GroupHistoryFormatException(u"\"%1\" is not a number"_s.arg(key));
    return qint64(std::trunc(value.toDouble()));
}

// One bad item or count throws away the whole page, as nothing is returned after a throw. Absent
// or null counts take defaults, with the total falling back to the number of items read here;
// mention lists of the wrong type just come out empty.
HistoryPage readFirstPage(const QJsonObject& body)
{
    HistoryPage page;
    const QJsonValue data = body.value(u"data"_s);
    if (!data.isArray())
        throw GroupHistoryFormatException(u"\"data\" is not a list"_s);
    for (const QJsonValue& item : data.toArray())
        page.items << normalizeHistoryItem(item);
    page.unreadChatCount = wholeNumber(body, u"unread_chat_count"_s).value_or(0);
    page.lastReadHistoryId = wholeNumber(body, u"last_read_history_id"_s).value_or(0);
    page.currentPage = wholeNumber(body, u"current_page"_s).value_or(1);
    page.lastPage = wholeNumber(body, u"last_page"_s).value_or(1);
    page.total = wholeNumber(body, u"total"_s).value_or(page.items.size());
    page.mentionIds = intList(body.value(u"mention_history_ids"_s));
    page.unreadMentionIds = intList(body.value(u"unread_mention_history_ids"_s));
    return page;
}

// An empty list and no list are different answers: "mentions" being [] gives an empty list.
// Entries that are not objects or have no "user_id" are skipped, so [{"user_id": 7}, "x"] gives
// ["7"].
std::optional<QStringList> mentionedUserIds(const QJsonObject& item)
{
    const QJsonValue mentions = item.value(u"mentions"_s);
    if (!mentions.isArray())
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue& mention : mentions.toArray()) {
        if (!mention.isObject())
            continue;
        if (const auto id = textOf(mention.toObject().value(u"user_id"_s)))
            ids << *id;
    }
    return ids;
}

} // namespace group_history
