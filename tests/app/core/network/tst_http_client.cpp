/*
 * Checks the plain HTTP client and its presets against a local fake server: the settings of a
 * preset, what goes out on the wire, which status codes count as a reply, how transport failures
 * are sorted, and what happens to hooks and waiting requests. A typical test registers a route,
 * builds a client from a preset, runs the request and then reads the server's log or the thrown
 * HttpException. The server is shared by the whole class, so its log is emptied before each test
 * and withheld answers are released. The last two tests read reply bodies without sending a
 * request.
 */
#include "core/config/app_env.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "fake_api_server.h"
#include "task_runner.h"
#include "test_certificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// The meta status is 200 whatever HTTP status the reply is sent with. In the "screen 500" row the
// body thus says 200 and the client must still fail, which shows that it goes by the HTTP status.
QJsonObject envelope(const QJsonValue& data, const QString& message)
{
    return QJsonObject{{QStringLiteral("data"), data},
                       {QStringLiteral("meta"), QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("message"), message}}}};
}

// A name matching none of the three branches gives the revocation preset, so a new preset needs
// its own branch and not just a new name in the table.
HttpOptions presetNamed(const QString& name)
{
    if (name == QLatin1String("screen"))
        return http_recipes::screenOptions();
    if (name == QLatin1String("dataSource"))
        return http_recipes::dataSourceOptions();
    if (name == QLatin1String("device"))
        return http_recipes::deviceOptions(QStringLiteral("tok"));
    return http_recipes::revocationOptions(QStringLiteral("tok"));
}
} // namespace

class HttpClientTest : public QObject
{
    Q_OBJECT

    FakeApiServer server;
    QString api;

private slots:
    // The order matters: the port is known after start(), and the presets take their base URL from
    // AppEnv, which therefore has to be loaded before one is built.
    void initTestCase()
    {
        QVERIFY(server.start());
        api = server.baseUrl() + QStringLiteral("/api/v1");
        AppEnv::loadFromText("API_BASE_URL=" + api.toUtf8());
    }
    // Qt Test calls this before each test and each data row, so checks such as the request count
    // of 1 see that run's requests alone.
    void init() { server.clearLog(); }

    void presetsFollowTheirRecipe()
    {
        const auto screen = http_recipes::screenOptions();
        QCOMPARE(screen.baseUrl, api);
        QCOMPARE(screen.connectTimeout, std::optional(std::chrono::milliseconds(30s)));
        QCOMPARE(screen.receiveTimeout, std::optional(std::chrono::milliseconds(30s)));
        QCOMPARE(screen.headers, (HttpHeaders{{"Content-Type", "application/json"}, {"Accept", "application/json"}}));
        QVERIFY(screen.interceptors.empty() && screen.pinnedSha256.isEmpty());

        const auto device = http_recipes::deviceOptions(QStringLiteral("t1"));
        QCOMPARE(device.receiveTimeout, std::optional(std::chrono::milliseconds(15s)));
        QCOMPARE(device.headers, (HttpHeaders{{"Authorization", "Bearer t1"}, {"Accept", "application/json"}}));

        const auto revocation = http_recipes::revocationOptions(QStringLiteral("t2"));
        QCOMPARE(revocation.connectTimeout, std::optional(std::chrono::milliseconds(5s)));
        QCOMPARE(http_headers::find(revocation.headers, "authorization"), std::optional(QByteArray("Bearer t2")));
        QVERIFY(http_headers::find(revocation.headers, "content-type").has_value());
    }

