#pragma once

class FakeApiServer;

// The demo's sign-in: three accounts (member, admin, developer) that log in
// with their phone and password, and a session check that knows their
// tokens. Installed after the fixtures, so these routes answer first.
//
//   member     6281100000001  anggota123
//   admin      6281100000002  admin123
//   developer  6281100000003  developer123
void installDemoAuthAccounts(FakeApiServer& server);
