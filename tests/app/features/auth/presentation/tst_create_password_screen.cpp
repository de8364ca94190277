// The password creation after a verified WhatsApp number, against the fake
// server: the two input rules in order, the completion that signs in and
// leaves the dashboard as the only page, failures shown under the fields,
// back blocked while saving, and a page closed while it saves.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/auth/presentation/screens/create_password_screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QString phone = QStringLiteral("6281234567890");
const QString completePath = QStringLiteral("/api/v1/auth/wa-verify/complete");

// A completion reply that signs the user in. Its token and name turn up again in the checks of
// secure storage and of the dashboard route, so change them together.
QJsonObject signedIn()
{
    return QJsonObject{{"data", QJsonObject{{"token", "wa-token-5"},
                                            {"user", QJsonObject{{"id", 9},
                                                                 {"name", "Sari"},
                                                                 {"phone", phone},
                                                                 {"role", "member"}}}}}};
}

} // namespace

// Tests either run save() to its end and check the result, or start submit() against a withheld
// reply to act while the save is running.
class CreatePasswordScreenTest : public QObject
{
    Q_OBJECT

    // The page over the login and the verification page.
    struct Page
    {
        FakeApiServer server;
        TestPlatform platform;
        // Kept so that a test can remove exactly this page from the navigator while the save is
        // running.
        PageId page = 0;
        std::unique_ptr<CreatePasswordScreenState> state;

        // The purpose goes into both the route and the state, so the two agree. Tests that do not
        // depend on it use the registration default.
        explicit Page(WaVerifyPurpose purpose = WaVerifyPurpose::Register)
        {
            server.start();
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            // Gives the heartbeat path a plain success. completions() counts another path, so a
            // heartbeat does not disturb the request counts.
            server.onJson("POST", "/api/v1/devices/heartbeat", 200, QJsonObject{});
            platform.navigator.startWith(Route(routes::login));
            page = platform.navigator.startWith(routes::to(CreatePasswordArgs{phone, purpose}));
            state = std::make_unique<CreatePasswordScreenState>(*platform.container, platform.navigator,
                                                                platform.notices, phone, purpose);
            state->setPageId(page);
        }

        // Sets the fields exactly as given. No rule is applied here; the length and the match are
        // judged when saving.
        void type(const QString& password, const QString& confirmation)
        {
            state->setPassword(password);
            state->setConfirmation(confirmation);
        }

        // Zero means that a rule stopped the input before anything was sent.
        int completions() const { return server.countOf("POST", completePath); }
    };

private slots:
    // An empty error column means that the input is accepted, and the test then expects exactly
    // one completion request.
    void rulesBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error");

