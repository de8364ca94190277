/*
 * Decides what the chat composer does with "@" mentions while a message is being written, using
 * only the values passed in. The text and caret give the token being typed, whose query narrows
 * the list of mentionable members. A pick is then written over that token, and the name and id are
 * kept in a list that the caller owns. When the message is sent, that list is checked against the
 * final text, so mentions the user has deleted drop out. Positions count UTF-16 units of the text.
 */
#include "chat_composer_rules.h"

#include "chat_row_rules.h"

#include "features/group/data/group_history.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace chat_composer {

int caretOf(const QString& text, int selectionStart, int selectionEnd, int base)
{
    const int length = int(text.size());
    const int caret = selectionStart < 0 || selectionEnd < 0 ? length : base;
    return std::clamp(caret, 0, length);
}

std::optional<MentionToken> activeMentionToken(const QString& text, int caret)
{
    static const QRegularExpression token(u"(?:^|\\s)@([^\\s@]*)$"_s);
    // Only the text left of the caret is matched, so what follows it has no effect: with the caret
    // after "hi @bo" in "hi @bob", the query is "bo". In "a@b" the "@" follows a letter and opens
    // no token.
    const QString before = text.left(std::clamp(caret, 0, int(text.size())));
    const QRegularExpressionMatch match = token.match(before);
    if (!match.hasMatch())
        return std::nullopt;
    // The whole match may begin at the white space before the "@", so the start is taken from the
    // query group instead. In "hi @bo" the group begins at 4, which gives 3.
    return MentionToken{int(match.capturedStart(1)) - 1, match.captured(1)};
}

QList<MentionMember> mentionableMembers(const std::optional<QJsonObject>& group,
                                        const std::optional<QString>& currentUserId)
{
    if (!group)
        return {};
    QList<MentionMember> members;
    QSet<QString> seen;
    for (const QString& list : {u"moderators"_s, u"members"_s}) {
        for (const QJsonValue& entry : group->value(list).toArray()) {
            if (!entry.isObject())
                continue;
            const QJsonObject record = entry.toObject();
            const std::optional<QString> id = group_history::textOf(record.value(u"user_id"_s));
            // Without a current user id nobody is excluded as oneself, because an id that is
            // present never equals an empty optional.
            if (!id || id == currentUserId || seen.contains(*id))
                continue;
            // Recorded before the status check, so an inactive moderator entry also suppresses a
            // later entry with the same id under "members".
            seen.insert(*id);
            const QJsonValue status = record.value(u"status"_s);
            // A missing or null status passes as active. A status that is not a string reads as ""
            // and drops the member.
            if (!status.isUndefined() && !status.isNull() && status.toString() != u"active"_s)
                continue;
            MentionMember member;
            member.userId = *id;
            member.name = group_history::textOf(record.value(u"name"_s)).value_or(QString());
            member.profilePicture = record.value(u"profile_picture"_s);
            member.avatarUrl = chat_rows::avatarUrl(member.profilePicture);
            member.avatarInitial = chat_rows::avatarInitial(member.name);
            members << member;
        }
    }
    // Stability keeps moderators ahead of members when their lower-cased names are equal.
    std::stable_sort(members.begin(), members.end(), [](const MentionMember& a, const MentionMember& b) {
        return a.name.toLower() < b.name.toLower();
    });
    return members;
}

// An empty query is contained in every name, so a bare "@" offers the whole list.
QList<MentionMember> filterSuggestions(const QList<MentionMember>& members, const QString& query)
{
    const QString needle = query.toLower();
    QList<MentionMember> found;
    for (const MentionMember& member : members) {
        if (member.name.toLower().contains(needle))
            found << member;
    }
    return found;
}

// Lists of different lengths are unequal. A changed name or picture under the same ids does not
// count as a difference.
bool sameMembers(const QList<MentionMember>& a, const QList<MentionMember>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const MentionMember& x, const MentionMember& y) { return x.userId == y.userId; });
}

std::optional<Insertion> insertMention(const QString& text, int caret, const QString& name)
{
    const int at = std::clamp(caret, 0, int(text.size()));
    const std::optional<MentionToken> token = activeMentionToken(text, at);
    if (!token)
        return std::nullopt;
    const QString insert = u"@"_s + name + u" "_s;
    // Counts back from the caret over the query and the "@". For "hi @bo x" with the caret at 6
    // and the name "Bob", start is 6 - 2 - 1 = 3, three units become "@Bob " and the caret lands
    // at 3 + 5 = 8.
    const int start = at - int(token->query.size()) - 1;
    QString result = text;
    result.replace(start, at - start, insert);
    return Insertion{result, start + int(insert.size())};
}

// A name holds one id at a time, so picking a second member with the same name redirects that name
// to the later pick.
void remember(PickedMentions& picked, const QString& name, const QString& userId)
{
    for (auto& entry : picked) {
        if (entry.first == name) {
            entry.second = userId;
            return;
        }
    }
    picked.append({name, userId});
}

QStringList idsStillMentioned(const PickedMentions& picked, const QString& content)
{
    QStringList ids;
    for (const auto& [name, id] : picked) {
        // The comparison is case-sensitive. An id picked under two names is listed once even if
        // both still occur.
        if (content.contains(u"@"_s + name) && !ids.contains(id))
            ids << id;
    }
    return ids;
}

} // namespace chat_composer
