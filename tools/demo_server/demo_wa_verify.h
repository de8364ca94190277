#pragma once

class FakeApiServer;

// The demo's WhatsApp verification routes, kept in memory for
// the server's run:
// - with TAVELIN_DEMO_VERIFY_METHOD=message in the environment,
//   "/auth/verify-method" answers "message" (else the fixture's "otp");
// - "/auth/wa-verify/start|resume|status|complete": a request per number;
//   resume finds only a started one; a request answers "pending" for three
//   checks, then "verified", except 6281100000098 (ends "not_registered")
//   and 6281100000099 (ends "expired"); 6281100000004 is an account that
//   never verified its number, with a request pending from the start;
// - "complete" sets the password of the number's account, or makes the
//   account (demo_accounts.h), and signs it in.
void installDemoWaVerify(FakeApiServer& server);
