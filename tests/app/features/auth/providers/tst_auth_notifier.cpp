// The state holder's rules over a scripted repository: input checks, the
// fields each outcome changes, and what reaches the repository.
#include "../auth_test_support.h"

#include "features/auth/data/repositories/auth_repository.h"
#include "features/auth/providers/auth_provider.h"

#include <QTest>

#include <functional>

using auth_test::run;

namespace {

// Answers every operation with the scripted outcome and records the calls.
class ScriptedRepository final : public AuthRepository
{
public:
    // The refused-input rows also use Succeed, so a false result there can come only from the
    // notifier's own check and not from the repository.
    enum class Outcome { Succeed, ApiFailure, OtherFailure };

    Outcome outcome = Outcome::Succeed;
    QString apiMessage = QStringLiteral("Ditolak server.");
    // Like apiCode, this is used only when the outcome is ApiFailure. A test can therefore set
    // both for each run, whatever outcome it scripts.
    std::optional<int> apiRetry;
    std::optional<QString> apiCode;
    VerifyOtpResult user{.token = "t", .id = "1", .name = "Sari", .phone = "628111", .role = "admin"};
    // Holds one text per call, in call order. Tests join them with ";", so an unexpected second
    // call makes the comparison fail as surely as a missing one.
    QStringList calls;

    QCoro::Task<> requestOtp(QString phone) override { co_await answer(QStringLiteral("requestOtp(%1)").arg(phone)); }
    // Neither follows the outcome nor records itself, so a call to it would go unnoticed by the
    // comparison of calls.
    QCoro::Task<bool> validateSession(QString) override { co_return true; }
    QCoro::Task<VerifyOtpResult> login(QString phone, QString password) override
    {
        // The arguments go in unquoted and untrimmed, so blanks stay visible: a password of one
        // space is recorded as "login(628111, )".
        co_await answer(QStringLiteral("login(%1,%2)").arg(phone, password));
        co_return user;
    }
    QCoro::Task<VerifyOtpResult> verifyOtp(QString phone, QString code) override
    {
        co_await answer(QStringLiteral("verifyOtp(%1,%2)").arg(phone, code));
        co_return user;
    }
    QCoro::Task<> registerUser(QString name, QString phone) override
    {
        co_await answer(QStringLiteral("register(%1,%2)").arg(name, phone));
    }
    QCoro::Task<> setPassword(QString password, QString confirmation, QString token) override
    {
        co_await answer(QStringLiteral("setPassword(%1,%2,%3)").arg(password, confirmation, token));
    }
    QCoro::Task<VerifyOtpResult> deleteProfilePicture() override
    {
        co_await answer(QStringLiteral("deleteProfilePicture()"));
        co_return user;
    }
    QCoro::Task<VerifyOtpResult> uploadProfilePicture(QString path) override
    {
        co_await answer(QStringLiteral("uploadProfilePicture(%1)").arg(path));
        co_return user;
    }

private:
    // Takes the text by value so that the coroutine owns its copy. An exception thrown here is
    // kept in the task and comes out at the caller's co_await, from where it travels on to the
    // notifier.
    QCoro::Task<> answer(QString call)
    {
        // Recorded before any throw, because the rows for refused and failed operations still
        // expect to see the call.
        calls << call;
        if (outcome == Outcome::ApiFailure)
            throw AuthApiException(apiMessage, apiRetry, apiCode);
        // The text "boom" appears in no expected state, so a row fails if the notifier shows the
        // exception's own text to the user.
        if (outcome == Outcome::OtherFailure)
            throw std::runtime_error("boom");
        // There is no co_await in this body, so this statement is what makes it a coroutine.
        // Without it the function would return no task and would throw straight at its caller.
        co_return;
    }
};

// Flattens the state into one line, so a single comparison covers five fields and a failure prints
// all of them. An absent value prints as "-", while an empty text prints as nothing, which keeps
// the two apart. Of the user only the name appears; other user fields need their own checks.
QString describe(const AuthState& s)
{
    return QStringLiteral("loading=%1 error=%2 code=%3 user=%4 retry=%5")
        .arg(s.isLoading ? "1" : "0", s.error.value_or("-"), s.errorCode.value_or("-"),
             s.lastVerifyResult ? s.lastVerifyResult->name : QStringLiteral("-"),
             s.retryAfterSeconds ? QString::number(*s.retryAfterSeconds) : QStringLiteral("-"));
}

} // namespace

