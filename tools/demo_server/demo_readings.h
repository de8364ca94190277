#pragma once

class FakeApiServer;

// A group's readings for the group page and the reading detail: GET
// "/api/v1/readings" (two introductions with coloured prologues, days from
// the group's start with one day of two parts and one passage across two
// chapters, some opened or attended, pending lists) and POST
// "/api/v1/readings/opens", which the following reading lists remember per
// account, and POST "/api/v1/readings/attendances" (the last day completes
// the menu), remembered the same way per
// account. Installed after the home page's readings, it answers for every
// group.
void installDemoReadings(FakeApiServer& server);
