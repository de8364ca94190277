/*
 * Answers the demo's sign-in and account requests from the account store, so a change made by one
 * route is what the next one reads. A session is the token of an account: log-in and code
 * verification hand it out, and the signed-in routes turn it back into an account or answer 401. A
 * new number normally goes through registration, code verification and then setting a password;
 * until that last step it can enter by code only. Refused input gets a 422 that changes nothing,
 * with the checks placed before the write.
 */
#include "demo_auth.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "fake_api_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A number whose code requests are always refused with a wait.
const QString throttledPhone = QStringLiteral("6281100000009");

// A missing field, a value that is not a string, or a body that is not an object all read as an
// empty string, so callers need no separate check for absence.
QString bodyField(const RecordedRequest& request, const char* key)
{
    return request.json().toObject().value(QLatin1String(key)).toString();
}

// Log-in and code verification both answer through this, which keeps the token, the password flag
// and the user record in the same shape for either way in.
FakeResponse signedInReply(const DemoAccount& account, const RecordedRequest& request, const QString& message)
{
    const QJsonObject data{{"token", QString::fromLatin1(account.token)},
                           {"must_change_password", false},
                           {"user", demoUserRecord(account, request)}};
    return ok(data, message);
}

// 422 with the message in "meta" and under the field in "errors".
FakeResponse invalidField(const char* field, const QString& message)
{
    // The status appears twice, as the HTTP status and inside "meta", and both must agree. The
    // field name becomes the key in "errors", whose value is a list even for a single message.
    return FakeResponse::json(422, QJsonObject{{"meta", meta(422, message)},
                                               {"errors", QJsonObject{{QLatin1String(field), QJsonArray{message}}}}});
}

// Registration, the one-time code and the account changes confirmed by it.
void installAccountRoutes(FakeApiServer& server)
{
    server.on("POST", "/api/v1/auth/otp/request", [](const RecordedRequest& request) {
        if (bodyField(request, "phone") == throttledPhone) {
            // Built by hand because "data" has to carry the 90 seconds to wait, while the shared
            // refusal body sets "data" to null.
            return FakeResponse::json(429, QJsonObject{{"data", QJsonObject{{"retry_after_seconds", 90}}},
                                                       {"meta", meta(429, "Terlalu sering meminta OTP. Coba lagi nanti.")}});
        }
        return ok(QJsonValue::Null, "Kode OTP telah dikirim ke WhatsApp Anda.");
    });

    // A new account, signed in by the code that follows; a number whose
    // account has a password is refused.
    server.on("POST", "/api/v1/auth/register", [](const RecordedRequest& request) {
        const QString phone = bodyField(request, "phone");
        const DemoAccount* known = demoAccountByPhone(phone);
        // An account that exists but has no password yet passes this test, so a registration
        // broken off before the password step can be started again.
        if (known && !known->password.isEmpty()) {
            return FakeResponse::json(
                422, QJsonObject{{"meta", meta(422, "Nomor WhatsApp sudah terdaftar.", "PHONE_ALREADY_REGISTERED")},
                                 {"errors", QJsonObject{{"phone", QJsonArray{"Nomor WhatsApp sudah terdaftar."}}}}});
        }
        // Adds only unknown numbers, so repeating an unfinished registration neither creates a
        // second account nor changes the name given first.
        if (!known)
            addDemoAccount(phone, bodyField(request, "name"));
        return ok(QJsonValue::Null, "Pendaftaran berhasil. Silakan verifikasi nomor Anda.");
    });

    server.on("POST", "/api/v1/auth/otp/verify", [](const RecordedRequest& request) {
        // The code may arrive as "otp_code" or as "code", and one correct field is enough. With
        // both missing, two empty strings are compared with "1234" and the request is refused.
        if (bodyField(request, "otp_code") != demoOtpCode && bodyField(request, "code") != demoOtpCode)
            return wrongOtpCode();
        const QString phone = bodyField(request, "phone");
        if (const DemoAccount* account = demoAccountByPhone(phone))
            return signedInReply(*account, request, "Verifikasi berhasil.");
        // A number the demo does not know signs in as the member.
        const QJsonObject user{{"id", 100}, {"name", "Pengguna Baru"}, {"phone", phone},
                               {"role", "member"}, {"profile_picture", QJsonValue::Null}};
        return ok(QJsonObject{{"token", "demo-member-token"}, {"must_change_password", false}, {"user", user}},
                  "Verifikasi berhasil.");
    });

    server.on("POST", "/api/v1/auth/password/set", [](const RecordedRequest& request) {
        // A non-empty password stored here has two effects elsewhere: log-in starts to accept the
        // number, and registration starts to refuse it.
        if (DemoAccount* account = demoAccountOf(request))
            account->password = bodyField(request, "password");
        return ok(QJsonValue::Null, "Password berhasil disimpan.");
    });
}

