#pragma once

class FakeApiServer;

// The demo's administration endpoints, with changes applied in memory: the
// system parameters (one of each type; a malformed version is refused with
// 422), about sixty accounts of every role, device status, platform and
// block state with their devices and password reset, and the accounts that
// never signed in with their deletion.
void installDemoAdmin(FakeApiServer& server);
