#pragma once

#include <QString>

class FakeApiServer;

// Loads the fixture routes of every *.json file in `dataDir` into the server.
// Each file is {"routes": [{"method", "path" | "pattern", "status", "body"}]}.
// Returns the number of routes loaded; writes problems to `error`.
int loadFixtureRoutes(FakeApiServer& server, const QString& dataDir, QString* error);
