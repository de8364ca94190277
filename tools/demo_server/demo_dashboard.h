#pragma once

class FakeApiServer;

// The home page's demo routes: GET "/api/v1/groups/invitations/pending" per
// demo account (one invitation running out 90 minutes after each request,
// one days away, one without inviter) and GET "/api/v1/readings" per group
// of the group list's demo groups (introductions and menu days relative to
// each group's start, some opened). "/groups" and "/user" come from
// demo_groups.cpp.
void installDemoDashboard(FakeApiServer& server);
