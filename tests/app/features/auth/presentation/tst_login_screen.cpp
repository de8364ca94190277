// The sign-in page against the fake server: every branch by verification
// method, WhatsApp request and server answer; the empty-field check; and a
// page closed while its request runs.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/auth/presentation/screens/login_screen.h"

#include <QJsonObject>
#include <QTest>

namespace {

// The sign-in reply, the route to the forced password page and the stored session must all carry
// this same value.
const QString apiToken = QStringLiteral("login-token-9");

// `mustChange` decides where a successful sign-in leads: to the dashboard, or to the page that
// sets a new password.
QJsonObject signedIn(const QString& name, bool mustChange)
{
    return QJsonObject{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}},
                       {"data", QJsonObject{{"token", apiToken},
                                            {"must_change_password", mustChange},
                                            {"user", QJsonObject{{"id", 7},
                                                                 {"name", name},
                                                                 {"phone", "628123456789"},
                                                                 {"role", "member"}}}}}};
}

// An empty argument leaves its key out instead of sending an empty string. For example,
// refused("Password salah", "") has a status and a message under "meta" but no "error_code".
QJsonObject refused(const QString& message, const QString& code)
{
    QJsonObject meta{{"status", 422}};
    if (!message.isEmpty())
        meta.insert("message", message);
    if (!code.isEmpty())
        meta.insert("error_code", code);
    return QJsonObject{{"meta", meta}, {"data", QJsonValue::Null}};
}

// Describes the number's WhatsApp request. Apart from the status, its values are repeated in
// `pendingInfo` below, and the two must stay equal for the verification row to pass.
QJsonObject waRequest(const QString& status)
{
    return QJsonObject{{"data", QJsonObject{{"status", status},
                                            {"purpose", "register"},
                                            {"system_number", "6281100001111"},
                                            {"message_text", "*TVL* verifikasi"},
                                            {"wa_url", "https://wa.me/6281100001111"}}}};
}

} // namespace

class LoginScreenTest : public QObject
{
    Q_OBJECT

    struct Page
    {
        FakeApiServer server;
        TestPlatform platform;
        // Held by pointer so that a test can destroy the state early, while a request is still
        // running.
        std::unique_ptr<LoginScreenState> state;

