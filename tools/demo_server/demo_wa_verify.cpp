#include "demo_wa_verify.h"

#include "demo_common.h"
#include "fake_api_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <memory>

namespace {

const QString systemNumber = QStringLiteral("6281100009999");
const QString notRegisteredNumber = QStringLiteral("6281100000098");
const QString expiredNumber = QStringLiteral("6281100000099");
const QString unverifiedNumber = QStringLiteral("6281100000004");
constexpr int pendingChecks = 3;

struct WaRequest
{
    QString purpose;
    QString name;
    QString status = QStringLiteral("pending");
    int checks = 0;
};

struct Account
{
    QString name;
    QString password;
    QString role;
};

// Demo data only: nothing here exists outside this local server.
struct DemoState
{
    QHash<QString, WaRequest> requests{
        {unverifiedNumber, WaRequest{QStringLiteral("register"), QStringLiteral("Eka Belum Verifikasi")}}};
    QHash<QString, QString> tokenPhones{{QStringLiteral("demo-member-token"), QStringLiteral("6281100000001")},
                                        {QStringLiteral("demo-admin-token"), QStringLiteral("6281100000002")},
                                        {QStringLiteral("demo-developer-token"), QStringLiteral("6281100000003")}};
    QHash<QString, Account> accounts{
        {QStringLiteral("6281100000001"), {QStringLiteral("Dewi Anggota"), QStringLiteral("anggota123"), "member"}},
        {QStringLiteral("6281100000002"), {QStringLiteral("Budi Admin"), QStringLiteral("admin123"), "admin"}},
        {QStringLiteral("6281100000003"), {QStringLiteral("Citra Developer"), QStringLiteral("developer123"), "developer"}},
        {unverifiedNumber, {QStringLiteral("Eka Belum Verifikasi"), QString(), "member"}}};
};

FakeResponse refusalResponse(int status, const QString& message)
{
    return FakeResponse::json(status, refusal(status, message));
}

FakeResponse invalid(const QString& field, const QString& message)
{
    return FakeResponse::json(422, QJsonObject{{"meta", meta(422, QStringLiteral("Data tidak valid."))},
                                               {"errors", QJsonObject{{field, QJsonArray{message}}}}});
}

QJsonObject verificationInfo(const QString& phone, const WaRequest& request)
{
    const QString code = phone.right(4);
    const QString message = QStringLiteral("*TVL* Verifikasi nomor saya. Kode: *%1*").arg(code);
    const QString link = QStringLiteral("https://wa.me/") + systemNumber + QStringLiteral("?text=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(message));
    return QJsonObject{{"status", request.status},
                       {"purpose", request.purpose},
                       {"system_number", systemNumber},
                       {"message_text", message},
                       {"wa_url", link}};
}

QString bodyText(const RecordedRequest& request, const char* key)
{
    return request.json().toObject().value(QLatin1String(key)).toString();
}

} // namespace

void installDemoWaVerify(FakeApiServer& server)
{
    auto state = std::make_shared<DemoState>();

    if (qEnvironmentVariable("TAVELIN_DEMO_VERIFY_METHOD") == QLatin1String("message")) {
        server.onJson("GET", "/api/v1/auth/verify-method", 200,
                      QJsonObject{{"data", QJsonObject{{"method", "message"}}}, {"meta", meta(200, "OK")}});
    }

    server.on("POST", "/api/v1/auth/wa-verify/start", [state](const RecordedRequest& request) {
        const QString phone = bodyText(request, "phone");
        if (phone.isEmpty())
            return invalid(QStringLiteral("phone"), QStringLiteral("Nomor WhatsApp wajib diisi."));
        WaRequest started{bodyText(request, "purpose"), bodyText(request, "name")};
        if (started.purpose != QLatin1String("reset_password"))
            started.purpose = QStringLiteral("register");
        state->requests.insert(phone, started);
        return FakeResponse::json(200, QJsonObject{{"data", verificationInfo(phone, started)}, {"meta", meta(200, "OK")}});
    });

    server.on("POST", "/api/v1/auth/wa-verify/resume", [state](const RecordedRequest& request) {
        const QString phone = bodyText(request, "phone");
        const auto found = state->requests.constFind(phone);
        const QJsonObject data = found == state->requests.constEnd()
                                     ? QJsonObject{{"status", "none"}}
                                     : verificationInfo(phone, *found);
        return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "OK")}});
    });

    server.on("GET", "/api/v1/auth/wa-verify/status", [state](const RecordedRequest& request) {
        const QString phone = request.query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
        auto found = state->requests.find(phone);
        QString status = QStringLiteral("none");
        if (found != state->requests.end()) {
            WaRequest& waiting = *found;
            if (waiting.status == QLatin1String("pending") && ++waiting.checks > pendingChecks) {
                if (phone == notRegisteredNumber)
                    waiting.status = QStringLiteral("not_registered");
                else if (phone == expiredNumber)
                    waiting.status = QStringLiteral("expired");
                else
                    waiting.status = QStringLiteral("verified");
            }
            status = waiting.status;
        }
        return FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"status", status}}}, {"meta", meta(200, "OK")}});
    });

    server.on("POST", "/api/v1/auth/wa-verify/complete", [state](const RecordedRequest& request) {
        const QString phone = bodyText(request, "phone");
        const QString password = bodyText(request, "password");
        const auto found = state->requests.constFind(phone);
        if (found == state->requests.constEnd() || found->status != QLatin1String("verified"))
            return refusalResponse(422, QStringLiteral("Nomor belum terverifikasi."));
        if (password.size() < 6)
            return invalid(QStringLiteral("password"), QStringLiteral("Password minimal 6 karakter."));
        if (bodyText(request, "password_confirmation") != password)
            return invalid(QStringLiteral("password"), QStringLiteral("Konfirmasi password tidak sama."));

        Account account = state->accounts.value(phone, Account{found->name, QString(), QStringLiteral("member")});
        if (account.name.isEmpty())
            account.name = QStringLiteral("Pengguna Baru");
        account.password = password;
        state->accounts.insert(phone, account);
        state->requests.remove(phone);
        QString token = state->tokenPhones.key(phone);
        if (token.isEmpty()) {
            token = QStringLiteral("demo-wa-token-") + phone;
            state->tokenPhones.insert(token, phone);
        }
        const QJsonObject user{{"id", 100 + int(state->accounts.size())},
                               {"name", account.name},
                               {"phone", phone},
                               {"role", account.role},
                               {"profile_picture", QJsonValue::Null}};
        const QJsonObject data{{"token", token}, {"must_change_password", false}, {"user", user}};
        return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "Verifikasi berhasil.")}});
    });

    // The signed-in account of a request, by its bearer token.
    auto accountOf = [state](const RecordedRequest& request) -> Account* {
        const QByteArray authorization = request.header("authorization");
        if (!authorization.startsWith("Bearer "))
            return nullptr;
        const QString phone = state->tokenPhones.value(QString::fromUtf8(authorization.mid(7)));
        const auto found = state->accounts.find(phone);
        return phone.isEmpty() || found == state->accounts.end() ? nullptr : &*found;
    };

    server.on("POST", "/api/v1/user/password/verify", [accountOf](const RecordedRequest& request) {
        const Account* account = accountOf(request);
        if (!account)
            return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
        if (bodyText(request, "password") != account->password)
            return refusalResponse(422, QStringLiteral("Password saat ini salah."));
        return FakeResponse::json(200, QJsonObject{{"data", QJsonValue::Null}, {"meta", meta(200, "Password benar.")}});
    });

    server.on("POST", "/api/v1/user/password/change", [accountOf](const RecordedRequest& request) {
        Account* account = accountOf(request);
        if (!account)
            return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
        const QString password = bodyText(request, "password");
        if (bodyText(request, "current_password") != account->password)
            return refusalResponse(422, QStringLiteral("Password saat ini salah."));
        if (password.size() < 6)
            return refusalResponse(422, QStringLiteral("Password minimal 6 karakter."));
        if (bodyText(request, "password_confirmation") != password)
            return refusalResponse(422, QStringLiteral("Konfirmasi password tidak cocok."));
        account->password = password;
        return FakeResponse::json(200, QJsonObject{{"data", QJsonValue::Null}, {"meta", meta(200, "Password berhasil diubah.")}});
    });
}