        const QString tooShort = QStringLiteral("Password minimal 6 karakter.");
        const QString mismatch = QStringLiteral("Konfirmasi password tidak sama.");
        QTest::newRow("6 characters are enough") << "123456" << "123456" << "";
        QTest::newRow("5 characters are too few") << "12345" << "12345" << tooShort;
        // One blank, four digits and one blank make 6 characters, which is enough. Trimming would
        // leave 4 and refuse the password.
        QTest::newRow("spaces count: 4 characters and 2 spaces") << " 1234 " << " 1234 " << "";
        // The same pattern with three digits gives 1 + 3 + 1 = 5 characters, one below the limit.
        QTest::newRow("spaces count: 3 characters and 2 spaces are too few") << " 123 " << " 123 " << tooShort;
        // Three characters and a different confirmation break both rules, and only the length
        // error is shown.
        QTest::newRow("the length comes first") << "abc" << "xyz" << tooShort;
        // Only the case of the last letter differs, so the comparison has to be case-sensitive.
        QTest::newRow("equal length, another confirmation") << "rahasia" << "rahasiA" << mismatch;
        // Seven characters against eight: trimming the confirmation would make the two equal and
        // hide the mismatch.
        QTest::newRow("the confirmation is not trimmed") << "rahasia" << "rahasia " << mismatch;
    }

    void rulesBeforeAnyRequest()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        Page page;
        // Success is prepared for every row, also for those that must be refused, so a rule that
        // lets bad input through shows up as one completion too many.
        page.server.onJson("POST", completePath, 200, signedIn());
        page.type(password, confirmation);
        runTask(page.state->save());
        QCOMPARE(page.state->error(), error);
        QVERIFY(!page.state->saving());
        QCOMPARE(page.completions(), error.isEmpty() ? 1 : 0);
        if (error.isEmpty()) {
            const QJsonObject body = page.server.requestsTo(completePath).first().json().toObject();
            QCOMPARE(body.value("phone").toString(), phone);
            // For the row with blanks this also proves that the password is sent with them, not
            // only counted with them.
            QCOMPARE(body.value("password").toString(), password);
            QCOMPARE(body.value("password_confirmation").toString(), confirmation);
        }
    }

    // The purpose changes the wording only. The checks on navigation, stack depth and stored token
    // are the same for both rows.
    void savedPasswordLeavesTheDashboardAlone_data()
    {
        QTest::addColumn<WaVerifyPurpose>("purpose");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("notice");
        QTest::newRow("new account") << WaVerifyPurpose::Register << "Buat Password"
                                     << "Buat password untuk masuk ke aplikasi."
                                     << "Pendaftaran berhasil. Selamat datang!";
        QTest::newRow("password reset") << WaVerifyPurpose::ResetPassword << "Password Baru"
                                        << "Buat password baru untuk akun Anda." << "Password berhasil diganti.";
    }

    void savedPasswordLeavesTheDashboardAlone()
    {
        QFETCH(WaVerifyPurpose, purpose);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, notice);
        Page page(purpose);
        QCOMPARE(page.state->title(), title);
        QCOMPARE(page.state->subtitle(), subtitle);
        QCOMPARE(page.state->verifiedText(), QStringLiteral("Nomor 6281234567890 terverifikasi"));
        page.server.onJson("POST", completePath, 200, signedIn());
        page.type(QStringLiteral("rahasia"), QStringLiteral("rahasia"));
        runTask(page.state->save());

        QCOMPARE(page.platform.notices.texts(), QStringList{notice});
        QCOMPARE(page.platform.navigator.kinds(), QStringList{"replaceAll"});
        // The page itself was never given a name, so "Sari" can only have come from the server's
        // reply.
        QCOMPARE(page.platform.navigator.operations.first().route,
                 routes::to(DashboardArgs{QStringLiteral("Sari"), phone}));
        // No login or verification page is left underneath, so back cannot lead into the finished
        // flow.
        QCOMPARE(page.platform.navigator.depth(), 1);
        // This fixture stores no token beforehand, so finding one proves that the completion saved
        // it.
        QCOMPARE(page.platform.secureStore->entries.value(AuthTokenStorage::tokenKey), QStringLiteral("wa-token-5"));
    }

    void failedSaveKeepsTheFields_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("error");
        // The reply carries both a general message and field errors. The first entry under
        // "password" wins; "Data tidak valid." and the second entry are not shown.
        QTest::newRow("422: the first message of the first field")
            << 422
            << QJsonObject{{"meta", QJsonObject{{"message", "Data tidak valid."}}},
                           {"errors", QJsonObject{{"password", QJsonArray{"Password terlalu umum.", "Lainnya"}}}}}
            << "Password terlalu umum.";
        // Without a message in the reply, a 429 gets a wording of its own about too many attempts.
        QTest::newRow("429 without a message")
            << 429 << QJsonObject{} << "Terlalu banyak percobaan. Coba lagi nanti.";
        // With no "errors" object in the reply, the message under "meta" is used.
        QTest::newRow("a refusal with the server's message")
            << 410 << QJsonObject{{"meta", QJsonObject{{"message", "Permintaan kedaluwarsa."}}}}
            << "Permintaan kedaluwarsa.";
        // A 200 that lacks the token signs nobody in, yet it is not reported: the error stays
        // empty, and the shared checks below still demand no notice and no navigation.
        QTest::newRow("a success without a token ends quietly")
            << 200 << QJsonObject{{"data", QJsonObject{{"user", QJsonObject{{"name", "Sari"}}}}}} << "";
    }

    void failedSaveKeepsTheFields()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, error);
        Page page;
        page.server.onJson("POST", completePath, status, reply);
        page.type(QStringLiteral("rahasia"), QStringLiteral("rahasia"));
        runTask(page.state->save());
        QCOMPARE(page.state->error(), error);
        QVERIFY(!page.state->saving());
        QCOMPARE(page.state->password(), QStringLiteral("rahasia"));
        QCOMPARE(page.state->confirmation(), QStringLiteral("rahasia"));
        QVERIFY(page.platform.navigator.operations.isEmpty());
        // On this page a failure is shown through error() under the fields, never as a notice.
        QVERIFY(page.platform.notices.shown.empty());
        // Comes last because a successful pop really leaves the page, which the navigation check
        // above must not see.
        QVERIFY(page.platform.navigator.maybePop());  // back works again
    }

    void whileSavingEnterSendsNothingAndBackIsBlocked()
    {
        Page page;
        // The success reply is held back by the server, which keeps the save running until the
        // test releases it.
        page.server.on("POST", completePath,
                       [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, signedIn())); });
        page.type(QStringLiteral("rahasia"), QStringLiteral("rahasia"));
        // submit() starts the save without handing back a task to wait for, so the test can go on
        // while the request is open.
        page.state->submit();
        QTRY_COMPARE(page.server.withheldCount(), 1);
        QVERIFY(page.state->saving());

        page.state->submit();  // Enter in the repeat field
        page.state->goBack();
        // The system's way back is refused too, not only the page's own arrow tried one line
        // earlier.
        QVERIFY(!page.platform.navigator.maybePop());
        // Gives a wrongly sent second request time to reach the server before the requests are
        // counted.
        QTest::qWait(50);
        QCOMPARE(page.completions(), 1);
        QVERIFY(page.platform.navigator.operations.isEmpty());

        page.server.releaseWithheld();
        QTRY_VERIFY(!page.state->saving());
        // The save that was already running completes normally, and the blocked attempts to go
        // back leave no trace in the list.
        QCOMPARE(page.platform.navigator.kinds(), QStringList{"replaceAll"});
    }

    // The withheld reply is a success, which would normally greet the user and open the dashboard.
    // With the page gone, neither may happen.
    void closedWhileSavingShowsAndOpensNothing()
    {
        ConsoleCapture console;
        Page page;
        page.server.on("POST", completePath,
                       [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, signedIn())); });
        page.type(QStringLiteral("rahasia"), QStringLiteral("rahasia"));
        page.state->submit();
        QTRY_COMPARE(page.server.withheldCount(), 1);

        // The page is taken off the stack directly, because going back is blocked while a save is
        // running.
        page.platform.navigator.removePage(page.page);
        page.platform.navigator.operations.clear();
        page.server.releaseWithheld();
        // A fixed wait, since the test expects nothing to happen and so has no event to wait for.
        QTest::qWait(100);
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QVERIFY(page.platform.notices.shown.empty());
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

QTEST_MAIN(CreatePasswordScreenTest)
#include "tst_create_password_screen.moc"
