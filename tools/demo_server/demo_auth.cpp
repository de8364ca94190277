#include "demo_auth.h"

#include "fake_api_server.h"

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

QJsonObject meta(int status, const QString& message, const QString& errorCode = {})
{
    QJsonObject object{{"status", status}, {"message", message}};
    if (!errorCode.isEmpty())
        object.insert("error_code", errorCode);
    return object;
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
        return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
    });

    server.on("POST", "/api/v1/auth/logout", [](const RecordedRequest&) {
        return FakeResponse::json(200, QJsonObject{{"data", QJsonValue::Null}, {"meta", meta(200, "Logout berhasil.")}});
    });
}