        // Starts with the login as the page shown. No token is stored beforehand, so a token found
        // later comes from the sign-in under test.
        Page()
        {
            server.start();
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            server.onJson("POST", "/api/v1/devices/heartbeat", 200, QJsonObject{});
            const PageId page = platform.navigator.startWith(Route(routes::login));
            state = std::make_unique<LoginScreenState>(*platform.container, platform.navigator, platform.notices);
            state->setPageId(page);
        }
    };

private slots:
    // A row combines the verification method, the state of the WhatsApp request and the login
    // reply, then names the one navigation expected from them, the notices and the number of login
    // requests.
    void scenarios_data()
    {
        QTest::addColumn<QString>("method");      // "otp", "message", "fails"
        QTest::addColumn<QString>("waStatus");    // the number's WhatsApp request
        QTest::addColumn<int>("loginStatus");
        QTest::addColumn<QJsonObject>("loginReply");
        // Empty means that the page stays open; the route column is then not looked at.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Route>("route");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("loginRequests");

        const QString phone = QStringLiteral("628123456789");
        // The verification page receives the request as a map in its route, so every field has to
        // match the server's reply, not only the status.
        const QVariantMap pendingInfo{{"status", "pending"},
                                      {"purpose", "register"},
                                      {"system_number", "6281100001111"},
                                      {"message_text", "*TVL* verifikasi"},
                                      {"wa_url", "https://wa.me/6281100001111"}};

        QTest::newRow("signed in: greeting and dashboard")
            << "otp" << "none" << 200 << signedIn("Budi", false) << "replace" << routes::to(DashboardArgs{"Budi", phone})
            << QStringList{"Selamat datang kembali, Budi!"} << 1;
        QTest::newRow("unnamed user greeting")
            << "otp" << "none" << 200 << signedIn("", false) << "replace" << routes::to(DashboardArgs{"", phone})
            << QStringList{"Selamat datang kembali, !"} << 1;
        // No greeting here. The new page gets the token, name and phone as arguments, and
        // replaceAll leaves no page to go back to.
        QTest::newRow("must change password: the only page is the password page")
            << "otp" << "none" << 200 << signedIn("Budi", true) << "replaceAll"
            << routes::to(SetPasswordArgs{apiToken, QStringLiteral("Budi"), phone}) << QStringList{} << 1;
        // The error code chooses the registration page, while the message is only shown. The
        // number is not passed on, so the arguments are empty.
        QTest::newRow("not registered: registration without the number")
            << "otp" << "none" << 422 << refused("Nomor tidak dikenal", "PHONE_NOT_REGISTERED") << "push"
            << routes::to(RegisterArgs{}) << QStringList{"Nomor tidak dikenal"} << 1;
        QTest::newRow("not verified, method otp: notice and code page")
            << "otp" << "none" << 422 << refused("Belum verifikasi", "PHONE_NOT_VERIFIED") << "push"
            << routes::to(OtpArgs{phone}) << QStringList{"Belum verifikasi"} << 1;
        // The same refusal as in the row above, but the other method leads to registration with
        // the number filled in and shows no notice.
        QTest::newRow("not verified, method message: registration with the number")
            << "message" << "none" << 422 << refused("Belum verifikasi", "PHONE_NOT_VERIFIED") << "push"
            << routes::to(RegisterArgs{phone}) << QStringList{} << 1;
        // The refusal has no error code, so the pending request decides: the verification page
        // opens and "Password salah" is not shown.
        QTest::newRow("method message, wrong password, pending request: verification page")
            << "message" << "pending" << 422 << refused("Password salah", "") << "push"
            << Route(auth_routes::waVerify, {{"phone", phone}, {"info", pendingInfo}, {"resumed", true}})
            << QStringList{} << 1;
        // The prepared login reply would succeed, but the expected count of 0 proves that it is
        // never asked for. A verified request leads straight to creating a password.
        QTest::newRow("method message, verified request: password creation before any sign-in")
            << "message" << "verified" << 200 << signedIn("Budi", false) << "push"
            << Route(auth_routes::createPassword, {{"phone", phone}, {"purpose", "register"}}) << QStringList{} << 0;
        // The pending WhatsApp request is set up as bait: when the method query fails, the request
        // must not even be looked up.
        QTest::newRow("method query failing counts as otp")
            << "fails" << "pending" << 422 << refused("Belum verifikasi", "PHONE_NOT_VERIFIED") << "push"
            << routes::to(OtpArgs{phone}) << QStringList{"Belum verifikasi"} << 1;
        // With method "otp" and no error code there is nowhere to lead the user, so only the
        // notice remains.
        QTest::newRow("wrong password: error notice, page stays")
            << "otp" << "none" << 422 << refused("Password salah", "") << "" << Route()
            << QStringList{"Password salah"} << 1;
    }

    void scenarios()
    {
        QFETCH(QString, method);
        QFETCH(QString, waStatus);
        QFETCH(int, loginStatus);
        QFETCH(QJsonObject, loginReply);
        QFETCH(QString, operation);
        QFETCH(Route, route);
        QFETCH(QStringList, notices);
        QFETCH(int, loginRequests);

        Page page;
        if (method == "fails")
            page.server.onJson("GET", "/api/v1/auth/verify-method", 500, QJsonObject{});
        else
            page.server.onJson("GET", "/api/v1/auth/verify-method", 200,
                               QJsonObject{{"data", QJsonObject{{"method", method}}}});
        // Answered in every row, even where it must not be called, so that an unwanted lookup is
        // counted by the check at the end.
        page.server.onJson("POST", "/api/v1/auth/wa-verify/resume", 200, waRequest(waStatus));
        page.server.onJson("POST", "/api/v1/auth/login", loginStatus, loginReply);

        // Typed with dashes and a leading 0. The dashes go and the 0 becomes 62, so 0812-3456-789
        // is sent as 628123456789.
        page.state->setPhone(QStringLiteral("0812-3456-789"));
        page.state->setPassword(QStringLiteral("rahasia"));
        // Started without waiting for its end, since the login may stay suspended on a page it
        // opened. Where a page is expected, the test waits for the recorded navigation instead of
        // the task.
        auto outcome = startTask(page.state->login());
        auto& ops = page.platform.navigator.operations;
        if (operation.isEmpty()) {
            QTRY_VERIFY(outcome->done);
            QVERIFY(ops.isEmpty());
        } else {
            QTRY_COMPARE(ops.size(), 1);
            QCOMPARE(ops.first().kind, operation);
            QCOMPARE(ops.first().route, route);
        }
        QCOMPARE(page.platform.notices.texts(), notices);
        QCOMPARE(page.server.countOf("POST", "/api/v1/auth/login"), loginRequests);
        if (loginRequests > 0) {
            const QJsonObject body = page.server.requestsTo("/api/v1/auth/login").first().json().toObject();
            QCOMPARE(body.value("phone").toString(), QStringLiteral("628123456789"));
        }
        // Only the method "message" may ask for the number's WhatsApp request; "otp" and a failed
        // query must leave that path alone.
        if (method != "message")
            QCOMPARE(page.server.countOf("POST", "/api/v1/auth/wa-verify/resume"), 0);
    }

