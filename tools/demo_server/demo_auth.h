#pragma once

class FakeApiServer;

// The demo's sign-in and account routes over the accounts of
// demo_accounts.h: log-in by phone and password, the session check,
// registration confirmed by the one-time code "1234" (6281100000009 is
// always asked to wait), the password set after it, and the signed-in
// account's password check and change (with the current password, or with
// the code when a forgotten password is reset). Installed after the
// fixtures, so these routes answer first.
void installDemoAuthAccounts(FakeApiServer& server);
