/*
 * Turns the JSON fixtures of a folder into fixed answers on the fake server. Each route's status
 * and body are copied into its handler at load time, so later edits to a file do not reach a
 * running server. A file that cannot be used is reported and skipped while the others still load.
 */
#include "demo_routes.h"

#include "fake_api_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Problems are appended to `error`, which must not be null.
int loadFixtureRoutes(FakeApiServer& server, const QString& dataDir, QString* error)
{
    int count = 0;
    const QDir dir(dataDir);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error += QStringLiteral("cannot read %1\n").arg(name);
            continue;
        }
        QJsonParseError parseError;
        const auto document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (!document.isObject()) {
            *error += QStringLiteral("%1: %2\n").arg(name, parseError.errorString());
            continue;
        }
        for (const auto& value : document.object().value(QStringLiteral("routes")).toArray()) {
            const auto route = value.toObject();
            // Left-out fields fall back to GET and 200, so {"path": "/x", "body": {}} is a
            // complete route.
            const QByteArray method = route.value(QStringLiteral("method")).toString(QStringLiteral("GET")).toUtf8();
            const int status = route.value(QStringLiteral("status")).toInt(200);
            const QJsonValue body = route.value(QStringLiteral("body"));
            auto handler = [status, body](const RecordedRequest&) { return FakeResponse::json(status, body); };
            if (route.contains(QStringLiteral("pattern")))
                server.onPattern(method, route.value(QStringLiteral("pattern")).toString(), handler);
            else
                server.on(method, route.value(QStringLiteral("path")).toString(), handler);
            ++count;
        }
    }
    return count;
}
