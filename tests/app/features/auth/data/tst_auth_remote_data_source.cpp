// The auth client against a real HTTP server on 127.0.0.1: what each
// operation sends, how each reply is judged, and the transport failures.
#include "../auth_test_support.h"

#include "fake_api_server.h"
#include "test_platform.h"

#include "core/network/http_recipes.h"
#include "features/auth/data/datasources/auth_remote_data_source.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;
using auth_test::run;

namespace {

// A complete sign-in reply, with a token and a user object, which satisfies both operations of
// envelopeRule().
const QByteArray signedInBody =
    R"({"data":{"token":"tok-9","must_change_password":false,"user":{"id":5,"name":"Sari","phone":"628111","role":"admin"}},"meta":{"status":200,"message":"OK"}})";

// A port on which nothing listens.
quint16 closedPort()
{
    // The system picks a free port. The number is read while the probe listens, and the probe's
    // destructor then closes it on return.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

// The server lives for the whole run, while the platform and the client are built anew for every
// row, so no session state passes from one to the next. Most tests register a handler, run one
// operation to its end, then compare its value or its failure text.
class AuthRemoteDataSourceTest : public QObject
{
    Q_OBJECT

    FakeApiServer server;
    std::unique_ptr<TestPlatform> platform;
    // Built on the container inside the platform, so it must be destroyed first. Being declared
    // after the platform ensures this even without cleanup().
    std::unique_ptr<AuthRemoteDataSource> remote;

    // Short time-outs so that a withheld reply fails quickly.
    std::unique_ptr<AuthRemoteDataSource> makeRemote(const QString& baseUrl)
    {
        HttpOptions options = http_recipes::dataSourceOptions();
        // The address is set explicitly, so a test can point one client at a closed port while the
        // others keep using the server.
        options.baseUrl = baseUrl;
        options.connectTimeout = 400ms;
        options.receiveTimeout = 400ms;
        return std::make_unique<AuthRemoteDataSource>(*platform->container, options);
    }

private slots:
    void initTestCase()
    {
        // The port is known only once the server listens, so the address is published afterwards.
        QVERIFY(server.start());
        auth_test::useServer(server.baseUrl());
    }

    // Qt Test calls this before each data row, not just once per test function. The cleared log is
    // what lets requests() demand exactly one recorded request.
    void init()
    {
        server.clearLog();
        platform = std::make_unique<TestPlatform>();
        remote = makeRemote(server.baseUrl());
    }

    // The client goes before the platform it depends on. Held replies are released last, so that a
    // time-out row leaves none behind for the next test.
    void cleanup()
    {
        remote.reset();
        platform.reset();
        server.releaseWithheld();
    }

    // One reply, judged by the operation whose data may be absent (register)
    // and by one that needs it (login).
    void envelopeRule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withhold");
        QTest::addColumn<QString>("registerOutcome");
        QTest::addColumn<QString>("loginOutcome");

        const QByteArray json = "application/json";
        const QString ok = QStringLiteral("ok");
        QTest::newRow("success") << 200 << json << signedInBody << false << ok << ok;
        // The one row in which the two operations differ on a reply: registration needs no data,
        // but a login without data has no token or user to return.
        QTest::newRow("success without data")
            << 200 << json << QByteArray(R"({"meta":{"status":200,"message":"OTP terkirim."}})") << false << ok
            << "fail Respons server tidak valid. | retry=- | code=-";
        QTest::newRow("named error code")
            << 404 << json
            << QByteArray(R"({"meta":{"status":404,"message":"Nomor belum terdaftar.","error_code":"PHONE_NOT_REGISTERED"}})")
            << false << "fail Nomor belum terdaftar. | retry=- | code=PHONE_NOT_REGISTERED"
            << "fail Nomor belum terdaftar. | retry=- | code=PHONE_NOT_REGISTERED";
        // The status inside `meta` outranks the HTTP status: this reply arrives as 200 and is
        // still a refusal, with its error code kept for the caller.
        QTest::newRow("not verified under HTTP 200")
            << 200 << json
            << QByteArray(R"({"meta":{"status":403,"message":"Nomor belum diverifikasi.","error_code":"PHONE_NOT_VERIFIED"}})")
            << false << "fail Nomor belum diverifikasi. | retry=- | code=PHONE_NOT_VERIFIED"
            << "fail Nomor belum diverifikasi. | retry=- | code=PHONE_NOT_VERIFIED";
        QTest::newRow("422 with errors")
            << 422 << json
            << QByteArray(R"({"meta":{"status":422,"message":"Nomor sudah dipakai.","error_code":"PHONE_TAKEN"},"errors":{"phone":["Nomor sudah dipakai."]}})")
            << false << "fail Nomor sudah dipakai. | retry=- | code=PHONE_TAKEN"
            << "fail Nomor sudah dipakai. | retry=- | code=PHONE_TAKEN";
        // The waiting time is taken from the data of a refused reply, so "retry_after_seconds":45
        // appears as retry=45.
        QTest::newRow("429 with a retry value")
            << 429 << json << QByteArray(R"({"data":{"retry_after_seconds":45},"meta":{"status":429,"message":"Tunggu 45 detik."}})")
            << false << "fail Tunggu 45 detik. | retry=45 | code=-" << "fail Tunggu 45 detik. | retry=45 | code=-";
        QTest::newRow("500 with a message") << 500 << json << QByteArray(R"({"meta":{"status":500,"message":"Server sibuk."}})")
                                            << false << "fail Server sibuk. | retry=- | code=-"
                                            << "fail Server sibuk. | retry=- | code=-";
        // With no body there is no message to quote, and the client falls back to its general
        // text.
        QTest::newRow("503 without a body") << 503 << json << QByteArray() << false
                                            << "fail Terjadi kesalahan. Silakan coba lagi. | retry=- | code=-"
                                            << "fail Terjadi kesalahan. Silakan coba lagi. | retry=- | code=-";
        // The body is a valid success, but it is held back beyond the 400 ms limit, so the
        // time-out alone decides.
        QTest::newRow("time-out") << 200 << json << signedInBody << true
                                  << "fail Koneksi timeout. Periksa jaringan Anda. | retry=- | code=-"
                                  << "fail Koneksi timeout. Periksa jaringan Anda. | retry=- | code=-";
        QTest::newRow("body that is not JSON") << 200 << QByteArray("text/html") << QByteArray("<h1>Maintenance</h1>")
                                               << false << "fail Respons server tidak valid. | retry=- | code=-"
                                               << "fail Respons server tidak valid. | retry=- | code=-";
        // Declared as JSON but cut short, the body fails while being decoded and gets the general
        // text. The HTML row above and the list row below get the text about an invalid reply
        // instead.
        QTest::newRow("JSON body that does not parse") << 200 << json << QByteArray(R"({"meta":)") << false
                                                       << "fail Terjadi kesalahan. Silakan coba lagi. | retry=- | code=-"
                                                       << "fail Terjadi kesalahan. Silakan coba lagi. | retry=- | code=-";
        QTest::newRow("body that is a list") << 200 << json << QByteArray(R"([{"meta":{"status":200}}])") << false
                                             << "fail Respons server tidak valid. | retry=- | code=-"
                                             << "fail Respons server tidak valid. | retry=- | code=-";
        // Without meta the HTTP status judges: a refusal stays a refusal.
        QTest::newRow("reply without meta under 401") << 401 << json << QByteArray(R"({"message":"Unauthenticated."})")
                                                      << false << "fail Permintaan gagal. | retry=- | code=-"
                                                      << "fail Permintaan gagal. | retry=- | code=-";
        // An empty user object is enough for a login as long as it is an object and the token is
        // not empty.
        QTest::newRow("reply without meta under 200")
            << 200 << json << QByteArray(R"({"data":{"token":"t","user":{}}})") << false << ok << ok;
    }

    void envelopeRule()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, withhold);
        QFETCH(QString, registerOutcome);
        QFETCH(QString, loginOutcome);

