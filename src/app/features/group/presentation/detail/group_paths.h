/*
 * Builds the paths by nesting: histories extends group, and the others extend histories, so a
 * change to either prefix reaches every path below it.
 */
#pragma once

#include "core/network/http_client.h"

#include <QString>

// The group page's server paths, the group id as one encoded segment.
namespace group_paths {
inline QString group(const QString& groupId)
{
    return QStringLiteral("/groups/") + pathSegment(groupId);
}
inline QString histories(const QString& groupId)
{
    return group(groupId) + QStringLiteral("/histories");
}
inline QString markRead(const QString& groupId)
{
    return histories(groupId) + QStringLiteral("/mark-read");
}
inline QString chat(const QString& groupId)
{
    return histories(groupId) + QStringLiteral("/chat");
}
inline QString mentionsRead(const QString& groupId)
{
    return histories(groupId) + QStringLiteral("/mentions/read");
}
inline QString search(const QString& groupId)
{
    return histories(groupId) + QStringLiteral("/search");
}
// The history id is encoded like the group id, since it is a path segment too. Group "g1" and
// entry "42" give /groups/g1/histories/42/reactions.
inline QString reactions(const QString& groupId, const QString& historyId)
{
    return histories(groupId) + QLatin1Char('/') + pathSegment(historyId) + QStringLiteral("/reactions");
}
} // namespace group_paths
