/*
 * Sorts one HTTP request into success, refusal or failure for pages that show the text directly.
 * send() passes a reply to judge(), whether it was returned or carried by a bad-status exception,
 * and other exceptions go to failed().
 */
#include "account_page_reply.h"

#include "core/network/reply_envelope.h"

#include <exception>

namespace account_page_reply {

Result judge(const HttpReply& reply, const QString& refusalText)
{
    // Decided before the body is looked at, so a 503 reads "HTTP status 503" even when the server
    // sent its own message.
    if (reply.status >= 500)
        return failed(QStringLiteral("HTTP status %1").arg(reply.status), reply.status);
    if (reply.status == 200)
        return Result{Outcome::Success, reply.status, QString(), reply.json};
    if (!reply.json.isObject())
        return failed(unreadableDescription, reply.status);
    const auto message = reply_envelope::metaMessage(reply.json);
    return Result{Outcome::Refused, reply.status, message.value_or(refusalText), reply.json};
}

Result failed(const QString& description, int status)
{
    return Result{Outcome::Failed, status, networkErrorPrefix + description, QJsonValue(QJsonValue::Undefined)};
}

Result failed(const HttpException& failure)
{
    return failed(failure.message(), failure.status());
}

Result unreadable(const Result& success)
{
    return failed(unreadableDescription, success.status);
}

// The strings are taken by value so that they live in the coroutine's frame across the wait.
QCoro::Task<Result> send(HttpClient& client, QByteArray method, QString path, HttpBody body,
                         HttpRequestOptions options, QString refusalText)
{
    try {
        auto request = client.send(std::move(method), std::move(path), std::move(body), std::move(options));
        const HttpReply reply = co_await std::move(request);
        co_return judge(reply, refusalText);
    } catch (const HttpException& failure) {
        // Back to judge(), so a refusal such as 422 keeps the server's wording.
        if (failure.kind() == HttpFailureKind::BadStatus && failure.reply())
            co_return judge(*failure.reply(), refusalText);
        co_return failed(failure);
    } catch (const std::exception& failure) {
        co_return failed(QString::fromUtf8(failure.what()));
    }
}

} // namespace account_page_reply
