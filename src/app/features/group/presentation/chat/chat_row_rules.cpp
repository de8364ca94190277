/*
 * Holds the rules for turning history items into chat rows: row kind, times, day headers, unread
 * count, mentioned names, avatars and bubble width. Times pass through one parser that yields
 * local time, so clock texts and day borders agree. The history is expected newest first, which
 * makes the next row the older neighbour. Input that is absent or malformed leads to an empty or
 * neutral result instead of an error.
 */
#include "chat_row_rules.h"

#include "features/group/data/group_history.h"

#include "core/network/http_recipes.h"

#include <QJsonArray>
#include <QLocale>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace chat_rows {

Kind kindOf(const QJsonObject& item)
{
    const QString type = item.value(u"type"_s).toString();
    if (type == u"chat"_s)
        return Kind::Chat;
    if (type == u"member_joined"_s)
        return Kind::MemberJoined;
    // Any other type, including a missing one, is shown as a system row.
    return Kind::System;
}

std::optional<QDateTime> localTime(const QJsonValue& createdAt)
{
    if (!createdAt.isString())
        return std::nullopt;
    const QString text = createdAt.toString().trimmed();
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A second attempt for texts with a space between date and time, such as "2024-05-01
    // 10:20:30", retried with a "T". The copy is needed because replace() changes the string it is
    // called on.
    if (!time.isValid())
        time = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // A time with "Z" or an offset is converted here; one without either was already read as local
    // time.
    return time.toLocalTime();
}

QString clockText(const QJsonValue& createdAt)
{
    const std::optional<QDateTime> time = localTime(createdAt);
    return time ? time->toString(u"HH:mm"_s) : QString();
}

// Compares calendar dates as they stand, so both times must already be local. A missing second
// time counts as another day.
bool isSameDay(const QDateTime& a, const std::optional<QDateTime>& b)
{
    return b && a.date() == b->date();
}

QString dayHeaderText(const QDateTime& localTime)
{
    // A fixed locale gives Indonesian day and month names whatever the system language is.
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    return indonesian.toString(localTime.date(), u"dddd, d MMMM yyyy"_s);
}

bool showsDayHeader(const QList<QJsonObject>& items, int row)
{
    if (row < 0 || row >= items.size())
        return false;
    const std::optional<QDateTime> time = localTime(items.at(row).value(u"created_at"_s));
    if (!time)
        return false;
    // The last row is the oldest loaded one and has no older neighbour, so it opens its day.
    if (row == items.size() - 1)
        return true;
    // The header belongs to the oldest message of a day. With rows dated 2 May, 2 May and 1 May,
    // row 1 has one and row 0 does not. An older neighbour without a readable time also brings a
    // header.
    return !isSameDay(*time, localTime(items.at(row + 1).value(u"created_at"_s)));
}

int unreadDividerCount(const QList<QJsonObject>& items, std::optional<qint64> anchorId,
                       const std::optional<QString>& currentUserId)
{
    if (!anchorId)
        return 0;
    int count = 0;
    for (const QJsonObject& item : items) {
        // The anchor itself is not counted, only higher ids. Messages of the current user are left
        // out; without a current user id, messages that have an author id count.
        if (group_history::idOf(item) > *anchorId && item.value(u"type"_s).toString() == u"chat"_s
            && group_history::textOf(item.value(u"user_id"_s)) != currentUserId)
            ++count;
    }
    return count;
}

QString dividerText(int count)
{
    return QString::number(count) + dividerSuffix;
}

QStringList mentionedNames(const QJsonObject& item)
{
    QStringList names;
    for (const QJsonValue& entry : item.value(u"mentions"_s).toArray()) {
        const QJsonValue name = entry.toObject().value(u"user"_s).toObject().value(u"name"_s);
        // Entries without a user object or with a null or absent name are skipped.
        if (entry.isObject() && entry.toObject().value(u"user"_s).isObject() && !name.isNull() && !name.isUndefined())
            names << group_history::textOf(name).value_or(QString());
    }
    return names;
}

QString avatarUrl(const QJsonValue& picture, const QString& apiBaseUrl)
{
    const QString path = group_history::textOf(picture).value_or(QString());
    if (path.isEmpty())
        return {};
    QString address;
    if (path.startsWith(u"http"_s)) {
        address = path;
    } else {
        QString root = apiBaseUrl;
        const qsizetype api = root.indexOf(u"/api/v1"_s);
        // Cuts the 7 characters of "/api/v1", since stored pictures are addressed beside the API
        // path: a base of HOST/api/v1 and the path "a.png" give HOST/storage/a.png.
        if (api >= 0)
            root.remove(api, 7);
        address = root + u"/storage/"_s + path;
    }
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Applies to both branches, so a path that merely begins with "http" but has no proper scheme
    // and host also ends as no picture.
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return {};
    return address;
}

QString avatarUrl(const QJsonValue& picture)
{
    return avatarUrl(picture, http_recipes::apiBaseUrl());
}

QString avatarInitial(const QString& name)
{
    if (name.isEmpty())
        return u"?"_s;
    // A first character outside the basic plane, such as an emoji, takes two UTF-16 units; taking
    // one would leave half a character.
    const int length = name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length).toUpper();
}

double bubbleMaxWidth(double width)
{
    // The cap takes effect from a width of 720, where 0.7 * 720 = 504; a width of 400 gives 280.
    return std::min(0.7 * width, 504.0);
}

} // namespace chat_rows