    void signInStoresTheSession()
    {
        Page page;
        page.server.onJson("GET", "/api/v1/auth/verify-method", 200, QJsonObject{{"data", QJsonObject{{"method", "otp"}}}});
        page.server.onJson("POST", "/api/v1/auth/login", 200, signedIn("Budi", false));
        page.state->setPhone(QStringLiteral("+62 812 3456 789"));
        // Two blanks are not an empty password, so the check for filled fields lets them through.
        page.state->setPassword(QStringLiteral("  "));  // blanks are sent as typed
        runTask(page.state->login());
        QCOMPARE(page.server.requestsTo("/api/v1/auth/login").first().json()["password"].toString(), QStringLiteral("  "));
        // Storage held no token before, so both entries come from the login reply.
        QCOMPARE(page.platform.secureStore->entries.value(AuthTokenStorage::tokenKey), apiToken);
        QCOMPARE(page.platform.secureStore->entries.value(AuthTokenStorage::userNameKey), QStringLiteral("Budi"));
    }

    void emptyFieldsAskForBoth_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        // The field is not empty as typed, but once the plus and the blanks are removed no digit
        // is left, so it counts as missing.
        QTest::newRow("phone of a plus and spaces") << " + " << "rahasia";
        QTest::newRow("empty password") << "08123456789" << "";
        QTest::newRow("both empty") << "" << "";
    }

    void emptyFieldsAskForBoth()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        Page page;
        page.state->setPhone(phone);
        page.state->setPassword(password);
        runTask(page.state->login());
        QCOMPARE(page.platform.notices.texts(), QStringList{login_screen::fillAllFieldsText});
        // Covers every path and not only the login, so even the query for the verification method
        // must wait until both fields are filled.
        QVERIFY(page.server.requests().isEmpty());
        QVERIFY(page.platform.navigator.operations.isEmpty());
    }

    // Goes further than closing the page: the state object itself is destroyed while its request
    // runs, so the late reply must not reach back into it.
    void closedWhileSigningInShowsAndOpensNothing()
    {
        Page page;
        page.server.onJson("GET", "/api/v1/auth/verify-method", 200, QJsonObject{{"data", QJsonObject{{"method", "otp"}}}});
        page.server.on("POST", "/api/v1/auth/login", [](const RecordedRequest&) {
            // With the page open, this refusal would show a notice and push the registration page,
            // so a reaction to the late reply could not go unseen.
            return FakeResponse::withheld(FakeResponse::json(422, refused("Password salah", "PHONE_NOT_REGISTERED")));
        });
        page.state->setPhone(QStringLiteral("08123456789"));
        page.state->setPassword(QStringLiteral("rahasia"));
        // Capturing starts after the setup, so only output from the sign-in and the closing is
        // checked.
        ConsoleCapture console;
        page.state->submit();
        QTRY_COMPARE(page.server.withheldCount(), 1);
        QVERIFY(page.state->isLoading());

        // The page closes and its state goes while the request runs.
        page.platform.navigator.replaceAll(Route(routes::dashboard));
        // Forgets the replaceAll made by the test itself, so any entry found later comes from the
        // late reply.
        page.platform.navigator.operations.clear();
        page.state.reset();
        page.server.releaseWithheld();
        // The provider lives in the container and outlasts the screen state, so it can still tell
        // when the request has ended.
        QTRY_VERIFY(!page.platform.container->read(auth_backend::authBackendProvider).state().isLoading);
        // Leaves time for work that follows the end of loading, before the test concludes that
        // nothing was shown.
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QVERIFY(page.platform.notices.shown.empty());
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    // The password starts out hidden. Two presses go from true to false and back to true, which
    // shows that the button toggles and does not just reveal.
    void eyeButtonFlipsTheHidingFlag()
    {
        Page page;
        QVERIFY(page.state->obscurePassword());
        page.state->toggleObscurePassword();
        QVERIFY(!page.state->obscurePassword());
        page.state->toggleObscurePassword();
        QVERIFY(page.state->obscurePassword());
    }
};

QTEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
