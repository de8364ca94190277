#pragma once

class FakeApiServer;

// The demo's recap and member statistics.
//
//   GET .../groups/{id}/recap: twelve members with the emojis of their
//   current week; one has no name, one no user id.
//   GET .../groups/{id}/members/{userId}/statistics: two groups (the asked
//   one current) with weeks of every status, an attendance time and more
//   than a million verses; member 9 is answered in the single-group form
//   (top-level group, summary and weeks).
void installDemoStatistics(FakeApiServer& server);
