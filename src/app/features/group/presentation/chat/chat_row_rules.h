#pragma once

// How one row of the chat list is made from the loaded history (newest
// first): its time and day header, the unread divider's count, the names a
// message mentions, the avatar's picture or initial and the bubble's width.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace chat_rows {

inline const QString dividerSuffix = QStringLiteral(" pesan belum dibaca");
inline const QString joinedSuffix = QStringLiteral(" bergabung sebagai anggota.");
inline const QString someone = QStringLiteral("Seseorang");

// The kind of entry a row shows.
enum class Kind { Chat, MemberJoined, System };
Kind kindOf(const QJsonObject& item);

// "created_at" in local time; none when absent or unreadable.
std::optional<QDateTime> localTime(const QJsonValue& createdAt);
// "HH:mm" of the local time; "" when there is none.
QString clockText(const QJsonValue& createdAt);
// Same local calendar day; false when `b` is none.
bool isSameDay(const QDateTime& a, const std::optional<QDateTime>& b);
// "Senin, 5 Januari 2026".
QString dayHeaderText(const QDateTime& localTime);
// Row `row` opens a new day: it has a time and is the oldest loaded entry or
// its older neighbour is of another day (or has no time).
bool showsDayHeader(const QList<QJsonObject>& items, int row);

// Loaded chat messages of other members newer than the anchor; 0 without one.
int unreadDividerCount(const QList<QJsonObject>& items, std::optional<qint64> anchorId,
                       const std::optional<QString>& currentUserId);
// "<n> pesan belum dibaca".
QString dividerText(int count);

// The "user.name" of each mention entry that has one, in list order.
QStringList mentionedNames(const QJsonObject& item);

// The avatar's picture: an address starting with "http" as it is, any other
// path under the server's storage ("/api/v1" taken out of the API address);
// "" unless that is an http or https address with a host, or without a
// picture (the avatar then shows its initial).
QString avatarUrl(const QJsonValue& picture, const QString& apiBaseUrl);
QString avatarUrl(const QJsonValue& picture);  // under API_BASE_URL
// The name's first character upper-cased; "?" for a missing or empty name.
QString avatarInitial(const QString& name);

// The widest a bubble may be: 70 % of the width, at most 504.
double bubbleMaxWidth(double width);

} // namespace chat_rows

// The bubble's width rule for QML (`ChatRowRules.bubbleMaxWidth(w)`).
class ChatRowRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static double bubbleMaxWidth(double width) { return chat_rows::bubbleMaxWidth(width); }
};
