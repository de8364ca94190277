#pragma once

// The mention navigation's decisions over the mentions of the signed-in user
// (history ids, ascending), the unread ones and the cursor (the mention the
// navigation last went to): the arrows and their counts, the target of each
// action, and which unread mentions count as seen on screen.

#include "core/widgets/positioned_list.h"

#include <QJsonObject>
#include <QList>
#include <QSet>

#include <optional>

namespace chat_mention_nav {

// The index of the cursor in `mentionIds`, -1 without a cursor or when it is
// not listed.
int cursorIndex(const QList<qint64>& mentionIds, std::optional<qint64> cursor);

struct Arrows
{
    bool hasOlder = false;
    bool hasNewer = false;
    int olderUnread = 0;
    int olderRead = 0;
    int newerUnread = 0;
    int newerRead = 0;
    bool operator==(const Arrows&) const = default;
};

// The arrows: without a cursor both are off and count nothing.
Arrows arrows(const QList<qint64>& mentionIds, const QSet<qint64>& unread, std::optional<qint64> cursor);

// Targets of the three actions (none: the action does nothing).
std::optional<qint64> olderTarget(const QList<qint64>& mentionIds, std::optional<qint64> cursor);
std::optional<qint64> newerTarget(const QList<qint64>& mentionIds, std::optional<qint64> cursor);
// "@": the cursor when listed, else the oldest unread mention, else the newest.
std::optional<qint64> buttonTarget(const QList<qint64>& mentionIds, const QSet<qint64>& unread,
                                   std::optional<qint64> cursor);

// A mention counts as seen from this share of its height on screen.
inline constexpr double seenShare = 0.6;

// The unread mentions among the reported rows of `items` (the loaded
// history, newest first) that show at least `seenShare` of themselves.
QList<qint64> visibleUnreadMentions(const QList<ItemPosition>& positions, const QList<QJsonObject>& items,
                                    const QSet<qint64>& unread);

} // namespace chat_mention_nav
