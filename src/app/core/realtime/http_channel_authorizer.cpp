#include "http_channel_authorizer.h"

#include "core/realtime/shared_completion.h"
#include "core/utils/clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

ChannelAuthorizationError::~ChannelAuthorizationError() = default;
ChannelAuthorizer::~ChannelAuthorizer() = default;

HttpChannelAuthorizer::HttpChannelAuthorizer(TimerScheduler& timers, std::chrono::milliseconds timeout)
    : timers_(timers), timeout_(timeout)
{
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpChannelAuthorizer::~HttpChannelAuthorizer()
{
    // Finishes every waiting request, so that no coroutine waits forever.
    auto replies = std::move(inFlight_);
    for (auto& reply : replies) {
        if (reply)
            reply->abort();
    }
}

QCoro::Task<QString> HttpChannelAuthorizer::authorize(ChannelAuthRequest request)
{
    QNetworkRequest httpRequest(request.options.endpoint);
    for (const auto& [name, value] : request.options.headers)
        httpRequest.setRawHeader(name, value);
    httpRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = "socket_id=" + QUrl::toPercentEncoding(request.socketId)
                            + "&channel_name=" + QUrl::toPercentEncoding(request.channelName);

    QPointer<QNetworkReply> reply = network_.post(httpRequest, body);
    std::erase_if(inFlight_, [](const auto& r) { return r.isNull(); });
    inFlight_.push_back(reply);

    SharedCompletion finished;
    QObject::connect(reply, &QNetworkReply::finished, reply, [finished]() mutable { finished.complete(); });
    QObject::connect(reply, &QObject::destroyed, [finished]() mutable { finished.complete(); });

    auto timedOut = std::make_shared<bool>(false);
    auto timer = timers_.createTimer();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &AppTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        if (reply)
            reply->abort();
    });
    timer->start(timeout_);

    co_await finished;
    // `this` may be gone by now (the owner aborted the request): only the
    // reply and the frame's own values are used below.
    timer.reset();
    if (!reply)
        throw ChannelAuthorizationError(0, QStringLiteral("authorisation request was dropped"));
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*timedOut)
        throw ChannelAuthorizationError(0, QStringLiteral("authorisation request timed out"));
    if (status == 0)
        throw ChannelAuthorizationError(0, QStringLiteral("authorisation request failed: ") + reply->errorString());
    if (status != 200)
        throw ChannelAuthorizationError(status, QStringLiteral("authorisation refused with status %1").arg(status));
    const auto document = QJsonDocument::fromJson(reply->readAll());
    const QJsonValue auth = document.isObject() ? document.object().value(QStringLiteral("auth")) : QJsonValue();
    if (!auth.isString())
        throw ChannelAuthorizationError(status, QStringLiteral("authorisation reply holds no \"auth\" text"));
    co_return auth.toString();
}
