// The one-time-code confirmation of a signed-in user's account change,
// against the fake server: the number change stores the returned user before
// the page closes with true, the password reset takes the new password with
// the code, and the account pages' reply rule decides every outcome.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/screens/verification_otp_flow_screen.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Drives VerificationOtpFlowScreenState through its code request, code entry and final save, in a
// signed-in session against a fake server. A Flow pushes the page's route and keeps the pending
// push result, so a test can see both what the page shows and what its opener receives on close.
// The phone-update mode saves with the fourth digit, while the password-reset mode first moves to
// a third step and saves from there. Tests set the server reply before the action that triggers
// the request, then compare the last notice, the request body, the stored entries and the
// navigator's operations.
const QString newPhone = QStringLiteral("6281299990000");
// A success envelope with an explicit null as data. It answers the code request and, later, the
// password change, so neither success depends on a payload.
const QJsonObject sent{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}, {"data", QJsonValue::Null}};

// Puts the text under meta.message and leaves data out. The 422 rows expect exactly this text as
// the notice.
QJsonObject message(int status, const QString& text)
{
    return QJsonObject{{"meta", QJsonObject{{"status", status}, {"message", text}}}};
}

} // namespace

class VerificationOtpFlowScreenTest : public QObject
{
    Q_OBJECT

    struct Flow
    {
        // Declared first and so destroyed last: the state was given this session's container,
        // navigator and notices.
        SessionFixture session;
        std::unique_ptr<VerificationOtpFlowScreenState> state;
        std::shared_ptr<TaskOutcome<QVariant>> result;
        PageId page = 0;

