#include "demo_auth.h"

#include "demo_common.h"
#include "fake_api_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

struct DemoAccount
{
    int id;
    const char* phone;
    const char* password;
    const char* name;
    const char* role;
    const char* token;
};

// Demo data only: these accounts exist nowhere but in this local server.
const DemoAccount accounts[] = {
    {1, "6281100000001", "anggota123", "Dewi Anggota", "member", "demo-member-token"},
    {2, "6281100000002", "admin123", "Budi Admin", "admin", "demo-admin-token"},
    {3, "6281100000003", "developer123", "Citra Developer", "developer", "demo-developer-token"},
};

QJsonObject userOf(const DemoAccount& account)
{
    return QJsonObject{{"id", account.id},
                       {"name", account.name},
                       {"phone", account.phone},
                       {"role", account.role},
                       {"profile_picture", QJsonValue::Null}};
}

// Accounts signed up while the demo runs: registered, verified by the code,
// then given a password, after which they sign in like the built-in ones.
struct SignedUpAccount
{
    int id;
    QString phone;
    QString name;
    QString password;
    QByteArray token;
};

QList<SignedUpAccount>& signedUp()
{
    static QList<SignedUpAccount> list;
    return list;
}

SignedUpAccount* signedUpByPhone(const QString& phone)
{
    for (auto& account : signedUp()) {
        if (account.phone == phone)
            return &account;
    }
    return nullptr;
}

SignedUpAccount* signedUpByAuthorization(const QByteArray& authorization)
{
    for (auto& account : signedUp()) {
        if (authorization == "Bearer " + account.token)
            return &account;
    }
    return nullptr;
}

QJsonObject userOf(const SignedUpAccount& account)
{
    return QJsonObject{{"id", account.id},
                       {"name", account.name},
                       {"phone", account.phone},
                       {"role", "member"},
                       {"profile_picture", QJsonValue::Null}};
}

// The demo's one-time code; any other code is refused.
const QString demoOtpCode = QStringLiteral("1234");
// A number whose code requests are always refused with a wait.
const QString throttledPhone = QStringLiteral("6281100000009");

const DemoAccount* accountOf(const QString& phone)
{
    for (const auto& account : accounts) {
        if (phone == QLatin1String(account.phone))
            return &account;
    }
    return nullptr;
}

FakeResponse wrongCode()
{
    return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Kode OTP salah atau sudah kedaluwarsa.", "INVALID_OTP")},
                                               {"errors", QJsonObject{{"otp_code", QJsonArray{"Kode OTP salah."}}}}});
}

