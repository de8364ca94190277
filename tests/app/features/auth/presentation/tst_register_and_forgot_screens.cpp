// Registration and password recovery against the fake server: the input
// checks, the WhatsApp verification way (a pending request taken up, a
// refused or accepted start) and the one-time-code way, and a page closed
// while its request runs.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/auth/presentation/screens/forgot_password_screen.h"
#include "features/auth/presentation/screens/register_screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The form expected in requests and routes, whatever was typed. "0812-3456-789" loses its dashes
// and its leading 0 becomes 62; "+62 812 3456 789" only loses the plus and the blanks.
const QString phone = QStringLiteral("628123456789");

// Serves as the reply to both resume and start. Its fixed fields must equal those of the maps in
// scenarios_data, or the route comparison fails.
QJsonObject waRequest(const QString& status, const QString& purpose)
{
    return QJsonObject{{"data", QJsonObject{{"status", status},
                                            {"purpose", purpose},
                                            {"system_number", "6281100001111"},
                                            {"message_text", "*TVL* verifikasi"},
                                            {"wa_url", "https://wa.me/6281100001111"}}}};
}

// The HTTP status is given separately where the reply is registered. This only builds the body
// with the text the page may show.
QJsonObject refusal(const QString& message)
{
    return QJsonObject{{"meta", QJsonObject{{"status", 422}, {"message", message}}}, {"data", QJsonValue::Null}};
}

const QJsonObject accepted{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}, {"data", QJsonValue::Null}};

} // namespace

// Both forms share one scenario table, since they submit in the same two ways. The "forgot" flag
// picks the form.
class RegisterAndForgotScreensTest : public QObject
{
    Q_OBJECT

    struct Page
    {
        FakeApiServer server;
        TestPlatform platform;
        // The constructor sets exactly one of these two. Which one is null tells busy() and
        // submit() the form under test.
        std::unique_ptr<RegisterScreenState> registering;
        std::unique_ptr<ForgotPasswordScreenState> forgetting;

