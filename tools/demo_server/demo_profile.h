#pragma once

class FakeApiServer;

// The demo's own-account endpoints for the three demo accounts: the device
// record ("/user/devices", three devices and about 45 sessions back from
// now), notification settings kept in memory, the name save, an uploaded
// picture served back, and the account deletion, which refuses a wrong
// password (nothing is really deleted).
void installDemoProfile(FakeApiServer& server);
