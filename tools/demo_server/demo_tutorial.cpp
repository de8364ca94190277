/*
 * Answers a manifest of two tutorials and streams each file from disk at a slow, steady pace. The
 * manifest is fixed, so it lists both even when a file is absent and its download answers 404.
 */
#include "demo_tutorial.h"

#include "fake_api_server.h"

#include <QFile>
#include <QJsonObject>

void installDemoTutorials(FakeApiServer& server, const QString& folder, int paceMs)
{
    const QJsonObject version{{QStringLiteral("version"), QStringLiteral("1")}};
    server.onJson("GET", QStringLiteral("/api/v1/tutorials"), 200,
                  QJsonObject{{QStringLiteral("data"),
                               QJsonObject{{QStringLiteral("pdf"), version}, {QStringLiteral("video"), version}}}});

    // The captured references are used only before this function returns. The handler inside
    // outlives it and therefore holds copies.
    const auto serveFile = [&server, &folder, paceMs](const QString& kind, const QString& name,
                                                      const QByteArray& contentType) {
        const QString path = folder + QLatin1Char('/') + name;
        server.on("GET", QStringLiteral("/api/v1/tutorials/%1/file").arg(kind),
                  [path, paceMs, contentType](const RecordedRequest&) {
                      QFile file(path);
                      if (!file.open(QIODevice::ReadOnly))
                          return FakeResponse::json(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Not Found")}});
                      FakeStream paced;
                      // At the default 60 ms, a file of 100 KiB goes out in 200 pieces and takes
                      // about 12 seconds.
                      paced.chunkBytes = 512;
                      paced.pauseMs = paceMs;
                      return FakeResponse::streamed(200, file.readAll(), paced, contentType);
                  });
    };
    serveFile(QStringLiteral("pdf"), QStringLiteral("tutorial.pdf"), "application/pdf");
    serveFile(QStringLiteral("video"), QStringLiteral("tutorial.mp4"), "video/mp4");
}