        explicit Page(bool forgot)
        {
            server.start();
            // The address depends on the running server, so this comes after start() and before a
            // form exists that could send anything.
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            server.onJson("POST", "/api/v1/devices/heartbeat", 200, QJsonObject{});
            platform.navigator.startWith(Route(routes::login));
            // The form lies over the login page, so popping it leaves a page below.
            const PageId page = platform.navigator.startWith(Route(forgot ? auth_routes::forgotPassword : routes::registerScreen));
            if (forgot) {
                forgetting = std::make_unique<ForgotPasswordScreenState>(*platform.container, platform.navigator,
                                                                         platform.notices);
                forgetting->setPageId(page);
            } else {
                // No number is handed over, so each scenario types its own.
                registering = std::make_unique<RegisterScreenState>(*platform.container, platform.navigator,
                                                                    platform.notices, std::nullopt);
                registering->setPageId(page);
            }
        }
        // Must not be called once both forms are reset: with registering null it goes straight to
        // forgetting.
        bool busy() const { return registering ? registering->isLoading() : forgetting->isLoading(); }
        // Only starts the work and returns. Callers then wait for busy() to end, for a navigation
        // or for a request to arrive.
        void submit() { registering ? registering->submit() : forgetting->submit(); }
    };

private slots:
    // A row holds what is typed, what the server answers, and then the expected navigation,
    // notices and requests. Replies the row should never need have status 0 and an empty body; the
    // request list proves they were not asked for.
    void scenarios_data()
    {
        QTest::addColumn<bool>("forgot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedPhone");
        QTest::addColumn<QString>("method");
        // "none" makes the resume call answer 404; other values become the status of the request
        // it finds.
        QTest::addColumn<QString>("waStatus");       // the number's request found by resume
        QTest::addColumn<int>("startStatus");
        QTest::addColumn<QJsonObject>("startReply");
        QTest::addColumn<int>("otpStatus");          // "/auth/register" or "/auth/otp/request"
        QTest::addColumn<QJsonObject>("otpReply");
        // Empty means that the form stays and nothing is opened. The route column is then not
        // compared.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Route>("route");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("busyWhileOnTop");   // busy while the opened page is on top
        QTest::addColumn<QStringList>("requests");

        // What the verification page should receive for a registration, whether the request was
        // resumed or newly started.
        const QVariantMap pending{{"status", "pending"},
                                  {"purpose", "register"},
                                  {"system_number", "6281100001111"},
                                  {"message_text", "*TVL* verifikasi"},
                                  {"wa_url", "https://wa.me/6281100001111"}};
        // The same but for the purpose, which has to come from the reply to start and therefore
        // differs for a password reset.
        const QVariantMap started{{"status", "pending"},
                                  {"purpose", "reset_password"},
                                  {"system_number", "6281100001111"},
                                  {"message_text", "*TVL* verifikasi"},
                                  {"wa_url", "https://wa.me/6281100001111"}};
        // Two errors for one field and a general message: only "Nomor sudah dipakai." may be
        // shown.
        const QJsonObject errors{{"meta", QJsonObject{{"status", 422}, {"message", "Data tidak valid"}}},
                                 {"errors", QJsonObject{{"phone", QJsonArray{"Nomor sudah dipakai.", "Kedua"}}}}};
        const QJsonObject none{};

        // The number is valid here, so the notice is due to the name alone: three blanks count as
        // no name.
        QTest::newRow("register: a name of blanks asks for both")
            << false << "   " << "0812-3456-789" << "otp" << "none" << 0 << none << 0 << none << "" << Route()
            << QStringList{"Isi nama dan nomor WhatsApp."} << false << QStringList{};
        // " + " is not empty as typed but holds no digit, so it counts as a missing number. The
        // empty request list shows that this is decided before the method is asked for.
        QTest::newRow("register: an empty number asks for both")
            << false << "Budi" << " + " << "otp" << "none" << 0 << none << 0 << none << "" << Route()
            << QStringList{"Isi nama dan nomor WhatsApp."} << false << QStringList{};
        // Resume finds a request, so start is never called and the page opens with "resumed" set
        // to true.
        QTest::newRow("register, message: a pending request is taken up without a start")
            << false << " Budi " << "0812-3456-789" << "message" << "pending" << 0 << none << 0 << none << "push"
            << Route(auth_routes::waVerify, {{"phone", phone}, {"info", pending}, {"resumed", true}})
            << QStringList{} << true << QStringList{"GET /auth/verify-method", "POST /auth/wa-verify/resume"};
        // Resume finds nothing, so start is tried. Its refusal keeps the user on the form, free to
        // submit again.
        QTest::newRow("register, message: a refused start shows its first error")
            << false << "Budi" << "0812-3456-789" << "message" << "none" << 422 << errors << 0 << none << ""
            << Route() << QStringList{"Nomor sudah dipakai."} << false
            << QStringList{"GET /auth/verify-method", "POST /auth/wa-verify/resume", "POST /auth/wa-verify/start"};
        // The expected map is the one of the resumed case; only "resumed" differs.
        QTest::newRow("register, message: an accepted start opens the verification")
            << false << "Budi" << "0812-3456-789" << "message" << "none" << 200
            << waRequest("pending", "register") << 0 << none << "push"
            << Route(auth_routes::waVerify,
                     {{"phone", phone}, {"info", QVariantMap(pending)}, {"resumed", false}})
            << QStringList{} << true
            << QStringList{"GET /auth/verify-method", "POST /auth/wa-verify/resume", "POST /auth/wa-verify/start"};
        // "Replace" removes the form, so it does not stay busy, unlike the rows that push the
        // verification page on top of it.
        QTest::newRow("register, otp: accepted leads to the code page")
            << false << "Budi" << "0812-3456-789" << "otp" << "none" << 0 << none << 200 << accepted << "replace"
            << routes::to(OtpArgs{phone})
            << QStringList{"Registrasi berhasil! Silakan kirim dan verifikasi kode OTP."} << false
            << QStringList{"GET /auth/verify-method", "POST /auth/register"};
        QTest::newRow("register, otp: refused shows the server's text")
            << false << "Budi" << "0812-3456-789" << "otp" << "none" << 0 << none << 422
            << refusal("Nomor WhatsApp sudah terdaftar.") << "" << Route()
            << QStringList{"Nomor WhatsApp sudah terdaftar."} << false
            << QStringList{"GET /auth/verify-method", "POST /auth/register"};
        // An empty server text must give no notice at all, not a blank one.
        QTest::newRow("register, otp: refused with an empty text shows nothing")
            << false << "Budi" << "0812-3456-789" << "otp" << "none" << 0 << none << 422 << refusal("") << ""
            << Route() << QStringList{} << false << QStringList{"GET /auth/verify-method", "POST /auth/register"};
        // This form has no name field, so its text asks for the number only.
        QTest::newRow("forgot: an empty number")
            << true << "" << "" << "otp" << "none" << 0 << none << 0 << none << "" << Route()
            << QStringList{"Masukkan nomor WhatsApp Anda."} << false << QStringList{};
        // Typed with a country code, which must not be put in front a second time: the result is
        // again 628123456789.
        QTest::newRow("forgot, otp: a sent code leads to the code page")
            << true << "" << "+62 812 3456 789" << "otp" << "none" << 0 << none << 200 << accepted << "replace"
            << routes::to(OtpArgs{phone}) << QStringList{"OTP untuk reset password berhasil dikirim. Silakan verifikasi."}
            << false << QStringList{"GET /auth/verify-method", "POST /auth/otp/request"};
        QTest::newRow("forgot, otp: refused stays")
            << true << "" << "0812-3456-789" << "otp" << "none" << 0 << none << 422 << refusal("Nomor tidak terdaftar.")
            << "" << Route() << QStringList{"Nomor tidak terdaftar."} << false
            << QStringList{"GET /auth/verify-method", "POST /auth/otp/request"};
        // Follows the same three calls as a registration, but carries the purpose of a password
        // reset to the verification page.
        QTest::newRow("forgot, message: an accepted start opens the verification")
            << true << "" << "0812-3456-789" << "message" << "none" << 200 << waRequest("pending", "reset_password")
            << 0 << none << "push"
            << Route(auth_routes::waVerify, {{"phone", phone}, {"info", started}, {"resumed", false}})
            << QStringList{} << true
            << QStringList{"GET /auth/verify-method", "POST /auth/wa-verify/resume", "POST /auth/wa-verify/start"};
    }

