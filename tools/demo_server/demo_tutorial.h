#pragma once

#include <QString>

class FakeApiServer;

// The demo's tutorials: the manifest "/api/v1/tutorials" (both kinds at
// version "1") and the two files from `folder` (tutorial.pdf,
// tutorial.mp4), sent in small pieces `paceMs` apart so that the app's
// download percentage can be watched.
void installDemoTutorials(FakeApiServer& server, const QString& folder, int paceMs = 60);