        // Pushed over the signed-in app's page, as the profile and the
        // password change open it.
        Flow(const QString& phone, std::optional<QString> name, const QString& mode)
        {
            // The code request is answered with success by default; a test that needs another
            // answer registers the same path again.
            session.server.onJson("POST", "/api/v1/auth/otp/request", 200, sent);
            const VerificationOtpFlowArgs args{phone, std::move(name), mode};
            // The push finishes when the page closes, so it is started without waiting. Its
            // outcome stays in result, where a test later reads the value the page closed with.
            result = startTask(session.platform.navigator.push(routes::to(args)));
            page = session.platform.navigator.currentPage();
            // Drops the record of the push itself, so an empty list afterwards means that the
            // screen did not navigate.
            session.platform.navigator.operations.clear();
            state = std::make_unique<VerificationOtpFlowScreenState>(session.container(), session.platform.navigator,
                                                                     session.platform.notices, args);
            // Ties the state to the pushed page, so that closing the page through the navigator
            // reaches the state too.
            state->setPageId(page);
        }
        RecordingNavigator& navigator() { return session.platform.navigator; }
        QStringList notices() const { return session.platform.notices.texts(); }
        // A missing key reads as a null QString, which compares equal to an empty text.
        QString stored(const QString& key) { return session.platform.secureStore->entries.value(key); }
    };

private slots:
    // Follows the cooldown over three sends: 30 s after the first, 60 s after the second, then the
    // server's own 90 s when it refuses the third.
    void sendsAndWaits()
    {
        Flow flow(newPhone, QStringLiteral("Budi"), VerificationOtpFlowArgs::phoneUpdate);
        QCOMPARE(flow.state->step(), 0);
        QCOMPARE(flow.state->line(),
                 QStringLiteral("Klik tombol di bawah untuk mengirimkan kode OTP ke WhatsApp ") + newPhone);
        runTask(flow.state->sendOtp());
        QCOMPARE(flow.state->step(), 1);
        QCOMPARE(flow.state->cooldownSeconds(), 30);
        QCOMPARE(flow.notices(), QStringList{"Kode OTP berhasil dikirim ke nomor WhatsApp Anda."});
        // Exactly the running cooldown passes before the next send, here 30 s and later 60 s.
        flow.session.platform.clock->advance(30s);
        runTask(flow.state->sendOtp());
        QCOMPARE(flow.state->cooldownSeconds(), 60);

        // Replaces the success reply set by Flow. The envelope has no message, so the notice
        // expected below is the screen's own text.
        flow.session.server.onJson("POST", "/api/v1/auth/otp/request", 429,
                                   QJsonObject{{"meta", QJsonObject{{"status", 429}}},
                                               {"data", QJsonObject{{"retry_after_seconds", 90}}}});
        flow.session.platform.clock->advance(60s);
        runTask(flow.state->sendOtp());
        QCOMPARE(flow.state->cooldownSeconds(), 90);
        // The refused send is not counted and does not move the step back; a code sent earlier can
        // still be entered.
        QCOMPARE(flow.state->sendCount(), 2);
        QCOMPARE(flow.state->step(), 1);
        QCOMPARE(flow.notices().last(), QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu sebentar."));
    }

    // In the rows that fail, the stored columns hold what the session had before, so they check
    // that a refused or unreadable answer leaves the store alone.
    void phoneUpdateReplies_data()
    {
        QTest::addColumn<QString>("givenName");  // "-" for none
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("popped");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedRole");

        // Has no role on purpose, so the row that uses it can expect the stored role to be
        // "member".
        const QJsonObject user{{"name", "Budi Baru"}, {"phone", newPhone}, {"profile_picture", "https://x/p.jpg"}};
        // The given name has spaces around it; the request must carry "Budi Baru".
        QTest::newRow("saved: the user stored, role member when missing")
            << "  Budi Baru " << 200
            << QJsonObject{{"data", QJsonObject{{"user", user}}}} << "Nomor WhatsApp dan profil berhasil diperbarui."
            << true << "Budi Baru" << "member";
        // The returned user has a role but no name: "admin" is stored as sent, and the name ends
        // up empty instead of keeping the old one.
        QTest::newRow("saved without a name: sent as the empty text")
            << "-" << 200
            << QJsonObject{{"data", QJsonObject{{"user", QJsonObject{{"phone", newPhone}, {"role", "admin"}}}}}}
            << "Nomor WhatsApp dan profil berhasil diperbarui." << true << "" << "admin";
        // A success status alone is not enough. Without data.user the answer is reported as a
        // network error and the page stays open.
        QTest::newRow("a 200 without a user is unreadable: nothing stored")
            << "Budi" << 200 << QJsonObject{{"data", QJsonObject{}}}
            << "Kesalahan jaringan: Respons server tidak valid." << false << "Budi" << "member";
        QTest::newRow("wrong code: the server's text")
            << "Budi" << 422 << message(422, "Kode OTP salah.")
            << "Kode OTP salah." << false << "Budi" << "member";
        // The body does carry a message, but outside meta, and the notice is the fixed text
        // instead.
        QTest::newRow("401 is a refusal with the fixed text")
            << "Budi" << 401 << QJsonObject{{"message", "Unauthenticated."}}
            << "Gagal memverifikasi OTP." << false << "Budi" << "member";
        // The server's "boom" is not shown; the notice names the HTTP status.
        QTest::newRow("500 is a network failure")
            << "Budi" << 500 << message(500, "boom")
            << "Kesalahan jaringan: HTTP status 500" << false << "Budi" << "member";
    }
    void phoneUpdateReplies()
    {
        QFETCH(QString, givenName);
        QFETCH(int, status);
        // The dash marks a missing name, which an empty text could not do, since that is a valid
        // name value of its own.
        const std::optional<QString> name =
            givenName == QLatin1String("-") ? std::nullopt : std::optional<QString>(givenName);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, notice);
        QFETCH(bool, popped);
        QFETCH(QString, storedName);
        QFETCH(QString, storedRole);

        // The phone is passed with a space on both sides, and the request body below must have it
        // without them.
        Flow flow(QStringLiteral(" ") + newPhone + QStringLiteral(" "), name, VerificationOtpFlowArgs::phoneUpdate);
        flow.session.server.onJson("PUT", "/api/v1/user/profile", status, reply);
        // What the store held when the page closed.
        QString nameAtClose;
        // Reads the store at the moment of closing. A look after the test would show the final
        // state but not whether the user was saved before the page closed, which the opener relies
        // on when it reads the new name.
        connect(&flow.navigator(), &Navigator::pageClosed, this,
                [&] { nameAtClose = flow.stored(AuthTokenStorage::userNameKey); });

        runTask(flow.state->sendOtp());
        // The letter is dropped, leaving "1234". Reaching four digits starts the verification, so
        // no verifyOtp call follows here.
        flow.state->setCode(QStringLiteral("12a34"));
        QTRY_COMPARE(flow.session.server.countOf("PUT", "/api/v1/user/profile"), 1);
        // The request is logged before its answer has been handled, so the test also waits for
        // loading to end before it reads the outcome.
        QTRY_VERIFY(!flow.state->isLoading());
        QTRY_COMPARE(flow.notices().last(), notice);

        const RecordedRequest request = flow.session.server.requestsTo("/api/v1/user/profile").first();
        QCOMPARE(request.header("authorization"), QByteArray("Bearer ") + SessionFixture::token.toUtf8());
        const QJsonObject body = request.json().toObject();
        QCOMPARE(body.value("name").toString(), name.value_or(QString()).trimmed());
        // toString gives an empty text for a missing or null value too, so this line is what
        // proves that an absent name is sent as a text.
        QVERIFY(body.value("name").isString());
        QCOMPARE(body.value("phone_number").toString(), newPhone);
        QCOMPARE(body.value("otp_code").toString(), QStringLiteral("1234"));

        QCOMPARE(flow.stored(AuthTokenStorage::userNameKey), storedName);
        QCOMPARE(flow.stored(AuthTokenStorage::userRoleKey), storedRole);
        if (popped) {
            QCOMPARE(flow.navigator().operations.last().kind, QStringLiteral("pop"));
            // The push started in Flow completes with the value of the pop; true tells the opener
            // that the change was saved.
            QTRY_VERIFY(flow.result->done);
            QCOMPARE(*flow.result->value, QVariant(true));
            QCOMPARE(nameAtClose, storedName);
        } else {
            // After a failure the page stays on the code step with the digits kept, so the user
            // can correct them.
            QVERIFY(flow.navigator().operations.isEmpty());
            QCOMPARE(flow.state->step(), 1);
            QCOMPARE(flow.state->code(), QStringLiteral("1234"));
        }
        // The session stays whatever the answer.
        QCOMPARE(flow.stored(AuthTokenStorage::tokenKey), SessionFixture::token);
    }