// The signed-in account's password: checked, and changed either with the
// current password or with a one-time code sent to its number (the reset of
// a forgotten password).
void installPasswordRoutes(FakeApiServer& server)
{
    server.on("POST", "/api/v1/user/password/verify", [](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        // A wrong password is answered with 422 and not 401, so a client can tell it apart from a
        // lost session. The comparison is exact, without trimming.
        if (bodyField(request, "password") != account->password)
            return FakeResponse::json(422, refusal(422, QStringLiteral("Password saat ini salah.")));
        return ok(QJsonValue::Null, "Password benar.");
    });

    server.on("POST", "/api/v1/user/password/change", [](const RecordedRequest& request) {
        DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const QString password = body.value("password").toString();
        // The new password is checked before the proof of identity, so a short one is reported
        // even if the current password is wrong too. Five characters are refused and six pass.
        if (password.size() < 6)
            return invalidField("password", QStringLiteral("Password minimal 6 karakter."));
        if (body.value("password_confirmation").toString() != password)
            return invalidField("password", QStringLiteral("Konfirmasi password tidak cocok."));
        // The presence of the key picks the path, not its value. A body with an empty "otp_code"
        // is refused as a wrong code even when "current_password" is right.
        if (body.contains("otp_code")) {
            if (body.value("otp_code").toString() != demoOtpCode)
                return wrongOtpCode();
        } else if (body.value("current_password").toString() != account->password) {
            return invalidField("current_password", QStringLiteral("Password saat ini salah."));
        }
        // Reached only after all the checks above, so any refusal leaves the old password in
        // force.
        account->password = password;
        return ok(QJsonValue::Null, "Password berhasil diubah.");
    });
}

} // namespace

void installDemoAuthAccounts(FakeApiServer& server)
{
    server.on("POST", "/api/v1/auth/login", [](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountByPhone(bodyField(request, "phone"));
        // The empty-password test matters: without it, an account still waiting for its password
        // would match a request that sends none.
        if (account && !account->password.isEmpty() && account->password == bodyField(request, "password"))
            return signedInReply(*account, request, "Login berhasil.");
        // An unknown number, an account without a password and a wrong password share this one
        // reply.
        return FakeResponse::json(
            401, QJsonObject{{"meta", meta(401, "Nomor WhatsApp atau password salah.", "INVALID_CREDENTIALS")}});
    });

    server.on("GET", "/api/v1/auth/validate", [](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        // The user record has the same source as at log-in, but the token is not sent again.
        return ok(QJsonObject{{"must_change_password", false}, {"user", demoUserRecord(*account, request)}});
    });

    installAccountRoutes(server);
    installPasswordRoutes(server);

    // The token is part of the account and no session is stored, so there is nothing to clear and
    // the reply does not depend on the request.
    server.on("POST", "/api/v1/auth/logout", [](const RecordedRequest&) {
        return ok(QJsonValue::Null, "Logout berhasil.");
    });
}
