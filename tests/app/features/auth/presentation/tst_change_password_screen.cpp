// The password change against the fake server: both steps with their input
// rules, the server's refusals (401 included, the session kept), unreadable
// and failed replies, the way out through the forgotten-password flow, and a
// page closed while its request runs.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/auth/presentation/screens/change_password_screen.h"

#include <QJsonObject>
#include <QTest>

namespace {

// The screen state and the pushed route both get this number, and the forgotten-password test
// expects it unchanged in the arguments of the code page.
const QString phone = QStringLiteral("6281234567890");
// Put into secure storage before the screen state exists, so a test can compare both the Bearer
// header and the stored entry with it afterwards.
const QString token = QStringLiteral("change-token-3");
const QString verifyPath = QStringLiteral("/api/v1/user/password/verify");
const QString changePath = QStringLiteral("/api/v1/user/password/change");

// Builds the reply shape the screen reads a refusal text from, with the message under "meta". A
// message at the top level does not count, as the row "401 without a message" shows.
QJsonObject withMessage(const QString& message)
{
    return QJsonObject{{"meta", QJsonObject{{"message", message}}}};
}

} // namespace

// Each data row builds its own Page, so replies, storage and recorded navigation do not carry over
// from one row to the next.
class ChangePasswordScreenTest : public QObject
{
    Q_OBJECT

    // The page over the profile of a signed-in user.
    struct Page
    {
        // Members are destroyed in reverse order of declaration. The state is declared last and
        // therefore goes first, while the navigator, container and server it works with still
        // exist.
        FakeApiServer server;
        TestPlatform platform;
        PageId page = 0;
        // What the profile receives when the page leaves.
        std::shared_ptr<TaskOutcome<QVariant>> result;
        std::unique_ptr<ChangePasswordScreenState> state;

        // The order matters: the server starts before its address is read, the token is stored
        // before the state is built, and the profile lies under the pushed page so that a pop has
        // a page to return to.
        Page()
        {
            server.start();
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            platform.secureStore->entries.insert(AuthTokenStorage::tokenKey, token);
            platform.navigator.startWith(Route(routes::profile));
            // The push is started but not waited for, because its task finishes only when the page
            // leaves. Tests read the value the page closed with from `result`.
            result = startTask(platform.navigator.push(routes::to(ChangePasswordArgs{phone})));
            page = platform.navigator.currentPage();
            // Navigation is recorded from the start, so the setup's own entries are dropped here.
            // The operation lists the tests expect begin with what the screen itself does.
            platform.navigator.operations.clear();
            state = std::make_unique<ChangePasswordScreenState>(*platform.container, platform.navigator,
                                                                platform.notices, phone);
            // Ties the state to the page pushed above, the one whose pop completes `result`.
            state->setPageId(page);
        }

        // Takes a raw body and content type, unlike onJson, so that a row can reply with HTML or
        // nothing at all. The handler runs after this call has returned, so it captures its values
        // by copy.
        void answer(const QString& path, int status, const QByteArray& body, const QByteArray& type)
        {
            server.on("POST", path, [=](const RecordedRequest&) { return FakeResponse::text(status, body, type); });
        }

        // Passes the first step with `current`.
        void verified(const QString& current)
        {
            server.onJson("POST", verifyPath, 200, QJsonObject{});
            state->setCurrentPassword(current);
            runTask(state->verifyCurrentPassword());
            QVERIFY(state->currentVerified());
            // Leaves the notice list empty, so that the caller compares only the notices of the
            // second step.
            platform.notices.shown.clear();
        }
    };

private slots:
    // A row holds the typed password, the server's reply, and then the expected outcome: whether
    // the step is passed, the notices shown and the number of requests sent.
    void currentPasswordStep_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("requests");

