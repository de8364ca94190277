// Sign-ins end to end over a real HTTP server: what the repository stores
// and starts, the role lookup, the WhatsApp verification client, and a
// session end followed by another user's WhatsApp sign-in.
#include "auth_test_support.h"

#include "fake_api_server.h"
#include "test_platform.h"

#include "core/services/device_id_service.h"
#include "core/session/app_session_actions.h"
#include "core/session/session_manager.h"
#include "features/auth/data/repositories/auth_repository.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/data/wa_verify_api.h"
#include "features/auth/providers/auth_provider.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;
using auth_test::run;

namespace {

// Builds the success envelope that both sign-in routes share: token and user under "data", the
// status repeated under "meta". The id is 7 for whoever signs in, so the tests tell Ani and Budi
// apart by token, name, phone and role, not by id.
FakeResponse signedIn(const QString& token, const QString& name, const QString& phone, const QString& role)
{
    QJsonObject user{{"id", 7}, {"name", name}, {"phone", phone}, {"role", role}};
    QJsonObject data{{"token", token}, {"user", user}};
    return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}});
}

// A bare success reply without "data", for routes where the tests look at the requests that arrive
// and not at what comes back.
FakeResponse ok()
{
    return FakeResponse::json(200, QJsonObject{{"meta", QJsonObject{{"status", 200}}}});
}

} // namespace

// One server serves the whole class, while the platform is rebuilt before each test. Routes set in
// initTestCase have to outlast the log clearing in init, and a test that needs another reply
// registers its own route before it calls the app.
class SignInFlowsTest : public QObject
{
    Q_OBJECT

    FakeApiServer server;
    // Replacing this object in the middle of a test plays a fresh start of the app. The helpers
    // below go through the pointer on each call and so reach the new platform, but a reference
    // taken before the replacement belongs to the old one and must not be used again.
    std::unique_ptr<TestPlatform> platform;

