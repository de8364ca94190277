#pragma once

#include <QList>
#include <QString>

#include <optional>

class FakeApiServer;
class QJsonObject;

// The demo's reading groups: GET "/api/v1/groups" (scope "mine" or, for the
// admin and developer accounts, "all"; groups in every status, with start
// dates before, on and after today) and GET "/api/v1/user", for every account
// of demo_accounts.h. Groups 201 to 203 are the ones the dashboard's pending
// invitations lead to; no demo account is in them at the start.
void installDemoGroups(FakeApiServer& server);

// The name, member ids and start (days from today) of the demo group with
// this id (the list's own), or none for an id the list does not have.
struct DemoGroupSummary
{
    QString name;
    QList<int> memberIds;  // those who joined while the server runs included
    int startInDays = 0;
};
std::optional<DemoGroupSummary> demoGroupSummary(const QString& id);

// A group the demo account `ownerId` made: its record (with an "id" of its
// own) is listed from then on, for the owner and in scope "all".
void addDemoGroup(int ownerId, const QJsonObject& record);

// The account `userId` joins the group (a join code or an invitation
// accepted): the group is listed for it from then on, as one it is a member
// of, with one member more. Kept in memory for the server's run.
void addDemoMembership(int groupId, int userId);
// The account leaves the group: listed from then on as one it has left.
void removeDemoMembership(int groupId, int userId);
bool isDemoMember(int groupId, int userId);
// The accounts that joined the group while the server runs.
QList<int> demoJoinedMembers(int groupId);