    // Registers the row's replies, fills in the form, submits once, then compares navigation,
    // notices, busy state and the full list of requests.
    void scenarios()
    {
        QFETCH(bool, forgot);
        QFETCH(QString, name);
        QFETCH(QString, typedPhone);
        QFETCH(QString, method);
        QFETCH(QString, waStatus);
        QFETCH(int, startStatus);
        QFETCH(QJsonObject, startReply);
        QFETCH(int, otpStatus);
        QFETCH(QJsonObject, otpReply);
        QFETCH(QString, operation);
        QFETCH(Route, route);
        QFETCH(QStringList, notices);
        QFETCH(bool, busyWhileOnTop);
        QFETCH(QStringList, requests);

        Page page(forgot);
        // This answer decides the way: "message" leads to the wa-verify calls, "otp" straight to
        // the register or code request.
        page.server.onJson("GET", "/api/v1/auth/verify-method", 200, QJsonObject{{"data", QJsonObject{{"method", method}}}});
        if (waStatus == "none")
            page.server.onJson("POST", "/api/v1/auth/wa-verify/resume", 404, refusal("Tidak ada permintaan."));
        else
            page.server.onJson("POST", "/api/v1/auth/wa-verify/resume", 200, waRequest(waStatus, "register"));
        // Registered for every row, also where it should not be called. A stray call then shows up
        // in the request list below.
        page.server.onJson("POST", "/api/v1/auth/wa-verify/start", startStatus, startReply);
        // The one-time-code way ends at a different path for each form, while the reply columns
        // are shared.
        page.server.onJson("POST", forgot ? "/api/v1/auth/otp/request" : "/api/v1/auth/register", otpStatus, otpReply);

        if (forgot) {
            page.forgetting->setPhone(typedPhone);
        } else {
            page.registering->setName(name);
            page.registering->setPhone(typedPhone);
        }
        ConsoleCapture console;
        page.submit();
        // A reference, so operations added after this line are seen by the polling below.
        auto& ops = page.platform.navigator.operations;
        if (operation.isEmpty()) {
            // Rows refused by the input checks may never be busy, so this can pass at once. The
            // short wait and the flush then let a late navigation appear before the list is
            // checked for being empty.
            QTRY_VERIFY(!page.busy());
            QTest::qWait(20);
            flushQueuedCalls();
            QVERIFY(ops.isEmpty());
        } else {
            // The navigation comes only after several replies, so it is polled for; its kind and
            // route can then be compared directly.
            QTRY_COMPARE(ops.size(), 1);
            QCOMPARE(ops.first().kind, operation);
            QCOMPARE(ops.first().route, route);
        }
        QCOMPARE(page.platform.notices.texts(), notices);
        // A form under a pushed page stays busy until that page closes, which keeps it from being
        // submitted twice.
        QCOMPARE(page.busy(), busyWhileOnTop);
        if (busyWhileOnTop) {
            // The verification page leaves: the form is free again.
            page.platform.navigator.pop();
            // Closing the page resumes the waiting submit, and the form is then free again.
            QTRY_VERIFY(!page.busy());
        }

        QStringList sent;
        // Method and path without the prefix: "/api/v1" has 7 characters, so
        // "/api/v1/auth/register" becomes "/auth/register".
        for (const auto& request : page.server.requests())
            sent << QString::fromLatin1(request.method) + u' ' + request.path.mid(QStringLiteral("/api/v1").size());
        // Compares order as well as content: the method is asked for first, and resume is tried
        // before start.
        QCOMPARE(sent, requests);
        // The guard matters because first() must not be called on an empty list, and most rows
        // never register.
        if (requests.contains("POST /auth/register")) {
            const QJsonObject body = page.server.requestsTo("/api/v1/auth/register").first().json().toObject();
            QCOMPARE(body.value("name").toString(), QStringLiteral("Budi"));
            // Typed as "0812-3456-789", so this proves that the number is converted before it is
            // sent.
            QCOMPARE(body.value("phone").toString(), phone);
        }
        // The password form is left out because no name is ever typed there.
        if (requests.contains("POST /auth/wa-verify/start") && !forgot)
            QCOMPARE(page.server.requestsTo("/api/v1/auth/wa-verify/start").first().json()["name"].toString(),
                     QStringLiteral("Budi"));
        // The captured lines are given as the failure text, so a failing row shows what was
        // printed.
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    // A number handed to the form is shown as it came, blanks included. Nothing is sent, so the
    // platform alone is enough and no server is started.
    void registerOpensWithTheGivenNumberUnformatted()
    {
        TestPlatform platform;
        RegisterScreenState state(*platform.container, platform.navigator, platform.notices,
                                  QStringLiteral("0812 3456"));
        QCOMPARE(state.phone(), QStringLiteral("0812 3456"));
        QVERIFY(!state.isLoading());
    }

    void closedWhileRequestingShowsAndOpensNothing_data()
    {
        QTest::addColumn<bool>("forgot");
        QTest::newRow("register") << false;
        QTest::newRow("forgot") << true;
    }
    // Here the form's state is destroyed while its request is under way, so the late reply must be
    // handled without touching it.
    void closedWhileRequestingShowsAndOpensNothing()
    {
        QFETCH(bool, forgot);
        Page page(forgot);
        // The "otp" method makes the submit go straight to the path that is withheld below.
        page.server.onJson("GET", "/api/v1/auth/verify-method", 200, QJsonObject{{"data", QJsonObject{{"method", "otp"}}}});
        page.server.on("POST", forgot ? "/api/v1/auth/otp/request" : "/api/v1/auth/register",
                       [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, accepted)); });
        if (forgot) {
            page.forgetting->setPhone(phone);
        } else {
            page.registering->setName(QStringLiteral("Budi"));
            page.registering->setPhone(phone);
        }
        ConsoleCapture console;
        page.submit();
        // Waits until the server holds the request; closing sooner could end the submit before
        // anything was sent.
        QTRY_COMPARE(page.server.withheldCount(), 1);
        // Shows that the form was really at work, so the silence checked later means something.
        QVERIFY(page.busy());

        page.platform.navigator.pop();
        // Cleared after the pop, so that whatever is found in the list later was opened by the
        // late reply.
        page.platform.navigator.operations.clear();
        // Only one of the two exists, and resetting the null one does nothing. From here on busy()
        // must not be called.
        page.registering.reset();
        page.forgetting.reset();
        page.server.releaseWithheld();
        // With the form gone, the backend's loading state is what tells that the released reply
        // has been handled.
        QTRY_VERIFY(!page.platform.container->read(auth_backend::authBackendProvider).state().isLoading);
        // Leaves time for a late notice or navigation, since the checks below expect that none
        // came.
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QVERIFY(page.platform.notices.shown.empty());
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

// The class is declared in this .cpp, so its moc output has to be included below for the program
// to link.
QTEST_MAIN(RegisterAndForgotScreensTest)
#include "tst_register_and_forgot_screens.moc"
