// Fuzzes how the auth clients read server replies: body decoding, the
// envelope and session checks, the WhatsApp verification refusals with
// their key-order scan, and the signed-in user and verification records.
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"
#include "features/auth/data/models/verify_otp_result.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks an HTTP status; the rest is the body.
    static const int statuses[] = {200, 201, 204, 400, 401, 403, 404, 422, 429, 499};
    const int status = statuses[data[0] % (sizeof(statuses) / sizeof(statuses[0]))];
    const QByteArray raw(reinterpret_cast<const char*>(data + 1), int(size - 1));

    for (const QByteArray contentType : {QByteArray("application/json"), QByteArray("text/plain")}) {
        const auto body = auth_reply::decode(raw, contentType);
        if (body.undecodable)
            continue;
        for (const bool allowNull : {false, true}) {
            try {
                if (const auto payload = auth_reply::ensureSuccess(body.json, status, allowNull)) {
                    try {
                        (void)VerifyOtpResult::fromJson(*payload);
                    } catch (const AuthFormatException&) {
                    }
                    (void)WaVerifyInfo::fromJson(*payload);
                }
            } catch (const AuthApiException& e) {
                (void)e.message().size();
            }
        }
        (void)auth_reply::sessionCheck(body.json, status);
        (void)auth_reply::extractMessage(auth_reply::TransportKind::Other, body.json);
        try {
            const QJsonObject payload = auth_reply::waVerifyOutcome(status, body.json, raw);
            (void)WaVerifyInfo::fromJson(payload);
        } catch (const AuthApiException& e) {
            (void)e.retryAfterSeconds();
        }
    }
    (void)auth_reply::memberOrder(raw, {QStringLiteral("errors")});
    (void)auth_reply::memberOrder(raw, {QStringLiteral("meta"), QStringLiteral("errors")});
    (void)auth_reply::memberOrder(raw, {});
    return 0;
}
