#pragma once

// The composer's decisions: the "@" token being typed, the members that can
// be mentioned and which of them a token offers, the insertion of a picked
// member and the mentions a message still carries when it is sent.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// One member offered for a mention: the row of the suggestion list.
struct MentionMember
{
    Q_GADGET
    Q_PROPERTY(QString userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    Q_PROPERTY(QString avatarInitial MEMBER avatarInitial CONSTANT)
public:
    QString userId;
    QString name;
    QJsonValue profilePicture;  // as the group record has it
    QString avatarUrl;          // the chat avatar's picture ("" for the initial)
    QString avatarInitial;
    bool operator==(const MentionMember&) const = default;
};

namespace chat_composer {

// The caret: the selection's base, or the text's end when the selection is
// invalid (either end below 0), clamped into the text.
int caretOf(const QString& text, int selectionStart, int selectionEnd, int base);

// The "@" token ending at the caret: an "@" at the start of the text or after
// white space, followed by the query (no white space, no further "@").
struct MentionToken
{
    int start = 0;   // of the "@"
    QString query;   // as typed, possibly empty
    bool operator==(const MentionToken&) const = default;
};
std::optional<MentionToken> activeMentionToken(const QString& text, int caret);

// The members of a group that the signed-in user can mention: moderators then
// members, without non-objects, entries without "user_id", the user, repeated
// ids (the first counts, whatever its status) and members whose "status" is
// set and not "active"; sorted by lower-cased name.
QList<MentionMember> mentionableMembers(const std::optional<QJsonObject>& group,
                                        const std::optional<QString>& currentUserId);

// The members whose lower-cased name contains the lower-cased query, in order.
QList<MentionMember> filterSuggestions(const QList<MentionMember>& members, const QString& query);

// The same user ids in the same order.
bool sameMembers(const QList<MentionMember>& a, const QList<MentionMember>& b);

// The text after picking `name` for the token ending at the caret: "@", the
// name and one space replace the "@" and the query; none without a token.
struct Insertion
{
    QString text;
    int caret = 0;
    bool operator==(const Insertion&) const = default;
};
std::optional<Insertion> insertMention(const QString& text, int caret, const QString& name);

// Picked mentions, name to user id, in the order first picked; picking a name
// again replaces its id in place.
using PickedMentions = QList<QPair<QString, QString>>;
void remember(PickedMentions& picked, const QString& name, const QString& userId);

// The ids of the picked mentions whose "@" + name still occurs in `content`,
// in picked order, without repeats.
QStringList idsStillMentioned(const PickedMentions& picked, const QString& content);

} // namespace chat_composer