// Each test function builds its own repository and notifier, so no state passes from one row or
// function to the next.
class AuthNotifierTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row starts from a state holding an old error, error code and
    // retry time, so that the fields an outcome keeps or clears are visible.
    void operations_data()
    {
        using O = ScriptedRepository::Outcome;
        // The values of a row must follow this column order. An empty "call" means that the
        // repository must not be reached, and operations() also derives from it whether a busy
        // state is expected.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<O>("outcome");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("state");

        // The tail of the expected state when an operation changes only the error: the old code
        // and the old retry time of 90 are both still there.
        const QString prior = QStringLiteral("code=OLD user=- retry=90");
        QTest::newRow("otp: blank phone keeps code and retry")
            << "requestOtp" << QStringList{"  "} << O::Succeed << false << ""
            << "loading=0 error=Masukkan nomor WhatsApp Anda. " + prior;
        // Success drops the old retry time, but the old error code stays, since a code request
        // does not touch that field.
        QTest::newRow("otp: sent clears error and retry, trims")
            << "requestOtp" << QStringList{" 628111 "} << O::Succeed << true << "requestOtp(628111)"
            << "loading=0 error=- code=OLD user=- retry=-";
        // The 45 is the retry time operations() scripts for this operation, and it replaces the
        // old 90. The exception also carries PHONE_NOT_VERIFIED, which is not taken over.
        QTest::newRow("otp: refused with a retry time")
            << "requestOtp" << QStringList{"628111"} << O::ApiFailure << false << "requestOtp(628111)"
            << "loading=0 error=Ditolak server. code=OLD user=- retry=45";
        // No new retry time comes with this failure and the old one is gone as well, whereas the
        // blank phone above leaves 90 in place.
        QTest::newRow("otp: other failure")
            << "requestOtp" << QStringList{"628111"} << O::OtherFailure << false << "requestOtp(628111)"
            << "loading=0 error=Terjadi kesalahan. Silakan coba lagi. code=OLD user=- retry=-";

        // The code is cleared even though the input check refuses the call, unlike in the blank
        // phone row of the code request.
        QTest::newRow("login: blank phone clears the code")
            << "login" << QStringList{"  ", "pw"} << O::Succeed << false << ""
            << "loading=0 error=Masukkan nomor WhatsApp Anda. code=- user=- retry=90";
        QTest::newRow("login: empty password")
            << "login" << QStringList{"628111", ""} << O::Succeed << false << ""
            << "loading=0 error=Masukkan password Anda. code=- user=- retry=90";
        // Only the phone is trimmed. The password is refused when empty, but a single space counts
        // as a password and reaches the repository unchanged.
        QTest::newRow("login: a blank password is sent as typed")
            << "login" << QStringList{" 628111", " "} << O::Succeed << true << "login(628111, )"
            << "loading=0 error=- code=- user=Sari retry=90";
        // The new code replaces OLD. The exception carries no retry time here, yet 90 stays, so
        // login leaves that field alone.
        QTest::newRow("login: refusal records the code")
            << "login" << QStringList{"628111", "pw"} << O::ApiFailure << false << "login(628111,pw)"
            << "loading=0 error=Ditolak server. code=PHONE_NOT_VERIFIED user=- retry=90";
        QTest::newRow("login: other failure leaves no code")
            << "login" << QStringList{"628111", "pw"} << O::OtherFailure << false << "login(628111,pw)"
            << "loading=0 error=Terjadi kesalahan. Silakan coba lagi. code=- user=- retry=90";

        QTest::newRow("register: blank name")
            << "register" << QStringList{" ", "628111"} << O::Succeed << false << ""
            << "loading=0 error=Masukkan Nama Lengkap Anda. code=- user=- retry=90";
        // The wording is checked to the letter: registration writes "Nomor" with a capital, login
        // and the code request write "nomor".
        QTest::newRow("register: blank phone")
            << "register" << QStringList{"Sari", " "} << O::Succeed << false << ""
            << "loading=0 error=Masukkan Nomor WhatsApp Anda. code=- user=- retry=90";
        // Registration returns no user, so the state has none even after success.
        QTest::newRow("register: trims both")
            << "register" << QStringList{" Sari ", " 628111 "} << O::Succeed << true << "register(Sari,628111)"
            << "loading=0 error=- code=- user=- retry=90";

        // Three and five characters enclose the one accepted length, four. Both refusals keep the
        // old code and retry time.
        QTest::newRow("otp check: three characters")
            << "verifyOtp" << QStringList{"628111", "123"} << O::Succeed << false << ""
            << "loading=0 error=Masukkan 4 digit kode OTP. " + prior;
        QTest::newRow("otp check: five characters")
            << "verifyOtp" << QStringList{"628111", "12345"} << O::Succeed << false << ""
            << "loading=0 error=Masukkan 4 digit kode OTP. " + prior;
        QTest::newRow("otp check: blank phone")
            << "verifyOtp" << QStringList{" ", "1234"} << O::Succeed << false << ""
            << "loading=0 error=Nomor telepon tidak ditemukan. " + prior;
        // The check counts characters and does not ask for digits, although its message speaks of
        // digits.
        QTest::newRow("otp check: four letters go to the server")
            << "verifyOtp" << QStringList{"628111", "abcd"} << O::Succeed << true << "verifyOtp(628111,abcd)"
            << "loading=0 error=- code=OLD user=Sari retry=90";
        // The exception carries PHONE_NOT_VERIFIED, but OLD stays; login is the operation that
        // records the new code.
        QTest::newRow("otp check: refusal does not record the code")
            << "verifyOtp" << QStringList{"628111", "1234"} << O::ApiFailure << false << "verifyOtp(628111,1234)"
            << "loading=0 error=Ditolak server. " + prior;

        // This input breaks both rules, five characters and a different confirmation, so the
        // message shows which check comes first.
        QTest::newRow("password: length rule before mismatch")
            << "setPassword" << QStringList{"12345", "other", "tok"} << O::Succeed << false << ""
            << "loading=0 error=Password minimal harus 6 karakter. code=- user=- retry=90";
        // Both texts have at least six characters, which leaves the mismatch as the only reason to
        // refuse.
        QTest::newRow("password: mismatch")
            << "setPassword" << QStringList{"123456", "1234567", "tok"} << O::Succeed << false << ""
            << "loading=0 error=Password dan konfirmasi password tidak cocok. code=- user=- retry=90";
        // Six characters is the shortest password accepted. The token is passed on as the third
        // argument.
        QTest::newRow("password: saved")
            << "setPassword" << QStringList{"123456", "123456", "tok"} << O::Succeed << true
            << "setPassword(123456,123456,tok)" << "loading=0 error=- code=- user=- retry=90";
        QTest::newRow("password: other failure")
            << "setPassword" << QStringList{"123456", "123456", "tok"} << O::OtherFailure << false
            << "setPassword(123456,123456,tok)"
            << "loading=0 error=Terjadi kesalahan saat menyimpan password. Silakan coba lagi. code=- user=- retry=90";

        // The user in the state is the one the repository returned, hence Sari where there was
        // none before.
        QTest::newRow("picture delete: done") << "deleteProfilePicture" << QStringList{} << O::Succeed << true
                                              << "deleteProfilePicture()" << "loading=0 error=- code=OLD user=Sari retry=90";
        QTest::newRow("picture delete: other failure")
            << "deleteProfilePicture" << QStringList{} << O::OtherFailure << false << "deleteProfilePicture()"
            << "loading=0 error=Terjadi kesalahan saat menghapus foto profil. code=OLD user=- retry=90";
        QTest::newRow("picture upload: other failure")
            << "uploadProfilePicture" << QStringList{"/tmp/a.jpg"} << O::OtherFailure << false
            << "uploadProfilePicture(/tmp/a.jpg)"
            << "loading=0 error=Terjadi kesalahan saat mengunggah foto profil. code=OLD user=- retry=90";
        // A refusal shows the server's message, while the row above shows the notifier's own text
        // for a failed upload.
        QTest::newRow("picture upload: refusal")
            << "uploadProfilePicture" << QStringList{"/tmp/a.jpg"} << O::ApiFailure << false
            << "uploadProfilePicture(/tmp/a.jpg)" << "loading=0 error=Ditolak server. code=OLD user=- retry=90";
    }

    // Brings the notifier into the old state, scripts the repository anew, runs the row's
    // operation and compares result, calls and final state.
    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, args);
        QFETCH(ScriptedRepository::Outcome, outcome);
        QFETCH(bool, result);
        QFETCH(QString, call);
        QFETCH(QString, state);

        // The test keeps its share of the repository so that it can change the script after the
        // notifier has been built on it.
        auto repository = std::make_shared<ScriptedRepository>();
        AuthNotifier notifier(repository);
        // An earlier refused login and a refused code request leave an old
        // error, error code and retry time behind.
        repository->outcome = ScriptedRepository::Outcome::ApiFailure;
        repository->apiCode = QStringLiteral("OLD");
        repository->apiRetry = 90;
        // Two calls are needed because each leaves a different trace: login records the code and
        // keeps no retry time, the code request does the reverse.
        QVERIFY(!run(notifier.login("628111", "pw")).value.value());
        QVERIFY(!run(notifier.requestOtp("628111")).value.value());
        QCOMPARE(describe(notifier.state()), "loading=0 error=Ditolak server. code=OLD user=- retry=90");

        // Drops the two preparing calls, which would otherwise appear in the comparison with the
        // row's call.
        repository->calls.clear();
        repository->outcome = outcome;
        // Only the code request gets a new retry time. For the others the exception carries none,
        // so an operation that wrongly took it over would turn 90 into "-".
        repository->apiRetry = operation == "requestOtp" ? std::optional<int>(45) : std::nullopt;
        repository->apiCode = QStringLiteral("PHONE_NOT_VERIFIED");

        // Connected after the preparing calls, so their busy states are not counted.
        QList<bool> loadingSeen;
        connect(&notifier, &AuthNotifier::stateChanged, this, [&] { loadingSeen << notifier.state().isLoading; });

        // The lambdas delay the calls, so only the chosen operation runs. args.value() gives an
        // empty text past the end of the list, which lets rows name only the arguments they need.
        const std::map<QString, std::function<QCoro::Task<bool>()>> operations{
            {"requestOtp", [&] { return notifier.requestOtp(args.value(0)); }},
            {"login", [&] { return notifier.login(args.value(0), args.value(1)); }},
            {"register", [&] { return notifier.registerUser(args.value(0), args.value(1)); }},
            {"verifyOtp", [&] { return notifier.verifyOtp(args.value(0), args.value(1)); }},
            {"setPassword", [&] { return notifier.setPassword(args.value(0), args.value(1), args.value(2)); }},
            {"deleteProfilePicture", [&] { return notifier.deleteProfilePicture(); }},
            {"uploadProfilePicture", [&] { return notifier.uploadProfilePicture(args.value(0)); }},
        };
        QCOMPARE(run(operations.at(operation)()).value, std::optional<bool>(result));
        QCOMPARE(repository->calls.join(";"), call);
        QCOMPARE(describe(notifier.state()), state);
        // Busy exactly while the repository was asked.
        QCOMPARE(loadingSeen.contains(true), !call.isEmpty());
        QVERIFY(!notifier.state().isLoading);
    }

    // Before a sign-in there is no user to change, and the call must not create one. Afterwards it
    // replaces name and phone and keeps the picture and role.
    void updateUserInfoOnlyRenamesAUserOfThisRun()
    {
        auto repository = std::make_shared<ScriptedRepository>();
        AuthNotifier notifier(repository);
        notifier.updateUserInfo("Baru", "62999");
        QVERIFY(!notifier.state().lastVerifyResult);

        // Set before the login, because the login result is where the notifier gets its user and
        // the picture from.
        repository->user.profilePicture = QStringLiteral("p.jpg");
        QVERIFY(run(notifier.login("628111", "pw")).value.value());
        notifier.updateUserInfo("Baru", "62999");
        QCOMPARE(notifier.state().lastVerifyResult->name, "Baru");
        QCOMPARE(notifier.state().lastVerifyResult->phone, "62999");
        QCOMPARE(notifier.state().lastVerifyResult->profilePicture, std::optional<QString>("p.jpg"));
        QCOMPARE(notifier.state().lastVerifyResult->role, "admin");
    }
};

QTEST_GUILESS_MAIN(AuthNotifierTest)
#include "tst_auth_notifier.moc"