        const QByteArray json = "application/json";
        // Valid JSON with a "meta" object but no message in it, which makes the screen fall back
        // to its own text.
        const QByteArray noMessage = R"({"meta":{"status":422}})";
        const QString networkPrefix = QStringLiteral("Kesalahan jaringan: ");
        // The prepared reply would pass the step. If the check for empty input were lost, the row
        // would fail with a verified step and one request instead of none.
        QTest::newRow("empty: a notice, no request")
            << "" << 200 << QByteArray("{}") << json << false << QStringList{"Silakan masukkan password saat ini."}
            << 0;
        // Only a truly empty password is stopped; a blank is neither trimmed nor refused before
        // sending.
        QTest::newRow("one space is sent and accepted")
            << " " << 200 << QByteArray("{}") << json << true << QStringList{} << 1;
        QTest::newRow("wrong, without a message")
            << "salah1" << 422 << noMessage << json << false << QStringList{"Password saat ini salah."} << 1;
        QTest::newRow("wrong, with the server's message")
            << "salah1" << 422 << QByteArray(R"({"meta":{"message":"Password tidak cocok."}})") << json << false
            << QStringList{"Password tidak cocok."} << 1;
        QTest::newRow("401 is one more refusal")
            << "rahasia" << 401 << QByteArray(R"({"meta":{"message":"Unauthenticated."}})") << json << false
            << QStringList{"Unauthenticated."} << 1;
        // The text is there but outside "meta", so it is not used and the fixed wording appears.
        QTest::newRow("401 without a message")
            << "rahasia" << 401 << QByteArray(R"({"message":"Unauthenticated."})") << json << false
            << QStringList{"Password saat ini salah."} << 1;
        // The body cannot be parsed, so the notice speaks of an invalid reply and does not mention
        // the 403.
        QTest::newRow("a 4xx that is not JSON is a network error")
            << "rahasia" << 403 << QByteArray("<html>Forbidden</html>") << QByteArray("text/html") << false
            << QStringList{networkPrefix + "Respons server tidak valid."} << 1;
        // Here the body is valid JSON, so it is the status alone that turns the reply into a
        // network error.
        QTest::newRow("a server error is a network error")
            << "rahasia" << 500 << QByteArray("{}") << json << false << QStringList{networkPrefix + "HTTP status 500"}
            << 1;
        // A 204 is a success status, but its empty body holds no JSON, so the step is not passed
        // and the reply counts as invalid.
        QTest::newRow("only 200 succeeds")
            << "rahasia" << 204 << QByteArray() << json << false << QStringList{networkPrefix + "Respons server tidak valid."}
            << 1;
    }

    void currentPasswordStep()
    {
        QFETCH(QString, current);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(bool, verified);
        QFETCH(QStringList, notices);
        QFETCH(int, requests);

        Page page;
        page.answer(verifyPath, status, body, type);
        page.state->setCurrentPassword(current);
        runTask(page.state->verifyCurrentPassword());

        QCOMPARE(page.state->currentVerified(), verified);
        QVERIFY(!page.state->loading());
        QCOMPARE(page.platform.notices.texts(), notices);
        QCOMPARE(page.server.countOf("POST", verifyPath), requests);
        // The row with the empty password sends nothing, and first() must not be called on an
        // empty list.
        if (requests > 0) {
            const RecordedRequest sent = page.server.requestsTo(verifyPath).first();
            // Compared with the text as typed, so for the one-space row the request must carry
            // exactly that space.
            QCOMPARE(sent.json().toObject().value("password").toString(), current);
            QCOMPARE(sent.header("Authorization"), QByteArray("Bearer ") + token.toUtf8());
        }
        // A refusal ends nothing: the session stays, no page opens, the
        // typed password stays.
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QCOMPARE(page.platform.secureStore->entries.value(AuthTokenStorage::tokenKey), token);
        QCOMPARE(page.state->currentPassword(), current);
    }

    // In the first two rows the status and reply describe a success that must never be reached,
    // since the input rules stop the request first.
    void newPasswordStep_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("closed");

        // Five characters and a different confirmation break both rules. Only the length notice is
        // expected, which fixes the order of the checks.
        QTest::newRow("12345 is too short even with another confirmation")
            << "12345" << "54321" << 200 << QJsonObject{} << QStringList{"Password minimal harus 6 karakter."} << 0
            << false;
        // Six characters is the lower limit and passes the length rule, so the mismatch in the
        // last digit is what gets reported.
        QTest::newRow("123456 with another confirmation")
            << "123456" << "123457" << 200 << QJsonObject{}
            << QStringList{"Password dan konfirmasi password tidak cocok."} << 0 << false;
        QTest::newRow("changed: notice and the page closes with true")
            << "baru123" << "baru123" << 200 << QJsonObject{} << QStringList{"Password berhasil diubah."} << 1 << true;
        QTest::newRow("refused without a message")
            << "baru123" << "baru123" << 422 << QJsonObject{} << QStringList{"Gagal mengubah password."} << 1 << false;
        QTest::newRow("refused with the server's message")
            << "baru123" << "baru123" << 422 << withMessage("Password baru sama dengan yang lama.")
            << QStringList{"Password baru sama dengan yang lama."} << 1 << false;
        // The 401 is shown like any other refusal; the last check of the test then makes sure that
        // the token is still stored.
        QTest::newRow("401 keeps the session")
            << "baru123" << "baru123" << 401 << withMessage("Sesi tidak valid.") << QStringList{"Sesi tidak valid."}
            << 1 << false;
    }

    void newPasswordStep()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, notices);
        QFETCH(int, requests);
        QFETCH(bool, closed);

        Page page;
        // This password has to survive the first step, because the change request sends it again
        // as "current_password".
        page.verified(QStringLiteral("lama123"));
        page.server.onJson("POST", changePath, status, reply);
        page.state->setNewPassword(password);
        page.state->setConfirmation(confirmation);
        runTask(page.state->submitNewPassword());

        QCOMPARE(page.platform.notices.texts(), notices);
        QCOMPARE(page.server.countOf("POST", changePath), requests);
        QVERIFY(!page.state->loading());
        if (requests > 0) {
            const RecordedRequest sent = page.server.requestsTo(changePath).first();
            const QJsonObject body = sent.json().toObject();
            QCOMPARE(body.value("password").toString(), password);
            QCOMPARE(body.value("password_confirmation").toString(), confirmation);
            QCOMPARE(body.value("current_password").toString(), QStringLiteral("lama123"));
            QCOMPARE(sent.header("Authorization"), QByteArray("Bearer ") + token.toUtf8());
        }
        const auto& ops = page.platform.navigator.operations;
        if (closed) {
            QCOMPARE(page.platform.navigator.kinds(), QStringList{"pop"});
            // The waiting push task may get its result only after the submit has finished, so the
            // event loop is kept running until it is done.
            QTRY_VERIFY(page.result->done);
            // If the page closed without a value, value_or gives an invalid QVariant. That differs
            // from true, so the comparison fails cleanly instead of reading an empty optional.
            QCOMPARE(page.result->value.value_or(QVariant()), QVariant(true));
        } else {
            QVERIFY(ops.isEmpty());
            // After a refusal or a broken rule the page stays on its second step with both fields
            // filled, so the user can correct them without proving the current password again.
            QVERIFY(page.state->currentVerified());
            QCOMPARE(page.state->newPassword(), password);
            QCOMPARE(page.state->confirmation(), confirmation);
        }
        QCOMPARE(page.platform.secureStore->entries.value(AuthTokenStorage::tokenKey), token);
    }

    // The first column is the value the code page is closed with. Only true makes the password
    // page close as well, which adds the second "pop".
    void forgotPasswordLeadsThroughTheCodeFlow_data()
    {
        QTest::addColumn<QVariant>("flowResult");
        QTest::addColumn<QStringList>("operations");
        QTest::newRow("reset by code: both pages close with true") << QVariant(true) << QStringList{"push", "pop", "pop"};
        // An invalid QVariant stands for a page that was left without any result.
        QTest::newRow("left by its back arrow: this page stays") << QVariant() << QStringList{"push", "pop"};
        QTest::newRow("false: this page stays") << QVariant(false) << QStringList{"push", "pop"};
    }

    void forgotPasswordLeadsThroughTheCodeFlow()
    {
        QFETCH(QVariant, flowResult);
        QFETCH(QStringList, operations);
        Page page;
        // Started and not run to its end: the task waits for the code page, and the test closes
        // that page itself further down.
        auto flow = startTask(page.state->handleForgotPassword());
        auto& ops = page.platform.navigator.operations;
        QTRY_COMPARE(ops.size(), 1);
        QCOMPARE(ops.first().route, Route(QStringLiteral("VerificationOtpFlowScreen"),
                                          {{"phone", phone}, {"mode", "passwordReset"}}));

        // This is the first "pop" in the list and comes from the test. A second one can only come
        // from the screen reacting to the result.
        page.platform.navigator.pop(flowResult);
        QTRY_VERIFY(flow->done);
        QCOMPARE(page.platform.navigator.kinds(), operations);
        if (operations.size() == 3) {
            QTRY_VERIFY(page.result->done);
            QCOMPARE(page.result->value.value_or(QVariant()), QVariant(true));
        } else {
            // The profile is still waiting for its result, so this page has not left the stack.
            QVERIFY(!page.result->done);
            QVERIFY(page.state->mounted());
        }
        QVERIFY(page.platform.notices.shown.empty());
    }

    // The withheld 422 would normally show a notice. The page is closed before the reply arrives,
    // and from then on nothing may be shown, opened or logged.
    void closedWhileCheckingShowsNothing()
    {
        ConsoleCapture console;
        Page page;
        page.server.on("POST", verifyPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(422, QJsonObject{}));
        });
        page.state->setCurrentPassword(QStringLiteral("rahasia"));
        page.state->verify();
        // Once the server holds a reply, the request is known to have arrived, so the calls below
        // really happen while it runs.
        QTRY_COMPARE(page.server.withheldCount(), 1);
        QVERIFY(page.state->loading());
        page.state->verify();  // disabled while loading
        page.state->goBack();  // the back arrow works while loading
        QCOMPARE(page.platform.navigator.kinds(), QStringList{"pop"});
        // Drops the pop made by the back arrow, so the later check covers only what the late reply
        // sets off.
        page.platform.navigator.operations.clear();

        page.server.releaseWithheld();
        // There is no condition to wait for when nothing should happen, so the reply gets a fixed
        // time to arrive before the queued calls are flushed.
        QTest::qWait(100);
        flushQueuedCalls();
        // Still one request, so the second verify() above sent nothing.
        QCOMPARE(page.server.countOf("POST", verifyPath), 1);
        QVERIFY(page.platform.notices.shown.empty());
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it for the test to link.
QTEST_MAIN(ChangePasswordScreenTest)
#include "tst_change_password_screen.moc"