    // Success is judged by the status code; a refused status fails with the
    // reply attached.
    void statusDecidesBetweenReplyAndFailure_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("isReply");
        QTest::newRow("screen 200") << "screen" << 200 << true;
        QTest::newRow("screen 401") << "screen" << 401 << true;
        // 499 and 500 mark the border for the screen preset: a client error is handed back as a
        // reply, a server error is thrown.
        QTest::newRow("screen 499") << "screen" << 499 << true;
        QTest::newRow("screen 500") << "screen" << 500 << false;
        QTest::newRow("data source 422") << "dataSource" << 422 << true;
        QTest::newRow("data source 503") << "dataSource" << 503 << false;
        QTest::newRow("device 201") << "device" << 201 << true;
        QTest::newRow("device 401") << "device" << 401 << false;
        QTest::newRow("revocation 404") << "revocation" << 404 << false;
    }
    void statusDecidesBetweenReplyAndFailure()
    {
        QFETCH(QString, preset);
        QFETCH(int, status);
        QFETCH(bool, isReply);
        server.onJson("GET", "/api/v1/status", status, envelope(QJsonArray{1, 2}, QStringLiteral("Pesan server")));

        HttpClient client(presetNamed(preset));
        try {
            const auto reply = runTask(client.get(QStringLiteral("/status")));
            QVERIFY(isReply);
            QCOMPARE(reply.status, status);
            QCOMPARE(reply_envelope::data(reply), QJsonValue(QJsonArray{1, 2}));
        } catch (const HttpException& e) {
            QVERIFY2(!isReply, qPrintable(e.message()));
            QCOMPARE(e.kind(), HttpFailureKind::BadStatus);
            QCOMPARE(e.status(), status);
            // With BadStatus the exception holds the reply, so it can be dereferenced and the
            // server's own message read from it; "x" would show that the message was not found.
            QCOMPARE(reply_envelope::messageOr(*e.reply(), QStringLiteral("x")), QStringLiteral("Pesan server"));
        }
    }

    void idsAndQueryValuesArePercentEncoded()
    {
        // The pattern allows exactly one segment for the id. A slash sent as it is would make two
        // segments out of "g/1 +x" and miss this route.
        server.onPattern("GET", "/api/v1/groups/[^/]+/members", [](const RecordedRequest&) {
            return FakeResponse::json(200, QJsonObject{});
        });
        HttpClient client(http_recipes::screenOptions());
        HttpRequestOptions options;
        options.query = {{QStringLiteral("scope"), QStringLiteral("a+b c&d=é")}, {QStringLiteral("page"), QStringLiteral("2")}};
        runTask(client.get(QStringLiteral("/groups/") + pathSegment(QStringLiteral("g/1 +x")) + QStringLiteral("/members"),
                           options));

        QCOMPARE(server.requests().size(), 1);
        const auto& request = server.requests().first();
        QCOMPARE(request.path, QStringLiteral("/api/v1/groups/g%2F1%20%2Bx/members"));
        const QString rawQuery = request.query.query(QUrl::FullyEncoded);
        // A plus sign has to be sent as %2B, since form decoding turns a bare "+" into a space,
        // and "é" becomes its two UTF-8 bytes, %C3%A9. The raw query is checked as well as the
        // decoded one, so that an encoding slip cannot hide behind the decoder.
        QVERIFY2(rawQuery.contains(QStringLiteral("a%2Bb%20c%26d%3D%C3%A9")), qPrintable(rawQuery));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded), QStringLiteral("a+b c&d=é"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    }

    // JSON bodies always say so (also where the preset lists only "Accept"),
    // DELETE may carry a body, multipart brings its own content type, and a
    // per-request header wins over the default one.
    void bodiesAndHeadersGoOutAsGiven()
    {
        auto echo = [](const RecordedRequest&) { return FakeResponse::json(200, QJsonObject{}); };
        server.on("POST", "/api/v1/devices/heartbeat", echo);
        server.on("DELETE", "/api/v1/device-tokens", echo);
        server.on("PATCH", "/api/v1/user/profile", echo);
        server.on("POST", "/api/v1/feedbacks", echo);

        // This preset sets no content type, so the "application/json" found on the heartbeat must
        // come from the JSON body itself.
        HttpClient device(http_recipes::deviceOptions(QStringLiteral("tok")));
        runTask(device.post(QStringLiteral("/devices/heartbeat"), HttpBody::json(QJsonObject{{QStringLiteral("a"), 1}})));
        runTask(device.del(QStringLiteral("/device-tokens"), HttpBody::json(QJsonObject{{QStringLiteral("token"), QStringLiteral("p")}})));

        HttpClient screen(http_recipes::screenOptions());
        HttpRequestOptions textOnly;
        textOnly.headers = {{"Accept", "text/plain"}};
        // The text has to go out byte for byte. A QJsonObject would sort the keys and send "a"
        // before "z", so the order kept here shows that the text was not parsed and written again.
        runTask(screen.patch(QStringLiteral("/user/profile"), HttpBody::jsonText(R"({"z":1,"a":2})"), textOnly));

        QTemporaryDir dir;
        const QString imagePath = dir.filePath(QStringLiteral("photo.jpg"));
        {
            // The inner block closes the file, which writes out its buffered bytes before the
            // upload reads it from disk.
            QFile image(imagePath);
            QVERIFY(image.open(QIODevice::WriteOnly));
            image.write("JPEGDATA");
        }
        // The screen preset has a JSON content type by default, which the multipart body must
        // replace, boundary included. The third argument of the file part is left empty, and the
        // file name "photo.jpg" is expected to come from the path.
        runTask(screen.post(QStringLiteral("/feedbacks"),
                            HttpBody::multipart({MultipartPart::field(QStringLiteral("title"), QStringLiteral("Judul")),
                                                 MultipartPart::file(QStringLiteral("images[]"), imagePath, {}, "image/jpeg")})));

        const auto heartbeat = server.requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).first();
        QCOMPARE(heartbeat.header("content-type"), QByteArray("application/json"));
        QCOMPARE(heartbeat.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(heartbeat.json(), QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}));

        const auto removal = server.requestsTo(QStringLiteral("/api/v1/device-tokens")).first();
        QCOMPARE(removal.method, QByteArray("DELETE"));
        QCOMPARE(removal.json().toObject().value(QStringLiteral("token")).toString(), QStringLiteral("p"));

        const auto profile = server.requestsTo(QStringLiteral("/api/v1/user/profile")).first();
        QCOMPARE(profile.method, QByteArray("PATCH"));
        QCOMPARE(profile.body, QByteArray(R"({"z":1,"a":2})"));
        QCOMPARE(profile.header("accept"), QByteArray("text/plain"));

        const auto feedback = server.requestsTo(QStringLiteral("/api/v1/feedbacks")).first();
        QVERIFY(feedback.header("content-type").startsWith("multipart/form-data; boundary="));
        QVERIFY(feedback.body.contains(R"(name="title")"));
        QVERIFY(feedback.body.contains("Judul"));
        QVERIFY(feedback.body.contains(R"(name="images[]"; filename="photo.jpg")"));
        QVERIFY(feedback.body.contains("JPEGDATA"));
    }

    void transportFailuresAreClassified_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<HttpFailureKind>("kind");
        QTest::newRow("no answer within the time-out") << "timeout" << HttpFailureKind::Timeout;
        QTest::newRow("nothing listens on the port") << "closed port" << HttpFailureKind::Connection;
        QTest::newRow("untrusted certificate") << "untrusted tls" << HttpFailureKind::Tls;
    }
    void transportFailuresAreClassified()
    {
        QFETCH(QString, how);
        QFETCH(HttpFailureKind, kind);

        HttpOptions options = http_recipes::screenOptions();
        std::unique_ptr<FakeApiServer> tlsServer;
        if (how == QLatin1String("timeout")) {
            server.on("GET", "/api/v1/slow", [](const RecordedRequest&) { return FakeResponse::withheld(); });
            // Far below the preset's 30 s, so the row ends quickly while the server keeps its
            // answer back.
            options.receiveTimeout = 200ms;
        } else if (how == QLatin1String("closed port")) {
            // The system picks a free port, and closing the probe leaves a port where nothing
            // listens, so the connection is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
            probe.close();
        } else {
            // A fresh self-signed certificate is in no trust store. The route exists, so it is the
            // handshake that fails and not the lookup of the path.
            const auto certificate = TestCertificate::generate();
            tlsServer = std::make_unique<FakeApiServer>();
            QVERIFY(tlsServer->startTls(certificate.certificate, certificate.key));
            tlsServer->onJson("GET", "/api/v1/slow", 200, QJsonObject{});
            options.baseUrl = tlsServer->baseUrl() + QStringLiteral("/api/v1");
        }

        HttpClient client(options);
        try {
            runTask(client.get(QStringLiteral("/slow")));
            QFAIL("the request should fail");
        } catch (const HttpException& e) {
            QCOMPARE(e.kind(), kind);
            QVERIFY(e.isTransport());
            QCOMPARE(e.status(), 0);
            QVERIFY(!e.message().isEmpty());
        }
        // The server outlives this row, so an answer held back by the time-out case is let go
        // here.
        server.releaseWithheld();
    }

    // An owner that goes away takes its requests with it: the waiting
    // coroutine resumes with Cancelled instead of waiting forever, and the
    // hooks of the gone client do not run.
    void destroyingTheClientCancelsItsRequests()
    {
        server.on("GET", "/api/v1/never", [](const RecordedRequest&) { return FakeResponse::withheld(); });
        int hookCalls = 0;
        HttpOptions options = http_recipes::screenOptions();
        HttpInterceptor counter;
        counter.onResponse = [&](const HttpRequest&, const HttpReply&) { ++hookCalls; };
        counter.onError = [&](const HttpRequest&, const HttpException&) { ++hookCalls; };
        options.interceptors.push_back(counter);

        auto* client = new HttpClient(options);
        auto first = startTask(client->get(QStringLiteral("/never")));
        auto second = startTask(client->get(QStringLiteral("/never")));
        // Both requests must have reached the server before the client is deleted; otherwise the
        // test could cancel a request that was never sent.
        QTRY_COMPARE(server.withheldCount(), 2);
        QCOMPARE(client->inFlightCount(), 2);
        delete client;

        // The server still withholds its answers, so it is the cancellation that ends these two
        // tasks. They may resume after delete has returned, hence the QTRY.
        QTRY_VERIFY(first->done && second->done);
        for (const auto& outcome : {first, second}) {
            try {
                std::rethrow_exception(outcome->error);
            } catch (const HttpException& e) {
                QCOMPARE(e.kind(), HttpFailureKind::Cancelled);
            }
        }
        QCOMPARE(hookCalls, 0);
        server.releaseWithheld();
    }

    void hooksRunInOrderAroundTheRequest()
    {
        // The answer is 200 just when the header set by the hook arrives, so a 200 shows that
        // onRequest ran before the request was sent.
        server.on("GET", "/api/v1/hooked", [](const RecordedRequest& request) {
            return FakeResponse::json(request.header("x-hook") == "set" ? 200 : 400, QJsonObject{});
        });
        QStringList calls;
        HttpOptions options = http_recipes::screenOptions();
        HttpInterceptor hook;
        // onRequest is a coroutine and gets the request by non-const reference, so it can wait for
        // something and change what is sent. The co_return is needed even though nothing is
        // awaited: without it the lambda would not be a coroutine.
        hook.onRequest = [&](HttpRequest& request) -> QCoro::Task<> {
            calls << QStringLiteral("request ") + request.path;
            request.setHeader("X-Hook", "set");
            co_return;
        };
        hook.onResponse = [&](const HttpRequest&, const HttpReply& reply) { calls << QStringLiteral("response %1").arg(reply.status); };
        hook.onError = [&](const HttpRequest&, const HttpException& e) { calls << QStringLiteral("error %1").arg(e.status()); };
        options.interceptors.push_back(hook);
        // Stricter than the screen preset, which returns client errors such as 401 as replies.
        // Here the 404 for "/missing" has to fail so that onError runs.
        options.statusTest = status_tests::only200;

        HttpClient client(options);
        QCOMPARE(runTask(client.get(QStringLiteral("/hooked"))).status, 200);
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(client.get(QStringLiteral("/missing"))));
        QCOMPARE(calls, (QStringList{QStringLiteral("request /hooked"), QStringLiteral("response 200"),
                                     QStringLiteral("request /missing"), QStringLiteral("error 404")}));
    }

    void envelopeReaders_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("meta message first") << QByteArray(R"({"meta":{"message":"A"},"message":"B"})") << "A";
        QTest::newRow("top-level message") << QByteArray(R"({"meta":{"status":422},"message":"B"})") << "B";
        QTest::newRow("meta not an object") << QByteArray(R"({"meta":"x","message":"B"})") << "B";
        QTest::newRow("number as text") << QByteArray(R"({"meta":{"message":42}})") << "42";
        QTest::newRow("null message") << QByteArray(R"({"meta":{"message":null}})") << "fixed";
        // A list is not searched for a message, although its first element has one.
        QTest::newRow("list body") << QByteArray(R"([{"message":"A"}])") << "fixed";
        QTest::newRow("not json") << QByteArray("<html>") << "fixed";
    }
    void envelopeReaders()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const auto json = QJsonDocument::fromJson(body);
        // fromJson() gives a null document for "<html>", which is neither object nor list and so
        // becomes Undefined, a value that messageOr() must answer with the fallback.
        const QJsonValue value = json.isObject() ? QJsonValue(json.object())
                               : json.isArray()  ? QJsonValue(json.array())
                                                 : QJsonValue(QJsonValue::Undefined);
        QCOMPARE(reply_envelope::messageOr(value, QStringLiteral("fixed")), message);
    }

    void envelopeFields()
    {
        const auto body = QJsonDocument::fromJson(
                              R"({"data":{"id":7},"meta":{"status":"422","error_code":"PHONE_NOT_REGISTERED"},)"
                              R"("errors":{"phone":["Nomor salah"]}})")
                              .object();
        QCOMPARE(reply_envelope::data(body).toObject().value(QStringLiteral("id")).toInt(), 7);
        // The status is the text "422" here and metaStatus() turns it into a number.
        // reply_envelope::read() is stricter and passes over a status given as text.
        QCOMPARE(reply_envelope::metaStatus(body), std::optional(422));
        QCOMPARE(reply_envelope::errorCode(body), std::optional(QStringLiteral("PHONE_NOT_REGISTERED")));
        QCOMPARE(reply_envelope::errors(body).value(QStringLiteral("phone")).toArray().first().toString(),
                 QStringLiteral("Nomor salah"));
        QVERIFY(reply_envelope::data(QJsonObject{}).isUndefined());
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_http_client.moc"
