/*
 * Performs one authorisation as one HTTP POST and reduces its outcome to the "auth" text or a
 * ChannelAuthorizationError. The constructor fixes the time-outs and the accepted status for all
 * requests, authorize() sends and checks, and describe() words the HTTP failures.
 */
#include "http_channel_authorizer.h"

#include <QJsonObject>

ChannelAuthorizationError::~ChannelAuthorizationError() = default;
ChannelAuthorizer::~ChannelAuthorizer() = default;

namespace {
// The same limit applies separately to connecting and to receiving, so a request may take longer
// than one `timeout` in total.
HttpOptions authorizerOptions(std::chrono::milliseconds timeout)
{
    HttpOptions options;
    options.connectTimeout = timeout;
    options.receiveTimeout = timeout;
    options.statusTest = status_tests::only200;
    return options;
}

QString describe(const HttpException& failure)
{
    switch (failure.kind()) {
    case HttpFailureKind::Timeout:
        return QStringLiteral("authorisation request timed out");
    case HttpFailureKind::BadStatus:
        return QStringLiteral("authorisation refused with status %1").arg(failure.status());
    case HttpFailureKind::Cancelled:
        return QStringLiteral("authorisation request was dropped");
    default:
        return QStringLiteral("authorisation request failed: ") + failure.message();
    }
}
} // namespace

HttpChannelAuthorizer::HttpChannelAuthorizer(std::chrono::milliseconds timeout) : http_(authorizerOptions(timeout)) {}

HttpChannelAuthorizer::~HttpChannelAuthorizer() = default;

QCoro::Task<QString> HttpChannelAuthorizer::authorize(ChannelAuthRequest request)
{
    HttpRequestOptions options;
    options.headers = request.options.headers;
    // Both values are percent-encoded so that they cannot break the form apart: "private-a&b" is
    // sent as "private-a%26b".
    const QByteArray form = "socket_id=" + QUrl::toPercentEncoding(request.socketId)
                            + "&channel_name=" + QUrl::toPercentEncoding(request.channelName);
    auto body = HttpBody::raw(form, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Only the frame's own values are used after the await: the authoriser
    // may be gone by then (its destruction cancels the request).
    QJsonValue json;
    try {
        auto post = http_.post(request.options.endpoint.toString(QUrl::FullyEncoded), std::move(body), std::move(options));
        const HttpReply reply = co_await std::move(post);
        json = reply.json;
    } catch (const HttpException& failure) {
        // Callers are promised ChannelAuthorizationError, so the HTTP exception is translated here
        // and its status kept.
        throw ChannelAuthorizationError(failure.status(), describe(failure));
    }
    // A body that is no object, a missing key and a value that is not text all end in the same
    // error below. Its status is 200 because other statuses do not pass the status test.
    const QJsonValue auth = json.isObject() ? json.toObject().value(QStringLiteral("auth")) : QJsonValue();
    if (!auth.isString())
        throw ChannelAuthorizationError(200, QStringLiteral("authorisation reply holds no \"auth\" text"));
    co_return auth.toString();
}