// Registration, the one-time code and the account changes confirmed by it.
void installAccountRoutes(FakeApiServer& server)
{
    server.on("POST", "/api/v1/auth/otp/request", [](const RecordedRequest& request) {
        if (request.json().toObject().value("phone").toString() == throttledPhone) {
            return FakeResponse::json(429, QJsonObject{{"data", QJsonObject{{"retry_after_seconds", 90}}},
                                                       {"meta", meta(429, "Terlalu sering meminta OTP. Coba lagi nanti.")}});
        }
        return ok(QJsonValue::Null, "Kode OTP telah dikirim ke WhatsApp Anda.");
    });

    server.on("POST", "/api/v1/auth/register", [](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        const QString phone = body.value("phone").toString();
        const SignedUpAccount* known = signedUpByPhone(phone);
        if (accountOf(phone) || (known && !known->password.isEmpty())) {
            return FakeResponse::json(
                422, QJsonObject{{"meta", meta(422, "Nomor WhatsApp sudah terdaftar.", "PHONE_ALREADY_REGISTERED")},
                                 {"errors", QJsonObject{{"phone", QJsonArray{"Nomor WhatsApp sudah terdaftar."}}}}});
        }
        if (!known) {
            const int id = 100 + int(signedUp().size());
            signedUp().append({id, phone, body.value("name").toString(), {}, "demo-signed-up-token-" + QByteArray::number(id)});
        }
        return ok(QJsonValue::Null, "Pendaftaran berhasil. Silakan verifikasi nomor Anda.");
    });

    server.on("POST", "/api/v1/auth/otp/verify", [](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        if (body.value("otp_code").toString() != demoOtpCode && body.value("code").toString() != demoOtpCode)
            return wrongCode();
        const QString phone = body.value("phone").toString();
        const DemoAccount* account = accountOf(phone);
        if (const SignedUpAccount* fresh = account ? nullptr : signedUpByPhone(phone)) {
            const QJsonObject data{{"token", QString::fromLatin1(fresh->token)},
                                   {"must_change_password", false},
                                   {"user", userOf(*fresh)}};
            return ok(data, "Verifikasi berhasil.");
        }
        const QJsonObject user = account ? userOf(*account)
                                         : QJsonObject{{"id", 100}, {"name", "Pengguna Baru"}, {"phone", phone},
                                                       {"role", "member"}, {"profile_picture", QJsonValue::Null}};
        const QJsonObject data{{"token", account ? account->token : "demo-member-token"},
                               {"must_change_password", false},
                               {"user", user}};
        return ok(data, "Verifikasi berhasil.");
    });

    server.on("POST", "/api/v1/auth/password/set", [](const RecordedRequest& request) {
        if (SignedUpAccount* account = signedUpByAuthorization(request.header("authorization")))
            account->password = request.json().toObject().value("password").toString();
        return ok(QJsonValue::Null, "Password berhasil disimpan.");
    });

    server.on("PUT", "/api/v1/user/profile", [](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        if (body.contains("otp_code") && body.value("otp_code").toString() != demoOtpCode)
            return wrongCode();
        QJsonObject user{{"id", 1}, {"name", body.value("name").toString()}, {"role", "member"},
                         {"profile_picture", QJsonValue::Null}};
        user.insert("phone", body.contains("phone_number") ? body.value("phone_number").toString()
                                                           : QStringLiteral("6281100000001"));
        return ok(QJsonObject{{"user", user}}, "Profil berhasil diperbarui.");
    });

    server.on("POST", "/api/v1/user/password/change", [](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        if (body.contains("otp_code") && body.value("otp_code").toString() != demoOtpCode)
            return wrongCode();
        return ok(QJsonValue::Null, "Password berhasil diubah.");
    });
}

} // namespace

void installDemoAuthAccounts(FakeApiServer& server)
{
    server.on("POST", "/api/v1/auth/login", [](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        for (const auto& account : accounts) {
            if (body.value("phone").toString() == QLatin1String(account.phone)
                && body.value("password").toString() == QLatin1String(account.password)) {
                const QJsonObject data{{"token", account.token}, {"must_change_password", false}, {"user", userOf(account)}};
                return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "Login berhasil.")}});
            }
        }
        if (const SignedUpAccount* account = signedUpByPhone(body.value("phone").toString());
            account && !account->password.isEmpty() && account->password == body.value("password").toString()) {
            const QJsonObject data{{"token", QString::fromLatin1(account->token)},
                                   {"must_change_password", false},
                                   {"user", userOf(*account)}};
            return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "Login berhasil.")}});
        }
        return FakeResponse::json(
            401, QJsonObject{{"meta", meta(401, "Nomor WhatsApp atau password salah.", "INVALID_CREDENTIALS")}});
    });

    server.on("GET", "/api/v1/auth/validate", [](const RecordedRequest& request) {
        const QByteArray authorization = request.header("authorization");
        for (const auto& account : accounts) {
            if (authorization == QByteArray("Bearer ") + account.token) {
                const QJsonObject data{{"must_change_password", false}, {"user", userOf(account)}};
                return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "OK")}});
            }
        }
        if (const SignedUpAccount* account = signedUpByAuthorization(authorization)) {
            const QJsonObject data{{"must_change_password", false}, {"user", userOf(*account)}};
            return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "OK")}});
        }
        return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
    });

    installAccountRoutes(server);

    server.on("POST", "/api/v1/auth/logout", [](const RecordedRequest&) {
        return FakeResponse::json(200, QJsonObject{{"data", QJsonValue::Null}, {"meta", meta(200, "Logout berhasil.")}});
    });
}
