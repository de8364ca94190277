/*
 * Works out where the mention navigation can go, from the mention ids, the unread set and the
 * cursor. The functions keep no state, so the caller moves the cursor to the returned target and
 * passes it in again. Since ids ascend, a lower index means an older mention. A cursor that is not
 * listed is treated like a missing one, and then only the "@" button can still give a target. A
 * separate function reports which unread mentions are sufficiently on screen.
 */
#include "chat_mention_nav.h"

#include "features/group/data/group_history.h"

#include <algorithm>

namespace chat_mention_nav {

int cursorIndex(const QList<qint64>& mentionIds, std::optional<qint64> cursor)
{
    return cursor ? int(mentionIds.indexOf(*cursor)) : -1;
}

Arrows arrows(const QList<qint64>& mentionIds, const QSet<qint64>& unread, std::optional<qint64> cursor)
{
    Arrows arrows;
    const int c = cursorIndex(mentionIds, cursor);
    if (c < 0)
        return arrows;
    arrows.hasOlder = c >= 1;
    arrows.hasNewer = c < mentionIds.size() - 1;
    for (int i = 0; i < mentionIds.size(); ++i) {
        // The cursor's own mention belongs to neither side, so the four counts add up to the list
        // size minus one. With ids 10, 20, 30, 40, the cursor at 20 and only 30 unread, the result
        // is one older read, one newer unread and one newer read.
        if (i == c)
            continue;
        const bool isUnread = unread.contains(mentionIds.at(i));
        if (i < c)
            ++(isUnread ? arrows.olderUnread : arrows.olderRead);
        else
            ++(isUnread ? arrows.newerUnread : arrows.newerRead);
    }
    return arrows;
}

std::optional<qint64> olderTarget(const QList<qint64>& mentionIds, std::optional<qint64> cursor)
{
    const int c = cursorIndex(mentionIds, cursor);
    // Covers both an unlisted cursor (-1) and the oldest mention (0), which has nothing before it.
    if (c < 1)
        return std::nullopt;
    return mentionIds.at(c - 1);
}

std::optional<qint64> newerTarget(const QList<qint64>& mentionIds, std::optional<qint64> cursor)
{
    const int c = cursorIndex(mentionIds, cursor);
    if (c < 0 || c >= mentionIds.size() - 1)
        return std::nullopt;
    return mentionIds.at(c + 1);
}

std::optional<qint64> buttonTarget(const QList<qint64>& mentionIds, const QSet<qint64>& unread,
                                   std::optional<qint64> cursor)
{
    if (cursor && mentionIds.contains(*cursor))
        return cursor;
    // A QSet has no order, so the oldest unread mention has to be searched for as the smallest id.
    if (!unread.isEmpty())
        return *std::min_element(unread.cbegin(), unread.cend());
    if (!mentionIds.isEmpty())
        return mentionIds.last();
    return std::nullopt;
}

QList<qint64> visibleUnreadMentions(const QList<ItemPosition>& positions, const QList<QJsonObject>& items,
                                    const QSet<qint64>& unread)
{
    // A share computed from edges such as 0.6 and -0.4 may land a hair below.
    constexpr double tolerance = 1e-9;
    QList<qint64> ids;
    for (const ItemPosition& position : positions) {
        // Positions whose index does not fit the given items are skipped, because at() requires a
        // valid index.
        if (!position.isVisible() || position.index < 0 || position.index >= items.size())
            continue;
        const qint64 id = group_history::idOf(items.at(position.index));
        if (unread.contains(id) && position.visibleFraction() + tolerance >= seenShare && !ids.contains(id))
            ids << id;
    }
    return ids;
}

} // namespace chat_mention_nav
