/*
 * Checks the fake REST server over real connections, with a QNetworkAccessManager as the client.
 * Each case starts a server of its own, registers routes, sends requests and compares the replies;
 * the first case also reads the server's request log. The waitFor helper runs the event loop until
 * a reply ends and copies out what the cases compare.
 */
#include "fake_api_server.h"
#include "test_certificates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {
// A reply's results, copied so that they outlive it. The status is 0 when no HTTP response
// arrived, as after a failed TLS handshake.
struct Answer
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Takes over the reply and schedules its deletion, so callers must not use it afterwards. On a
// timeout the fields hold what has arrived so far.
Answer waitFor(QNetworkReply* reply, int timeoutMs = 5000)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished does not emit the signal again, and the wait would run to
    // its timeout.
    if (!reply->isFinished())
        finished.wait(timeoutMs);
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->error()};
    reply->deleteLater();
    return answer;
}
} // namespace

class FakeApiServerTest : public QObject
{
    Q_OBJECT
private slots:
    void routesLogAndPathParameters()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        server.onPattern("GET", QStringLiteral("/groups/([^/]+)/members"), [](const RecordedRequest& r) {
            return FakeResponse::json(200, QJsonObject{{QStringLiteral("group"), r.match.captured(1)}});
        });
        server.onJson("POST", QStringLiteral("/auth/login"), 422, QJsonObject{{QStringLiteral("message"), QStringLiteral("no")}});

        QNetworkAccessManager manager;
        // The slash in the id stays encoded as %2F: decoded, it would split the segment, and the
        // pattern would no longer match.
        auto get = waitFor(manager.get(QNetworkRequest(QUrl(server.baseUrl() + "/groups/g%2F1/members?scope=all"))));
        QCOMPARE(get.status, 200);
        QCOMPARE(QJsonDocument::fromJson(get.body).object().value("group").toString(), QStringLiteral("g%2F1"));

        QNetworkRequest post(QUrl(server.baseUrl() + "/auth/login"));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        post.setRawHeader("Authorization", "Bearer abc");
        auto login = waitFor(manager.post(post, R"({"phone":"62812"})"));
        QCOMPARE(login.status, 422);

        auto missing = waitFor(manager.get(QNetworkRequest(QUrl(server.baseUrl() + "/nothing"))));
        QCOMPARE(missing.status, 404);

        QCOMPARE(server.requests().size(), 3);
        // Index 1 is the POST, the second request sent. The header is asked for in lower case
        // although it was sent as "Authorization".
        const auto& logged = server.requests().at(1);
        QCOMPARE(logged.method, QByteArray("POST"));
        QCOMPARE(logged.header("authorization"), QByteArray("Bearer abc"));
        QCOMPARE(logged.json().toObject().value("phone").toString(), QStringLiteral("62812"));
        QCOMPARE(server.requests().at(0).query.queryItemValue("scope"), QStringLiteral("all"));
        QCOMPARE(server.countOf("GET", QStringLiteral("/nothing")), 1);
    }

    void withheldRepliesWaitUntilReleased()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        server.on("GET", QStringLiteral("/slow"), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"ok", true}}));
        });
        QNetworkAccessManager manager;
        auto* reply = manager.get(QNetworkRequest(QUrl(server.baseUrl() + "/slow")));
        QTRY_COMPARE(server.withheldCount(), 1);
        // Leaves time for a reply sent too early to show up before the check.
        QTest::qWait(50);
        QVERIFY(!reply->isFinished());
        QCOMPARE(server.releaseWithheld(), 1);
        QCOMPARE(waitFor(reply).status, 200);
    }

    void delayedRepliesArriveLater()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        server.on("GET", QStringLiteral("/later"), [](const RecordedRequest&) {
            auto response = FakeResponse::text(200, "late");
            response.delayMs = 100;
            return response;
        });
        QNetworkAccessManager manager;
        QElapsedTimer timer;
        timer.start();
        auto answer = waitFor(manager.get(QNetworkRequest(QUrl(server.baseUrl() + "/later"))));
        QCOMPARE(answer.body, QByteArray("late"));
        // The 10 ms below the delay allow for a timer that fires slightly early.
        QVERIFY(timer.elapsed() >= 90);
    }

    void servesTlsWithAGeneratedCertificate()
    {
        const auto cert = TestCertificate::generate();
        // A SHA-256 digest has 32 bytes, which base64 turns into 44 characters, padding included.
        QCOMPARE(cert.pin().size(), 44);
        FakeApiServer server;
        QVERIFY(server.startTls(cert.certificate, cert.key));
        QVERIFY(server.baseUrl().startsWith("https://"));
        server.onJson("GET", QStringLiteral("/ping"), 200, QJsonObject{{"pong", true}});

        QNetworkAccessManager manager;
        QNetworkRequest untrusted(QUrl(server.baseUrl() + "/ping"));
        QCOMPARE(waitFor(manager.get(untrusted)).error, QNetworkReply::SslHandshakeFailedError);

        // Accepting exactly this certificate's self-signed error gets through,
        // and the peer presents the certificate whose digest is the pin.
        auto* reply = manager.get(QNetworkRequest(QUrl(server.baseUrl() + "/ping")));
        // Set before the event loop goes on to the handshake. An error not listed here, or one for
        // another certificate, would still end the connection.
        reply->ignoreSslErrors({QSslError(QSslError::SelfSignedCertificate, cert.certificate),
                                QSslError(QSslError::CertificateUntrusted, cert.certificate)});
        QSslCertificate peer;
        // The certificate is copied as soon as encryption is up, because waitFor disposes of the
        // reply.
        connect(reply, &QNetworkReply::encrypted, this, [&peer, reply] {
            peer = reply->sslConfiguration().peerCertificate();
        });
        QCOMPARE(waitFor(reply).status, 200);
        QCOMPARE(peer, cert.certificate);
    }
};

QTEST_GUILESS_MAIN(FakeApiServerTest)
#include "tst_fake_api_server.moc"
