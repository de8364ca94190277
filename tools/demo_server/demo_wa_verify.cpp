/*
 * Plays the number verification flow with requests held in one map keyed by phone number. Start
 * files a pending request, status checks move it to an outcome, and complete accepts only a
 * verified one, sets the password and removes it; resume reads without changing anything. The
 * handlers share the map through a shared pointer, which keeps it alive as long as they are. The
 * key is the number exactly as sent, so all calls must spell it the same way.
 */
#include "demo_wa_verify.h"

#include "demo_accounts.h"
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

// Filled by position with only purpose and name, so these two must stay first and in this order;
// status and checks then keep their defaults.
struct WaRequest
{
    QString purpose;
    QString name;
    QString status = QStringLiteral("pending");
    int checks = 0;
};

// Demo data only: nothing here exists outside this local server.
struct DemoState
{
    QHash<QString, WaRequest> requests{
        {unverifiedNumber, WaRequest{QStringLiteral("register"), QStringLiteral("Eka Belum Verifikasi")}}};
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

// The code is the last four characters of the number, so resume can repeat the message without a
// stored code. A number ending in 0004 gives *0004*, which the link carries as %2A0004%2A.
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

// A body that is not an object, a missing key and a value that is not a string all read as empty,
// which the handlers treat as not given.
QString bodyText(const RecordedRequest& request, const char* key)
{
    return request.json().toObject().value(QLatin1String(key)).toString();
}

} // namespace

void installDemoWaVerify(FakeApiServer& server)
{
    auto state = std::make_shared<DemoState>();
    // An account that registered and never verified its number.
    if (!demoAccountByPhone(unverifiedNumber))
        addDemoAccount(unverifiedNumber, QStringLiteral("Eka Belum Verifikasi"));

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
        // Starting again replaces the earlier request, so the status returns to pending and the
        // checks to 0, even if the number was already verified.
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
            // Only a pending request counts checks, and the count rises before the comparison:
            // checks 1 to 3 leave it pending and the fourth settles it. A settled status stays
            // until the number is started again or completed.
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
        // The password refusals leave the request in place, so the client can send complete again
        // without a new verification.
        if (password.size() < 6)
            return invalid(QStringLiteral("password"), QStringLiteral("Password minimal 6 karakter."));
        if (bodyText(request, "password_confirmation") != password)
            return invalid(QStringLiteral("password"), QStringLiteral("Konfirmasi password tidak sama."));

        DemoAccount* account = demoAccountByPhone(phone);
        // The purpose is not consulted: a number without an account gets one here, even when the
        // request was for reset_password.
        if (!account)
            account = &addDemoAccount(phone, found->name.isEmpty() ? QStringLiteral("Pengguna Baru") : found->name);
        account->password = password;
        // The name is read through `found`, so the request may be removed only after the account
        // exists. Once it is gone, a second complete is refused and status answers "none".
        state->requests.remove(phone);
        const QJsonObject data{{"token", QString::fromLatin1(account->token)},
                               {"must_change_password", false},
                               {"user", demoUserRecord(*account, request)}};
        return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", meta(200, "Verifikasi berhasil.")}});
    });
}
