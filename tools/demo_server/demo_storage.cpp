/*
 * Serves stored files by path, looking first among the bytes put there at run time and then in the
 * folder on disk. The route handler and the put function share one in-memory map, which is empty
 * at each start and lives until the process ends.
 */
#include "demo_storage.h"

#include "fake_api_server.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

QHash<QString, QByteArray>& storedFiles()
{
    static QHash<QString, QByteArray> files;
    return files;
}

QByteArray contentTypeOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".png")))
        return "image/png";
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    return "application/octet-stream";
}

} // namespace

void installDemoStorage(FakeApiServer& server, const QString& folder)
{
    // Names of letters, digits, "-", "_" and "." in folders of the same:
    // nothing outside the folder can be named.
    server.onPattern("GET", "/storage/((?:[A-Za-z0-9_-]+/)*[A-Za-z0-9_-][A-Za-z0-9_.-]*)",
                     [folder](const RecordedRequest& request) {
                         const QString path = request.match.captured(1);
                         // A file put at run time hides one of the same path on disk. The key has
                         // no leading slash, as in "profile/5.jpg", so the put must spell it that
                         // way.
                         if (const auto kept = storedFiles().constFind(path); kept != storedFiles().cend())
                             return FakeResponse::text(200, *kept, contentTypeOf(path));
                         QFile file(QDir(folder).filePath(path));
                         if (!file.open(QIODevice::ReadOnly))
                             return FakeResponse::text(404, "Not found.");
                         return FakeResponse::text(200, file.readAll(), contentTypeOf(path));
                     });
}

void putDemoStorageFile(const QString& path, const QByteArray& bytes)
{
    storedFiles().insert(path, bytes);
}

// The Host header carries the port the client used, so the address follows whichever port the
// server runs on; the fallback names no port.
QString demoServerRoot(const RecordedRequest& request)
{
    QByteArray host = request.header("host");
    if (host.isEmpty())
        host = "127.0.0.1";
    return QStringLiteral("http://") + QString::fromLatin1(host);
}

QString demoStorageUrl(const RecordedRequest& request, const QString& path)
{
    return demoServerRoot(request) + QStringLiteral("/storage/") + path;
}