    ProviderContainer& container() { return *platform->container; }
    AuthNotifier& auth() { return container().read(auth_provider::authProvider); }
    QHash<QString, QString>& keychain() { return platform->secureStore->entries; }

private slots:
    void initTestCase()
    {
        // The server has to be running before its base URL is handed to the app, and both have to
        // happen before a test reads a provider.
        QVERIFY(server.start());
        auth_test::useServer(server.baseUrl());
        server.on("POST", "/auth/login", [](const RecordedRequest& request) {
            const QJsonObject body = request.json().toObject();
            // The comparison is exact, so blanks around the phone would end in the 401 below. The
            // sign-in test sends " 628111 " and relies on this to show that the phone is trimmed
            // before it goes out.
            if (body["phone"] == "628111" && body["password"] == "rahasia")
                return signedIn("tok-A", "Ani", "628111", "admin");
            return FakeResponse::json(401, QJsonObject{{"meta", QJsonObject{{"status", 401}, {"message", "Nomor atau password salah."}}}});
        });
        server.on("POST", "/devices/heartbeat", [](const RecordedRequest&) { return ok(); });
        server.on("POST", "/devices/logout", [](const RecordedRequest&) { return ok(); });
        server.on("POST", "/auth/logout", [](const RecordedRequest&) { return ok(); });
        server.on("POST", "/auth/wa-verify/complete", [](const RecordedRequest& request) {
            // The password "broken" is a switch for whatsAppRefusalsAndFailures: status 200 with
            // an empty user and no token, a success reply that cannot be turned into a session.
            if (request.json().toObject()["password"] == "broken")
                return FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"user", QJsonObject{}}}}});
            return signedIn("tok-B", "Budi", "628222", "developer");
        });
    }

    void init()
    {
        // Cleared before the new platform exists, so the request counts of a test start at zero
        // and hold what its own platform sends.
        server.clearLog();
        platform = std::make_unique<TestPlatform>();
    }

    void cleanup()
    {
        // The container goes first and the withheld replies are released afterwards, so a late
        // reply finds the ended test's platform gone and no held request is carried into the next
        // test.
        platform.reset();
        server.releaseWithheld();
    }

    void signInStoresTheSessionThenReportsTheDevice()
    {
        QVERIFY(run(auth().login(" 628111 ", "rahasia")).value.value());
        QCOMPARE(auth().state().lastVerifyResult->token, "tok-A");
        QCOMPARE(keychain().value("auth_token"), "tok-A");
        QCOMPARE(keychain().value("user_name"), "Ani");
        QCOMPARE(keychain().value("user_phone"), "628111");
        QCOMPARE(keychain().value("user_role"), "admin");
        // This entry is written along with the token. pictureOperationsUseTheStoredSession relies
        // on that when it takes the entry's absence as a sign that the token was not saved again.
        QVERIFY(keychain().contains("last_activity_time"));
        // The forced heartbeat runs on its own, with the new token.
        QTRY_COMPARE(server.countOf("POST", "/devices/heartbeat"), 1);
        // The poll above guarantees a recorded request, which first() needs.
        QCOMPARE(server.requestsTo("/devices/heartbeat").first().header("authorization"), QByteArray("Bearer tok-A"));
    }

    void refusedSignInStoresNothing()
    {
        // A refused sign-in still completes with a value, namely false. The outer value is the
        // task's result and value() unwraps it, so a task that ended without a result would not
        // pass as a refusal here.
        QVERIFY(!run(auth().login("628111", "salah")).value.value());
        QCOMPARE(auth().state().error, std::optional<QString>("Nomor atau password salah."));
        QVERIFY(keychain().isEmpty());
        // That nothing is sent cannot be polled for, so a stray heartbeat gets 50 ms to arrive
        // before the count of 0 is taken.
        QTest::qWait(50);
        QCOMPARE(server.countOf("POST", "/devices/heartbeat"), 0);
    }

    void pictureOperationsUseTheStoredSession()
    {
        // Without a stored session nothing is sent and the holder shows its
        // own text.
        QVERIFY(!run(auth().deleteProfilePicture()).value.value());
        QCOMPARE(auth().state().error, std::optional<QString>("Terjadi kesalahan saat menghapus foto profil."));
        QCOMPARE(server.requests().size(), 0);

        // A session an earlier run stored.
        platform = std::make_unique<TestPlatform>();
        // The entries are put in place before auth() is called on the new platform, so the
        // provider meets them as leftovers of an earlier run.
        keychain().insert("auth_token", "tok-A");
        keychain().insert("user_profile_picture", "old.jpg");
        // The reply carries a user but neither a token nor a picture. The token checked below must
        // therefore come from the store, and the stored "old.jpg" has to disappear because the
        // returned user has no picture.
        server.onJson("DELETE", "/user/profile-picture", 200,
                      QJsonDocument::fromJson(R"({"data":{"user":{"id":7,"name":"Ani","phone":"628111","role":"admin"}},"meta":{"status":200}})").object());
        QVERIFY(run(auth().deleteProfilePicture()).value.value());
        QCOMPARE(server.requests().last().header("authorization"), QByteArray("Bearer tok-A"));
        QCOMPARE(auth().state().lastVerifyResult->token, "tok-A");
        QCOMPARE(keychain().value("auth_token"), "tok-A");
        // No role was put into the store above, so "admin" shows that the reply's user was saved.
        QCOMPARE(keychain().value("user_role"), "admin");
        QVERIFY(!keychain().contains("user_profile_picture"));
        QVERIFY(!keychain().contains("last_activity_time"));  // the token was not written again
    }

    void roleLookup()
    {
        // Nobody signed in during this run and nothing stored.
        {
            // The inner scope ends this reference before the platform it belongs to is replaced.
            auto& role = container().read(auth_provider::currentUserRoleProvider);
            QCOMPARE(run(role.role()).value, std::optional<QString>("member"));
        }
        // A session restored at start: the stored role.
        platform = std::make_unique<TestPlatform>();
        // Stored before the role provider is first read, because the lookup has to find them as a
        // restored session.
        keychain().insert("auth_token", "tok");
        keychain().insert("user_role", "moderator");
        auto& restored = container().read(auth_provider::currentUserRoleProvider);
        QCOMPARE(run(restored.role()).value, std::optional<QString>("moderator"));
        // A sign-in of this run wins over the store.
        keychain().insert("user_role", "moderator");
        QVERIFY(run(auth().login("628111", "rahasia")).value.value());
        // role() is not called again here: the provider already answered "moderator" and has to
        // move to "admin" by itself after the sign-in, so its current value is polled.
        QTRY_COMPARE(restored.value(), std::optional<QString>("admin"));
    }

    // A sign-out or an expiry forgets the signed-in user; a WhatsApp sign-in
    // of another user afterwards shows no trace of the first one.
    void sessionEndThenWhatsAppSignInOfAnotherUser_data()
    {
        QTest::addColumn<bool>("expiry");
        QTest::newRow("sign-out") << false;
        QTest::newRow("expiry") << true;
    }

    void sessionEndThenWhatsAppSignInOfAnotherUser()
    {
        QFETCH(bool, expiry);
        // Taken before the sign-in and kept to the end, so one and the same provider has to follow
        // admin, member and developer in turn.
        auto& role = container().read(auth_provider::currentUserRoleProvider);
        QVERIFY(run(auth().login("628111", "rahasia")).value.value());
        QTRY_COMPARE(role.value(), std::optional<QString>("admin"));

        if (expiry) {
            // The call hands back nothing to wait for, so the removal of the token from the store
            // is polled. The sign-out branch runs its task to the end and needs no poll.
            container().read(session_manager::sessionManagerProvider).handleSessionExpired();
            QTRY_VERIFY(!keychain().contains("auth_token"));
            platform->clock->advance(1s);
        } else {
            QVERIFY(run(app_session_actions::performLogout(container(), platform->navigator, platform->notices)).ok());
        }
        QVERIFY(!auth().state().lastVerifyResult);
        // With the signed-in user forgotten and the stored session gone, the lookup falls back to
        // "member", the same answer as in the first case of roleLookup.
        QCOMPARE(run(role.role()).value, std::optional<QString>("member"));

        WaVerifyApi wa(container());
        const auto completed = run(wa.complete("628222", "rahasia2", "rahasia2"));
        QVERIFY2(completed.ok(), qPrintable(completed.failure));
        QCOMPARE(completed.value->name, "Budi");
        // The WhatsApp client saves the session without filling the notifier's state. The role
        // "developer" below can therefore not come from a sign-in result and has to be read from
        // the store.
        QVERIFY(!auth().state().lastVerifyResult);
        QCOMPARE(keychain().value("auth_token"), "tok-B");
        QCOMPARE(keychain().value("user_name"), "Budi");
        QCOMPARE(run(role.role()).value, std::optional<QString>("developer"));
        // Ani's sign-in and Budi's each cause a heartbeat, hence at least two. The lower bound
        // leaves room for further ones, and the last request is the one that must carry Budi's
        // token.
        QTRY_VERIFY(server.countOf("POST", "/devices/heartbeat") >= 2);
        QCOMPARE(server.requestsTo("/devices/heartbeat").last().header("authorization"), QByteArray("Bearer tok-B"));
    }

    void whatsAppRequests()
    {
        server.on("POST", "/auth/wa-verify/start", [](const RecordedRequest&) {
            return FakeResponse::json(200, QJsonDocument::fromJson(R"({"data":{"status":"pending","purpose":"register","system_number":"6280000","message_text":"DAFTAR 1234","wa_url":"https:\/\/wa.me\/6280000"}})").object());
        });
        server.on("POST", "/auth/wa-verify/resume", [](const RecordedRequest&) {
            return FakeResponse::json(200, QJsonDocument::fromJson(R"({"data":{"status":"verified","purpose":"reset_password"}})").object());
        });
        // Empty "data" without a status, which the client is expected to report as "none" further
        // down.
        server.on("GET", "/auth/wa-verify/status", [](const RecordedRequest&) {
            return FakeResponse::json(200, QJsonDocument::fromJson(R"({"data":{}})").object());
        });
        WaVerifyApi wa(container());
        // Read from the same container as the client uses, so it is the id that the request bodies
        // below have to contain.
        const QString deviceId = run(DeviceIdService::get(container())).value.value();

        // The phone holds a space and a plus, two characters that URL encoding treats specially.
        // In the JSON body they must arrive unchanged, and the status request repeats the phone in
        // a query string.
        const auto started = run(wa.start("628 1+1", WaVerifyPurpose::Register, QStringLiteral("Sari")));
        QVERIFY(started.ok());
        QCOMPARE(started.value->status, "pending");
        QCOMPARE(started.value->waUrl, std::optional<QString>("https://wa.me/6280000"));
        RecordedRequest request = server.requests().last();
        // The comparison is by bytes and so fixes the key order too: purpose, phone, name,
        // device_id. A QJsonObject sorts its keys and would write device_id first, so building the
        // body that way would break this check.
        QCOMPARE(request.body, QByteArray("{\"purpose\":\"register\",\"phone\":\"628 1+1\",\"name\":\"Sari\",\"device_id\":\"")
                                   + deviceId.toUtf8() + "\"}");
        QCOMPARE(request.header("x-app-version"), QByteArray("1.0.0"));
        // No session is stored at this point, so no token goes out. The call to complete() signs a
        // user in and for that reason comes last in this test.
        QCOMPARE(request.header("authorization"), QByteArray());

        QVERIFY(run(wa.start("628111", WaVerifyPurpose::ResetPassword)).ok());
        QCOMPARE(server.requests().last().body,
                 QByteArray("{\"purpose\":\"reset_password\",\"phone\":\"628111\",\"device_id\":\"") + deviceId.toUtf8() + "\"}");
        // An optional that holds a null string is treated like no name at all: the key is left out
        // instead of being sent empty.
        QVERIFY(run(wa.start("628111", WaVerifyPurpose::ResetPassword, QString())).ok());
        QVERIFY(!server.requests().last().body.contains("name"));

        const auto resumed = run(wa.resume("628111"));
        QCOMPARE(resumed.value->purpose, WaVerifyPurpose::ResetPassword);
        QCOMPARE(server.requests().last().body,
                 QByteArray("{\"phone\":\"628111\",\"device_id\":\"") + deviceId.toUtf8() + "\"}");

        QCOMPARE(run(wa.status("628 1+1")).value, std::optional<QString>("none"));
        request = server.requests().last();
        // QUrlQuery does not read a plus as a space, so a space sent as "+" would come back as a
        // plus and fail here. Both characters have to be encoded so that "628 1+1" returns intact.
        QCOMPARE(request.query.queryItemValue("phone", QUrl::FullyDecoded), "628 1+1");
        QCOMPARE(request.query.queryItemValue("device_id", QUrl::FullyDecoded), deviceId);

        QVERIFY(run(wa.complete("628222", "rahasia2", "rahasia2")).ok());
        QCOMPARE(server.requests().last().body, QByteArray("{\"phone\":\"628222\",\"device_id\":\"") + deviceId.toUtf8()
                                                    + "\",\"password\":\"rahasia2\",\"password_confirmation\":\"rahasia2\"}");
    }

    void whatsAppRefusalsAndFailures()
    {
        server.on("POST", "/auth/wa-verify/start", [](const RecordedRequest&) {
            FakeResponse response;
            response.status = 422;
            // Written as raw text because a QJsonObject would sort "name" before "phone". The
            // reply offers three texts, and the first field error, "Nomor tidak valid.", has to
            // win over the general one in "meta".
            response.body = R"({"meta":{"message":"Data tidak valid.","error_code":"VALIDATION"},"errors":{"phone":["Nomor tidak valid."],"name":["Nama wajib diisi."]}})";
            return response;
        });
        WaVerifyApi wa(container());
        // The failure string lists message, retry time and error code, with "-" for a part that is
        // absent. The prefix "fail" marks the client's own failure type, and "other" further down
        // marks a different error.
        QCOMPARE(run(wa.start("x", WaVerifyPurpose::Register)).failure, "fail Nomor tidak valid. | retry=- | code=VALIDATION");

        server.on("POST", "/auth/wa-verify/resume", [](const RecordedRequest&) {
            // The wait arrives as the text "30" and must still be read as 30 seconds. The reply
            // has no message, so the client supplies its own text for status 429.
            return FakeResponse::json(429, QJsonDocument::fromJson(R"({"data":{"retry_after_seconds":"30"}})").object());
        });
        QCOMPARE(run(wa.resume("x")).failure, "fail Terlalu banyak percobaan. Coba lagi nanti. | retry=30 | code=-");

        // A malformed sign-in payload passes as it is and stores nothing.
        QCOMPARE(run(wa.complete("628222", "broken", "broken")).failure, "other Token tidak ditemukan dalam respons.");
        QVERIFY(!keychain().contains("auth_token"));

        // Short time-outs: a withheld reply, and a server that is not there.
        HttpOptions options = WaVerifyApi::defaultOptions();
        // Only the two time-outs are changed on a copy of the defaults, so the slow client still
        // talks to the fake server.
        options.connectTimeout = 300ms;
        options.receiveTimeout = 300ms;
        server.on("GET", "/auth/wa-verify/status", [](const RecordedRequest&) { return FakeResponse::withheld(); });
        WaVerifyApi slow(container(), options);
        QCOMPARE(run(slow.status("x")).failure, "fail Koneksi timeout. Periksa jaringan Anda. | retry=- | code=-");

        QTcpServer probe;
        // Listening for a moment obtains a free port from the system. The probe is closed before
        // the client is used, so the connection is refused; left open, it would accept the
        // connection and run into the receive time-out instead.
        probe.listen(QHostAddress::LocalHost);
        options.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        WaVerifyApi unreachable(container(), options);
        QCOMPARE(run(unreachable.status("x")).failure,
                 "fail Tidak dapat terhubung ke server. Periksa koneksi internet. | retry=- | code=-");
        // The same unreachable client fails for status() but answers "otp" here, because
        // verifyMethod() turns a failed request into its default.
        QCOMPARE(run(unreachable.verifyMethod()).value, std::optional<QString>("otp"));

        // Takes the place of the withheld reply for this path. The body is plain text, so there is
        // no message to read from it and the general text is shown.
        server.on("GET", "/auth/wa-verify/status", [](const RecordedRequest&) {
            return FakeResponse::text(503, "Service Unavailable");
        });
        QCOMPARE(run(wa.status("x")).failure, "fail Terjadi kesalahan. Silakan coba lagi. | retry=- | code=-");
    }

    void verifyMethod_data()
    {
        // The rule behind the rows is that the exact text "message" selects that method, while
        // another spelling, an error status or a missing value falls back to "otp".
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("method");
        QTest::newRow("message") << 200 << QByteArray(R"({"data":{"method":"message"}})") << "message";
        QTest::newRow("otp") << 200 << QByteArray(R"({"data":{"method":"otp"}})") << "otp";
        QTest::newRow("capitals are not the same") << 200 << QByteArray(R"({"data":{"method":"MESSAGE"}})") << "otp";
        QTest::newRow("unknown endpoint") << 404 << QByteArray(R"({"message":"Not Found"})") << "otp";
        QTest::newRow("no data") << 200 << QByteArray("{}") << "otp";
    }

    void verifyMethod()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, method);
        // Captured by value, since the server keeps the handler after this function has returned
        // and its locals are gone.
        server.on("GET", "/auth/verify-method", [=](const RecordedRequest&) {
            FakeResponse response;
            response.status = status;
            response.body = body;
            return response;
        });
        WaVerifyApi wa(container());
        QCOMPARE(run(wa.verifyMethod()).value, std::optional<QString>(method));
    }
};

QTEST_GUILESS_MAIN(SignInFlowsTest)
#include "tst_sign_in_flows.moc"
