/*
 * Runs the app's shared HTTP client against a local fake server and checks what it adds to a
 * request and what follows a 401. A test sets up a session and a route, reads the client from the
 * dependency container, sends requests and then looks at the server's log, the fake navigator, the
 * notices or the secure store. The expiry after a 401 need not be finished when the caller gets
 * its reply, so its effects are waited for with QTRY macros, or ruled out once the queued calls
 * are flushed.
 */
#include "core/network/api_client.h"
#include "session_fixture.h"
#include "task_runner.h"

#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

// The shared client: bearer token from the session store, session expiry on
// a 401 from a signed-in path.
class ApiClientTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { AppEnv::reset(); }

    void storedTokenIsAddedUnlessTheRequestCarriesOne_data()
    {
        QTest::addColumn<QVariant>("stored");  // invalid: no token stored
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("stored token") << QVariant("tok") << QByteArray() << QByteArray("Bearer tok");
        QTest::newRow("own header is kept") << QVariant("tok") << QByteArray("Bearer mine") << QByteArray("Bearer mine");
        QTest::newRow("no token") << QVariant() << QByteArray() << QByteArray();
        // A QVariant holding an empty string is still valid, so this row does save a token, an
        // empty one, unlike the row above. The header must then be left out, not sent as "Bearer "
        // with nothing after it.
        QTest::newRow("empty token") << QVariant(QString()) << QByteArray() << QByteArray();
    }
    void storedTokenIsAddedUnlessTheRequestCarriesOne()
    {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, sent);
        SessionFixture app;
        // The store starts empty whatever the fixture put there, which the "no token" row depends
        // on.
        runTask(app.store().clearToken());
        if (stored.isValid())
            runTask(app.store().saveToken(stored.toString()));
        app.server.onJson("GET", "/api/v1/join-codes/ABCD2345", 200, QJsonObject{});

        HttpRequestOptions options;
        if (!own.isEmpty())
            options.headers = {{"Authorization", own}};
        auto& client = app.container().read(api_client::apiClientProvider);
        runTask(client.get(QStringLiteral("/join-codes/ABCD2345"), options));

        const auto request = app.server.requests().last();
        QCOMPARE(request.header("authorization"), sent);
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
    }

    // The shared client hands a 401 back to its caller in every case, and
    // ends the session only for signed-in paths.
    void unauthorisedSignedInPathEndsTheSession_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expires");
        QTest::newRow("login") << "/auth/login" << false;
        QTest::newRow("register") << "/auth/register" << false;
        QTest::newRow("otp verification") << "/auth/otp/verify" << false;
        QTest::newRow("join code") << "/join-codes/ABCD2345" << true;
        QTest::newRow("validate") << "/auth/validate" << true;
    }
    void unauthorisedSignedInPathEndsTheSession()
    {
        QFETCH(QString, path);
        QFETCH(bool, expires);
        SessionFixture app;
        app.server.onJson("POST", "/api/v1" + path, 401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}});

        auto& client = app.container().read(api_client::apiClientProvider);
        const auto reply = runTask(client.post(path, HttpBody::json(QJsonObject{{QStringLiteral("password"), QStringLiteral("rahasia")}})));
        QCOMPARE(reply.status, 401);
        if (expires) {
            QTRY_COMPARE(app.platform.navigator.operations.size(), 1);
            QVERIFY(app.sessionCleared());
        } else {
            // Nothing is expected to happen here, so work already queued must run first; without
            // the flush the checks below could pass merely because an expiry had not started yet.
            flushQueuedCalls();
            QVERIFY(!app.sessions().isHandlingExpiry());
            QVERIFY(app.platform.navigator.operations.isEmpty());
            QVERIFY(!app.sessionCleared());
        }
    }

    // Requests read the stored token from the keychain once, at the first
    // of them; a sign-out reaches the next request without a keychain read.
    void requestsReadTheKeychainOnce()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
        server.onJson("GET", "/api/v1/groups", 200, QJsonObject{});
        TestPlatform platform;
        // Written straight into the fake keychain and not through the token storage, so no copy is
        // in memory yet and the first request has to read it.
        platform.secureStore->entries.insert(AuthTokenStorage::tokenKey, QStringLiteral("tok"));
        auto& client = platform.container->read(api_client::apiClientProvider);

        std::vector<std::shared_ptr<TaskOutcome<HttpReply>>> parallel;
        // startTask() does not wait, so the three requests overlap and may all ask for the token
        // before the first read has ended; they have to share that read. The three after them run
        // one by one, which makes six requests and still one read.
        for (int i = 0; i < 3; ++i)
            parallel.push_back(startTask(client.get(QStringLiteral("/groups"))));
        QTRY_VERIFY(std::all_of(parallel.begin(), parallel.end(), [](const auto& outcome) { return outcome->done; }));
        for (int i = 0; i < 3; ++i)
            runTask(client.get(QStringLiteral("/groups")));
        QCOMPARE(server.requests().size(), 6);
        for (const auto& request : server.requests())
            QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(platform.secureStore->readCount(), 1);

        // This storage comes from the same container as the client, so clearing it also changes
        // what the client sends: the seventh request carries no token, and the read count stays at
        // 1.
        runTask(platform.container->read(auth_token_storage::authTokenStorageProvider).clearToken());
        runTask(client.get(QStringLiteral("/groups")));
        QCOMPARE(server.requests().last().header("authorization"), QByteArray());
        QCOMPARE(platform.secureStore->readCount(), 1);
    }

    // Three requests answering 401 at once: one server sign-out, one login
    // page, one notice; every caller still gets its 401.
    void parallel401sEndTheSessionOnce()
    {
        SessionFixture app;
        app.server.onJson("GET", "/api/v1/groups", 401, QJsonObject{});
        auto& client = app.container().read(api_client::apiClientProvider);
        ConsoleCapture console;

        auto a = startTask(client.get(QStringLiteral("/groups")));
        auto b = startTask(client.get(QStringLiteral("/groups")));
        auto c = startTask(client.get(QStringLiteral("/groups")));
        QTRY_VERIFY(a->done && b->done && c->done);
        for (const auto& outcome : {a, b, c})
            QCOMPARE(outcome->value->status, 401);
        QTRY_COMPARE(app.platform.navigator.operations.size(), 1);
        QTRY_COMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/auth/logout")), 1);
        // Compared without waiting, so the device sign-out must have reached the server by the
        // time the auth sign-out is counted.
        QCOMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/devices/logout")), 1);
        QCOMPARE(app.platform.notices.shown.size(), size_t(1));

        // After the run and its 800 ms, a new 401 starts a new run.
        app.platform.clock->advance(800ms);
        // The first run cleared the session, so a new sign-in is needed before a 401 can end one
        // again. The totals for the navigator, the auth sign-out and the notices then go from 1 to
        // 2.
        app.signIn();
        QCOMPARE(runTask(client.get(QStringLiteral("/groups"))).status, 401);
        QTRY_COMPARE(app.platform.navigator.operations.size(), 2);
        QTRY_COMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/auth/logout")), 2);
        QCOMPARE(app.platform.notices.shown.size(), size_t(2));
        QVERIFY(SessionFixture::leaksNothing(console));
        QVERIFY(!console.contains(QStringLiteral("rahasia")));
    }
};

QTEST_GUILESS_MAIN(ApiClientTest)
#include "tst_api_client.moc"
