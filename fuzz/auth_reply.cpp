// Fuzzes how replies are read: the body parsed once into an HttpReply, the
// envelope under the sign-in and the WhatsApp verification rules, the
// session check, the signed-in user and verification records, and the
// key-order scan, which must list exactly the keys the JSON parser finds.
#include "core/network/http_reply.h"
#include "core/network/reply_envelope.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"
#include "features/auth/data/models/verify_otp_result.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The scan of `path` against the parsed object found there: the same key set.
void checkKeyOrder(const QByteArray& raw, const QStringList& path, const QJsonObject& parsed)
{
    const auto order = reply_envelope::memberOrder(raw, path);
    const QStringList keys = parsed.keys();
    if (!order || QSet<QString>(order->begin(), order->end()) != QSet<QString>(keys.begin(), keys.end())
        || order->size() != keys.size()) {
        std::fprintf(stderr, "key order differs from the parsed object at depth %d\n", int(path.size()));
        std::abort();
    }
}

void readAll(const HttpReply& reply)
{
    for (const bool allowNull : {false, true}) {
        try {
            if (const auto payload = reply_envelope::read(reply, auth_reply::signInRules(allowNull)).data) {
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
    (void)auth_reply::sessionCheck(reply);
    (void)auth_reply::extractMessage(auth_reply::TransportKind::Other, reply.json);
    try {
        const auto payload = reply_envelope::read(reply, auth_reply::waVerifyRules()).data;
        (void)WaVerifyInfo::fromJson(payload.value_or(QJsonObject()));
    } catch (const AuthApiException& e) {
        (void)e.retryAfterSeconds();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks an HTTP status; the rest is the body.
    static const int statuses[] = {200, 201, 204, 400, 401, 403, 404, 422, 429, 499};
    const int status = statuses[data[0] % (sizeof(statuses) / sizeof(statuses[0]))];
    const QByteArray raw(reinterpret_cast<const char*>(data + 1), int(size - 1));

    for (const QByteArray contentType : {QByteArray("application/json"), QByteArray("text/plain")})
        readAll(HttpReply::received(status, {{"Content-Type", contentType}}, raw));

    const QJsonDocument document = QJsonDocument::fromJson(raw);
    if (document.isObject()) {
        const QJsonObject root = document.object();
        checkKeyOrder(raw, {}, root);
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it->isObject())
                checkKeyOrder(raw, {it.key()}, it->toObject());
        }
    } else {
        (void)reply_envelope::memberOrder(raw, {QStringLiteral("errors")});
        (void)reply_envelope::memberOrder(raw, {QStringLiteral("meta"), QStringLiteral("errors")});
    }
    return 0;
}