        // Captures the row's values by copy and builds a fresh reply for every request, since the
        // same handler answers both calls below.
        const auto handler = [=](const RecordedRequest&) {
            FakeResponse response;
            response.status = status;
            response.body = body;
            response.contentType = contentType;
            return withhold ? FakeResponse::withheld(response) : response;
        };
        // Both paths get the same handler, so any difference in outcome comes from the operation
        // and not from the reply.
        server.on("POST", "/auth/register", handler);
        server.on("POST", "/auth/login", handler);

        const auto registered = run(remote->registerUser("Sari", "628111"));
        QCOMPARE(registered.ok() ? QStringLiteral("ok") : registered.failure, registerOutcome);
        // Runs after the registration has ended. In the time-out row each call therefore waits out
        // its own limit.
        const auto login = run(remote->login("628111", "rahasia"));
        QCOMPARE(login.ok() ? QStringLiteral("ok") : login.failure, loginOutcome);
    }

    void serverThatCannotBeReached()
    {
        auto unreachable = makeRemote(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        QCOMPARE(run(unreachable->requestOtp("628111")).failure,
                 "fail Tidak dapat terhubung ke server. Periksa koneksi internet. | retry=- | code=-");
        // The session check does not fail here: it ends normally with false, unlike requestOtp()
        // above, so a caller cannot tell an unreachable server from a refused session by this
        // value.
        QCOMPARE(run(unreachable->validateSession("tok")).value, std::optional<bool>(false));
    }

    // What each operation sends. Bodies keep the order of their keys.
    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("requestOtp") << "requestOtp" << QByteArray("POST") << "/auth/otp/request" << QByteArray()
                                    << QByteArray(R"({"phone":"628111"})");
        // The leading space of the password must arrive unchanged, since trimming it would send a
        // different password.
        QTest::newRow("login") << "login" << QByteArray("POST") << "/auth/login" << QByteArray()
                               << QByteArray(R"({"phone":"628111","password":" rahasia"})");
        QTest::newRow("register") << "register" << QByteArray("POST") << "/auth/register" << QByteArray()
                                  << QByteArray(R"({"name":"Sari","phone":"628111"})");
        QTest::newRow("verifyOtp") << "verifyOtp" << QByteArray("POST") << "/auth/otp/verify" << QByteArray()
                                   << QByteArray(R"({"phone":"628111","code":"1234"})");
        // The token is passed as an argument and travels only in the header, never in the body.
        QTest::newRow("setPassword") << "setPassword" << QByteArray("POST") << "/auth/password/set"
                                     << QByteArray("Bearer tok-1")
                                     << QByteArray(R"({"password":"abcdef","password_confirmation":"abcdef"})");
        QTest::newRow("validateSession") << "validateSession" << QByteArray("GET") << "/auth/validate"
                                         << QByteArray("Bearer tok-1") << QByteArray();
        QTest::newRow("deleteProfilePicture") << "deleteProfilePicture" << QByteArray("DELETE") << "/user/profile-picture"
                                              << QByteArray("Bearer tok-1") << QByteArray();
        // The caller passes just the token and the password; the confirmation word is added by the
        // client.
        QTest::newRow("deleteAccount") << "deleteAccount" << QByteArray("DELETE") << "/user/account"
                                       << QByteArray("Bearer tok-1")
                                       << QByteArray(R"({"confirmation":"HAPUS","password":"rahasia"})");
    }

    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, body);

        // One reply that satisfies every operation: it has a token, a user object and an accepting
        // `meta`, and operations that need less ignore the rest.
        server.on(method, path, [](const RecordedRequest&) {
            FakeResponse response;
            response.body = R"({"data":{"token":"tok-9","user":{"id":5}},"meta":{"status":200}})";
            return response;
        });
        // Maps the operation named in the row to a call that tells whether it succeeded. Only the
        // chosen entry is run, so the log holds a single request. validateSession is compared with
        // true because a refused session also counts as a normal end.
        const std::map<QString, std::function<bool()>> operations{
            {"requestOtp", [&] { return run(remote->requestOtp("628111")).ok(); }},
            {"login", [&] { return run(remote->login("628111", " rahasia")).ok(); }},
            {"register", [&] { return run(remote->registerUser("Sari", "628111")).ok(); }},
            {"verifyOtp", [&] { return run(remote->verifyOtp("628111", "1234")).ok(); }},
            {"setPassword", [&] { return run(remote->setPassword("abcdef", "abcdef", "tok-1")).ok(); }},
            {"validateSession", [&] { return run(remote->validateSession("tok-1")).value == true; }},
            {"deleteProfilePicture", [&] { return run(remote->deleteProfilePicture("tok-1")).ok(); }},
            {"deleteAccount", [&] { return run(remote->deleteAccount("tok-1", "rahasia")).ok(); }},
        };
        // at() throws for a name missing from the map, so a misspelt row stops the test instead of
        // passing unnoticed.
        QVERIFY(operations.at(operation)());

        // Exactly one request, so a repeated or additional call would show.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        // Rows for operations without a token expect an empty value here.
        QCOMPARE(request.header("authorization"), authorization);
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        // Compared byte for byte, which makes the order of the keys and the absence of spaces part
        // of the expectation.
        QCOMPARE(request.body, body);
        // Requests without a body, such as the session check, are not held to a content type.
        if (!body.isEmpty())
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        if (operation == "deleteAccount")
            QCOMPARE(request.header("x-app-version"), QByteArray("1.0.0"));
    }

    void signInResults()
    {
        server.on("POST", "/auth/otp/verify", [](const RecordedRequest&) {
            FakeResponse response;
            response.body = R"({"data":{"token":"tok-9","must_change_password":true,"user":{"id":42,"name":"Sari","phone":"628111"}},"meta":{"status":200}})";
            return response;
        });
        const auto result = run(remote->verifyOtp("628111", "1234"));
        QVERIFY(result.ok());
        QCOMPARE(result.value->token, "tok-9");
        // The server sends the id as the number 42 and the record holds it as text. The reply
        // names no role, and "member" is what fills the gap.
        QCOMPARE(result.value->id, "42");
        QCOMPARE(result.value->role, "member");
        QVERIFY(result.value->mustChangePassword);

        // Malformed sign-in payloads become the client's failure with the
        // record's own text.
        server.onJson("POST", "/auth/login", 200,
                      QJsonDocument::fromJson(R"({"data":{"token":"","user":{}},"meta":{"status":200}})").object());
        QCOMPARE(run(remote->login("628111", "x")).failure, "fail Token tidak ditemukan dalam respons. | retry=- | code=-");
        server.onJson("POST", "/auth/login", 200,
                      QJsonDocument::fromJson(R"({"data":{"token":"t","user":[1]},"meta":{"status":200}})").object());
        QCOMPARE(run(remote->login("628111", "x")).failure, "fail Data pengguna tidak valid. | retry=- | code=-");
    }

    void pictureOperations()
    {
        // The directory and the file in it are removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath("foto.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first four bytes are the usual start of a JPEG file. The readable words after them
        // are searched for in the request below.
        file.write("\xFF\xD8\xFF\xE0 jpeg bytes");
        // Closing flushes the bytes to disk, so the upload reads the complete file.
        file.close();

        server.on("POST", "/user/profile-picture", [](const RecordedRequest&) {
            FakeResponse response;
            // In the raw string the backslashes reach the JSON parser, which turns "\/" into a
            // plain slash.
            response.body = R"({"data":{"user":{"id":5,"name":"Sari","phone":"628111","role":"developer","profile_picture":"http:\/\/127.0.0.1\/p.jpg"}},"meta":{"status":200}})";
            return response;
        });
        const auto uploaded = run(remote->uploadProfilePicture(path, "tok-1"));
        QVERIFY2(uploaded.ok(), qPrintable(uploaded.failure));
        // The reply brings no token, so the one passed to the call is carried over into the
        // record. Without it the result could not replace the signed-in user's record.
        QCOMPARE(uploaded.value->token, "tok-1");
        QCOMPARE(uploaded.value->role, "developer");
        QCOMPARE(uploaded.value->profilePicture, std::optional<QString>("http://127.0.0.1/p.jpg"));
        // A reply that does not mention the demand for a new password counts as not demanding one.
        QVERIFY(!uploaded.value->mustChangePassword);

        const RecordedRequest& request = server.requests().last();
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        // Only the beginning is compared, because the boundary after it is not fixed.
        QVERIFY(request.header("content-type").startsWith("multipart/form-data; boundary="));
        QVERIFY(request.body.contains(R"(Content-Disposition: form-data; name="profile_picture"; filename="foto.jpg")"));
        QVERIFY(request.body.contains("jpeg bytes"));
        // The server may learn the file's name but not the folder it lies in on the device.
        QVERIFY(!request.body.contains(dir.path().toUtf8()));

        // A file that cannot be read fails before anything is sent.
        server.clearLog();
        QCOMPARE(run(remote->uploadProfilePicture(dir.filePath("missing.jpg"), "tok-1")).failure,
                 "fail Terjadi kesalahan. Silakan coba lagi. | retry=- | code=-");
        QCOMPARE(server.requests().size(), 0);

        // A reply without the user object.
        server.onJson("DELETE", "/user/profile-picture", 200,
                      QJsonDocument::fromJson(R"({"data":{},"meta":{"status":200}})").object());
        QCOMPARE(run(remote->deleteProfilePicture("tok-1")).failure, "fail Data pengguna tidak valid. | retry=- | code=-");
    }

    // Each row gives the returned validity and the flag expected after the check. The flag starts
    // as true, so false means that the reply cleared it.
    void sessionCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("mustChangePassword");

        // A readable reply without the key clears the flag.
        QTest::newRow("accepted") << 200 << QByteArray(R"({"data":{"user":{}},"meta":{"status":200}})") << true << false;
        QTest::newRow("accepted, new password demanded")
            << 200 << QByteArray(R"({"data":{"must_change_password":true},"meta":{"status":200}})") << true << true;
        // HTTP 200 with a `meta` status of 401 is a refused session, yet its data is still used
        // for the flag.
        QTest::newRow("refused, the demand is still recorded")
            << 200 << QByteArray(R"({"data":{"must_change_password":true},"meta":{"status":401}})") << false << true;
        QTest::newRow("revoked token without meta") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << false
                                                    << false;
        // The accepting `meta` does not help under HTTP 500: the session is not confirmed, and the
        // flag is not cleared as it is in the 401 row above.
        QTest::newRow("server failure leaves the flag") << 500 << QByteArray(R"({"meta":{"status":200}})") << false
                                                        << true;
        QTest::newRow("list body leaves the flag") << 200 << QByteArray("[]") << false << true;
    }

    void sessionCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QFETCH(bool, mustChangePassword);

        // The flag starts set so that "left as it was" is visible.
        platform->container->read(auth_remote_data_source::sessionMustChangePasswordProvider).mustChangePassword = true;
        server.on("GET", "/auth/validate", [=](const RecordedRequest&) {
            FakeResponse response;
            response.status = status;
            response.body = body;
            return response;
        });
        // A refusal, a server error and a list body all arrive as the value false, not as a
        // failure of the task.
        QCOMPARE(run(remote->validateSession("tok")).value, std::optional<bool>(valid));
        QCOMPARE(remote->sessionMustChangePassword(), mustChangePassword);
    }

    // Even 204, often the answer to a successful deletion, is refused. The 403 shows that the
    // client uses its own text and not the server's "Password salah.", while a 200 passes with an
    // empty object, without `meta`.
    void accountDeletionNeedsExactly200()
    {
        server.on("DELETE", "/user/account", [](const RecordedRequest&) {
            FakeResponse response;
            response.status = 204;
            return response;
        });
        QCOMPARE(run(remote->deleteAccount("tok", "pw")).failure, "fail Gagal menghapus akun. | retry=- | code=-");
        server.on("DELETE", "/user/account", [](const RecordedRequest&) {
            FakeResponse response;
            response.status = 403;
            response.body = R"({"meta":{"status":403,"message":"Password salah."}})";
            return response;
        });
        QCOMPARE(run(remote->deleteAccount("tok", "pw")).failure, "fail Gagal menghapus akun. | retry=- | code=-");
        server.onJson("DELETE", "/user/account", 200, QJsonObject{});
        QVERIFY(run(remote->deleteAccount("tok", "pw")).ok());
    }

    // A deletion that never answers, or a server error, is not the refusal
    // text: the user learns what went wrong with the connection.
    void accountDeletionTransportFailures()
    {
        // The answer is held past the client's 400 ms limit. cleanup() releases it later, so it
        // does not disturb the second half of the test.
        server.on("DELETE", "/user/account", [](const RecordedRequest&) {
            FakeResponse response;
            response.status = 200;
            return FakeResponse::withheld(response);
        });
        QCOMPARE(run(remote->deleteAccount("tok", "pw")).failure,
                 "fail Koneksi timeout. Periksa jaringan Anda. | retry=- | code=-");
        // Registered for the same path, this takes over from the withheld reply. Under 502 the
        // message at the top level is used as the failure text, whereas a 403 is worded by the
        // client.
        server.on("DELETE", "/user/account", [](const RecordedRequest&) {
            FakeResponse response;
            response.status = 502;
            response.body = R"({"message":"Server sedang pemeliharaan."})";
            return response;
        });
        QCOMPARE(run(remote->deleteAccount("tok", "pw")).failure,
                 "fail Server sedang pemeliharaan. | retry=- | code=-");
    }
};

// Network requests and coroutines need an event loop but no window system, so a core application
// is enough.
QTEST_GUILESS_MAIN(AuthRemoteDataSourceTest)
#include "tst_auth_remote_data_source.moc"
