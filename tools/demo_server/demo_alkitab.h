#pragma once

class FakeApiServer;

// The demo's scripture reader: one version with four books whose verses are
// made up here (short Indonesian sentences written for the demo, never a
// real translation), chapter 119 of "Mazmur" with 176 verses, section titles
// and paragraph marks; the verse search over them; and an archive per demo
// account (highlights, notes, reading history, last-read position) kept in
// memory while the server runs. Installed after the fixtures.
void installDemoAlkitab(FakeApiServer& server);
