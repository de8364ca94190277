#pragma once

#include <QByteArray>
#include <QString>

class FakeApiServer;
struct RecordedRequest;

// The demo's storage folder, served under "/storage/" as the real server
// serves its own: the files of `folder` (the profile pictures of the demo
// data, "profile/<name>.jpg") and the files put there while the server runs.
// The data names a stored file by its path under the folder
// ("profile/5.jpg"); the app puts the server root and "/storage/" before it.
void installDemoStorage(FakeApiServer& server, const QString& folder);

// Keeps `bytes` as the stored file `path` for the server's run.
void putDemoStorageFile(const QString& path, const QByteArray& bytes);

// "http://<host>": the root of the server the request was sent to.
QString demoServerRoot(const RecordedRequest& request);

// The full address of the stored file `path`, for the records that carry a
// picture's address rather than its path.
QString demoStorageUrl(const RecordedRequest& request, const QString& path);
