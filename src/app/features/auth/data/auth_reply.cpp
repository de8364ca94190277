/*
 * Supplies the auth clients with envelope rules, failure texts and ordered request bodies. The two
 * rule sets are data for the shared envelope reader and raise refusals through the same function,
 * so both clients throw one exception type. extractMessage() and sessionCheck() work without those
 * rule sets and return their verdict as a value.
 */
#include "auth_reply.h"

#include "auth_api_exception.h"

#include "core/network/http_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace auth_reply {

namespace {

void raiseAuthFailure(const reply_envelope::Refusal& refusal)
{
    throw AuthApiException(refusal.message, refusal.retryAfterSeconds, refusal.errorCode);
}

// Treats an empty text as absent, so the search moves on to the next source instead of showing a
// blank message.
std::optional<QString> nonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

reply_envelope::Rules signInRules(bool allowNullData)
{
    // Designated initializers must follow the order in which Rules declares its members.
    return {.statusFrom = reply_envelope::StatusFrom::MetaThenHttp,
            .allowNullData = allowNullData,
            .malformedText = invalidReplyText,
            .topLevelMessage = false,
            .firstErrorInReplyOrder = false,
            .tooMany = reply_envelope::TooMany::WaitRefusal,
            .fallbackText = requestFailedText,
            .tooManyText = otpTooOftenText,
            .undecodableText = genericText,
            .raise = raiseAuthFailure};
}

reply_envelope::Rules waVerifyRules()
{
    return {.statusFrom = reply_envelope::StatusFrom::Http,
            .allowNullData = true,
            .malformedText = std::nullopt,
            .topLevelMessage = true,
            .firstErrorInReplyOrder = true,
            .tooMany = reply_envelope::TooMany::AsAnyRefusal,
            .fallbackText = requestFailedText,
            .tooManyText = tooManyAttemptsText,
            .undecodableText = genericText,
            .raise = raiseAuthFailure};
}

QString extractMessage(TransportKind kind, const QJsonValue& failureBody)
{
    if (failureBody.isObject()) {
        if (auto message = nonEmpty(reply_envelope::metaMessage(failureBody)))
            return *message;
        if (auto message = nonEmpty(reply_envelope::topLevelMessage(failureBody)))
            return *message;
    }
    switch (kind) {
    case TransportKind::Timeout:
        return timeoutText;
    case TransportKind::Connection:
        return connectionText;
    case TransportKind::Other:
        break;
    }
    return genericText;
}

SessionCheck sessionCheck(const HttpReply& reply)
{
    // Only the status source is set here, with no raise function: a refusal shows up as `valid`
    // being false.
    const auto envelope = reply_envelope::decode(reply, {.statusFrom = reply_envelope::StatusFrom::MetaThenHttp});
    SessionCheck check;
    if (!envelope.isObject)
        return check;
    const QJsonValue flag = envelope.data.value_or(QJsonObject()).value(QStringLiteral("must_change_password"));
    // For an object body the flag is always set: a missing value or the string "true" gives false,
    // not "unknown".
    check.mustChangePassword = flag.isBool() && flag.toBool();
    // `meta.status` wins over HTTP, so an HTTP 200 carrying 401 there is not valid; neither is a
    // 201.
    check.valid = envelope.status == 200;
    return check;
}

QString waVerifyTransportMessage(TransportKind kind)
{
    return extractMessage(kind);
}

// Written by hand because QJsonObject sorts its keys: phone then code would come out with code
// first. No members give "{}", and a repeated key is written twice.
QByteArray orderedObject(const QList<QPair<QString, QString>>& members)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first)
            out += ',';
        first = false;
        // A one-element list writes the text with JSON escaping; drop the brackets.
        const QByteArray k = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
        const QByteArray v = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // ["phone"] is 9 bytes; taking 7 from position 1 leaves "phone" with its quotes.
        out += k.mid(1, k.size() - 2);
        out += ':';
        out += v.mid(1, v.size() - 2);
    }
    out += '}';
    return out;
}

} // namespace auth_reply
