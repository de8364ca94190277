#pragma once

class FakeApiServer;

// The demo's reading menu: thirty days over the demo books (some with an
// icon of their own, some with a prologue, one without a menu text), with
// reordering, icon changes and prologue saves applied in memory; and the
// introductions of menu 1 (some without title or icon, one long), with
// additions, changes and deletions applied in memory.
void installDemoMenuBacaan(FakeApiServer& server);
