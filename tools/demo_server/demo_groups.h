#pragma once

#include <QList>
#include <QString>

#include <optional>

class FakeApiServer;

// The demo's reading groups: GET "/api/v1/groups" (scope "mine" or, for the
// admin and developer accounts, "all"; groups in every status, with start
// dates before, on and after today) and GET "/api/v1/user" per demo account.
void installDemoGroups(FakeApiServer& server);

// The name, member ids and start (days from today) of the demo group with
// this id (the list's own), or none for an id the list does not have.
struct DemoGroupSummary
{
    QString name;
    QList<int> memberIds;
    int startInDays = 0;
};
std::optional<DemoGroupSummary> demoGroupSummary(const QString& id);
struct RecordedRequest;
class QJsonObject;

// The demo account a request's bearer token belongs to; 0 for none.
int demoGroupsUserOf(const RecordedRequest& request);
// A group the demo account `ownerId` made: its record (with an "id" of its
// own) is listed from then on, for the owner and in scope "all".
void addDemoGroup(int ownerId, const QJsonObject& record);
