#pragma once

class FakeApiServer;

// The home page's demo routes, for every account of demo_accounts.h:
// - GET "/api/v1/groups/invitations/pending": three invitations, to groups
//   201 to 203 (one running out 90 minutes after each request, one days away
//   with the inviter's picture, one without inviter or group name), until
//   the account answers them;
// - POST "/api/v1/invitations/<id>/accept" and ".../reject" (with a reason)
//   answer a pending one; accepting makes the account a member of the group
//   (demo_groups.h); another id is refused (404);
// - GET "/api/v1/readings" per group of the group list's demo groups
//   (introductions and menu days relative to each group's start, some
//   opened).
// "/groups" and "/user" come from demo_groups.cpp.
void installDemoDashboard(FakeApiServer& server);
