#pragma once

class FakeApiServer;

// The demo's own-account endpoints for every account of demo_accounts.h: the
// device record ("/user/devices", three devices and about 45 sessions back
// from now), notification settings kept in memory, the name save and the
// number change confirmed by the code "1234", an uploaded picture kept in the
// demo's storage folder (demo_storage.h), and the account deletion, which
// refuses a wrong password (nothing is really deleted).
void installDemoProfile(FakeApiServer& server);
