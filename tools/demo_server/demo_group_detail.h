#pragma once
#include <QJsonObject>
#include <QString>

class FakeApiServer;
class FakeChannelServer;

// The demo's group page, for every account of demo_accounts.h: any group's
// record, a history of a few hundred entries over several pages with some
// unread (its authors' pictures as paths under the storage folder), mark-read
// that remembers what each user has read, and the readings.
//
//   group 1  the member of every demo account, 12 unread for the member
//   group 2  the member has left it (read-only)
//   group 3  archived (read-only)
//   other ids: a group the user is not a member of
void installDemoGroupDetail(FakeApiServer& server);

// Sending to a group's chat: POST ".../histories/chat" answers 201 with the
// new message (mentions and the quoted message filled in, shown on page 1
// from then on) and pushes the same message on the group's channel.
void installDemoGroupChat(FakeApiServer& server, FakeChannelServer& channels);

// The chat's tools: mention-read reports (remembered, so reported mentions
// stay read), the search over the history's chat messages ("history_ids",
// ascending) and reactions (one per user: the same emoji again withdraws
// it), each reaction change also pushed as "GroupHistoryReactionUpdated".
// The demo member is mentioned on several pages, two of them unread; some
// messages carry reactions, one of them of someone without a user record.
void installDemoGroupChatTools(FakeApiServer& server, FakeChannelServer& channels);

// The group record the group page reads, for the routes that add to it.
QJsonObject demoGroupDetailRecord(const QString& id, int user);
