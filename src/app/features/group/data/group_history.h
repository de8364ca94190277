#pragma once

// A group's history as the server sends it and as the chat reads it: the
// history page, the normalised history item and the small readers over
// decoded JSON that the group page relies on. Ids stay JSON values: 7 and "7"
// are different ids (QVariant would call them equal).

#include "core/utils/app_exception.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A history reply or item that does not have the shape the page relies on (a
// history item that is not an object, a count sent as text).
class GroupHistoryFormatException : public AppException
{
public:
    using AppException::AppException;
    ~GroupHistoryFormatException() override;
};

namespace group_history {

// The normalised copy of a history item: "user_name" and
// "user_profile_picture" from a non-null "user", the same inside an object
// "reply_to". Throws GroupHistoryFormatException when `item` is not an object.
QJsonObject normalizeHistoryItem(const QJsonValue& item);

// The integers of a list, texts parsed, others dropped, ascending; empty for
// anything but a list.
QList<qint64> intList(const QJsonValue& value);

// The item's id as a number: an integer "id", else its text parsed, else 0.
qint64 idOf(const QJsonObject& item);
// The same, none when it does not parse (a live event's id).
std::optional<qint64> parsedId(const QJsonValue& id);

// A value's text for comparisons with the signed-in user's id: a whole
// number without fraction, a text as it is; none for null or absent.
std::optional<QString> textOf(const QJsonValue& value);

// A member read as a whole number: none when absent or null; a number's
// integer part; throws GroupHistoryFormatException for any other type.
std::optional<qint64> wholeNumber(const QJsonObject& object, const QString& key);

// The members of a history page that the first load reads.
struct HistoryPage
{
    QList<QJsonObject> items;  // normalised, newest first
    qint64 unreadChatCount = 0;
    qint64 lastReadHistoryId = 0;
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 total = 0;
    QList<qint64> mentionIds;
    QList<qint64> unreadMentionIds;
};

// Reads the first page of a history reply body (an object with non-null
// "data"). Throws GroupHistoryFormatException on a value of the wrong type.
HistoryPage readFirstPage(const QJsonObject& body);

// The user ids that a history item mentions, in list order; none when its
// "mentions" is not a list.
std::optional<QStringList> mentionedUserIds(const QJsonObject& item);

} // namespace group_history
