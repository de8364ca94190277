/*
 * Checks how fixture files become routes of a fake server. One case loads the shipped data folder,
 * which must give at least one route and no error. The other writes a good and a broken file, then
 * asks the good file's route for its answer over HTTP.
 */
#include "fake_api_server.h"

#include "../../tools/demo_server/demo_routes.h"
#include "test_paths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class DemoServerTest : public QObject
{
    Q_OBJECT
private slots:
    void shippedFixturesAllLoad()
    {
        FakeApiServer server;
        QString error;
        QVERIFY(loadFixtureRoutes(server, test_paths::demoDataDir(), &error) > 0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void fixtureRoutesAnswerAndBrokenFilesAreReported()
    {
        QTemporaryDir dir;
        QFile good(dir.filePath("a.json"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(R"({"routes":[{"method":"GET","pattern":"/groups/[0-9]+","status":201,"body":{"data":{"id":1}}}]})");
        // Closing flushes the text to disk, where the loader reads it by path.
        good.close();
        QFile bad(dir.filePath("b.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("{not json");
        bad.close();

        FakeApiServer server;
        QString error;
        // The broken file neither stops the load nor adds to the count: a.json still gives 1, and
        // b.json is named in the error.
        QCOMPARE(loadFixtureRoutes(server, dir.path(), &error), 1);
        QVERIFY(error.contains("b.json"));
        QVERIFY(server.start());

        QNetworkAccessManager manager;
        auto* reply = manager.get(QNetworkRequest(QUrl(server.baseUrl() + "/groups/12")));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object()["data"].toObject()["id"].toInt(), 1);
        delete reply;
    }
};

QTEST_GUILESS_MAIN(DemoServerTest)
#include "tst_demo_server.moc"
