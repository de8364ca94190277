#pragma once

class FakeApiServer;

// The demo's reading groups: GET "/api/v1/groups" (scope "mine" or, for the
// admin and developer accounts, "all"; groups in every status, with start
// dates before, on and after today) and GET "/api/v1/user" per demo account.
void installDemoGroups(FakeApiServer& server);