    // Walks one state through the whole reset, so the order of the steps matters: values typed
    // earlier are reused by later submits.
    void passwordReset()
    {
        Flow flow(QStringLiteral("62812"), std::nullopt, VerificationOtpFlowArgs::passwordReset);
        flow.session.server.onJson("POST", "/api/v1/user/password/change", 422, message(422, "Kode OTP salah."));
        runTask(flow.state->sendOtp());
        // No digit has been entered yet, so this ends in a notice asking for the code.
        runTask(flow.state->verifyOtp());
        QCOMPARE(flow.notices().last(), QStringLiteral("Masukkan 4 digit kode OTP."));

        // The fourth digit moves on without a request.
        flow.session.server.clearLog();
        flow.state->setCode(QStringLiteral("4321"));
        QTRY_COMPARE(flow.state->step(), 2);
        // Gives a stray request time to arrive before the log is read as empty.
        QTest::qWait(20);
        QVERIFY(flow.session.server.requests().isEmpty());
        QCOMPARE(flow.state->title(), QStringLiteral("Tentukan Password Baru"));

        // Five characters and a different confirmation break both rules at once; the length notice
        // shows that length is judged first.
        flow.state->setNewPassword(QStringLiteral("12345"));
        flow.state->setConfirmation(QStringLiteral("00000"));
        runTask(flow.state->submitNewPassword());
        QCOMPARE(flow.notices().last(), QStringLiteral("Password minimal harus 6 karakter."));
        // Six characters meet the minimum, so the mismatch with "00000" is reported now.
        flow.state->setNewPassword(QStringLiteral("123456"));
        runTask(flow.state->submitNewPassword());
        QCOMPARE(flow.notices().last(), QStringLiteral("Password dan konfirmasi password tidak cocok."));
        QVERIFY(flow.session.server.requests().isEmpty());

        // A wrong code is found here and keeps the step.
        flow.state->setConfirmation(QStringLiteral("123456"));
        runTask(flow.state->submitNewPassword());
        QCOMPARE(flow.notices().last(), QStringLiteral("Kode OTP salah."));
        QCOMPARE(flow.state->step(), 2);
        const QJsonObject body = flow.session.server.requests().last().json().toObject();
        // Compares the whole body, so an extra key would fail as well. The outer parentheses keep
        // the commas in the braces from splitting the macro's arguments.
        QCOMPARE(body, (QJsonObject{{"password", "123456"}, {"password_confirmation", "123456"}, {"otp_code", "4321"}}));

        // The same code and passwords are submitted again without retyping, which shows that the
        // refusal did not clear them.
        flow.session.server.onJson("POST", "/api/v1/user/password/change", 200, sent);
        runTask(flow.state->submitNewPassword());
        QCOMPARE(flow.notices().last(), QStringLiteral("Password berhasil diubah."));
        QTRY_VERIFY(flow.result->done);
        QCOMPARE(*flow.result->value, QVariant(true));
    }

    void closedWhileSavingShowsAndOpensNothing()
    {
        Flow flow(newPhone, QStringLiteral("Budi"), VerificationOtpFlowArgs::phoneUpdate);
        // A refusal would show its text on an open page, so a missing notice later proves that the
        // answer was dropped.
        flow.session.server.on("PUT", "/api/v1/user/profile", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(422, message(422, "Kode OTP salah.")));
        });
        runTask(flow.state->sendOtp());
        // The cooldown is running; without this check the zero timers after the close would prove
        // nothing.
        QVERIFY(flow.session.platform.clock->activeTimerCount() > 0);
        ConsoleCapture console;
        flow.state->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(flow.session.server.withheldCount(), 1);
        const int noticesBefore = int(flow.notices().size());

        flow.navigator().pop();
        // Forgets the pop made by the test, leaving room for just what the state itself might do.
        flow.navigator().operations.clear();
        // The timers stop with the close itself, before the held answer arrives.
        QCOMPARE(flow.session.platform.clock->activeTimerCount(), 0);
        flow.session.server.releaseWithheld();
        QTest::qWait(50);
        flushQueuedCalls();
        QCOMPARE(int(flow.notices().size()), noticesBefore);
        QVERIFY(flow.navigator().operations.isEmpty());
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

QTEST_MAIN(VerificationOtpFlowScreenTest)
#include "tst_verification_otp_flow_screen.moc"
