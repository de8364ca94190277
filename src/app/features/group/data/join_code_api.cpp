/*
 * Sends the join-code requests and turns their replies into records or a displayable failure. Each
 * operation builds its path, starts the send on the shared client and hands the pending task to
 * request(), which awaits it and returns the data object or throws. The operation then only
 * converts that object.
 */
#include "join_code_api.h"

#include "core/network/http_client.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

namespace {

QString segment(const QString& value)
{
    return pathSegment(value);
}

// An empty text still counts as a message; only a missing or null one lets the caller try the next
// source.
std::optional<QString> messageIn(const QJsonObject& object)
{
    const QJsonValue value = object.value(QLatin1String("message"));
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    return value.toVariant().toString();
}

} // namespace

QCoro::Task<QJsonObject> JoinCodeApi::request(QCoro::Task<HttpReply> sending)
{
    HttpReply reply;
    try {
        // A failure inside the sending task is rethrown at this await, so it is caught here
        // although the caller created the task.
        reply = co_await std::move(sending);
    } catch (const HttpException&) {
        throw JoinCodeException(join_code_texts::connectionFailed);
    }
    // A body or meta of another shape is replaced by an empty object, so the lookups below find
    // nothing instead of failing.
    const QJsonObject body = reply.json.isObject() ? reply.json.toObject() : QJsonObject();
    const QJsonValue metaValue = body.value(QLatin1String("meta"));
    const QJsonObject meta = metaValue.isObject() ? metaValue.toObject() : QJsonObject();
    // A status of 0 or less is treated as 500 and so takes the error path.
    const int status = reply.status > 0 ? reply.status : 500;
    if (status < 400) {
        const QJsonValue data = body.value(QLatin1String("data"));
        // Success without a data object is no failure: preview() then yields a record whose status
        // is "invalid".
        co_return data.isObject() ? data.toObject() : QJsonObject();
    }
    // The message in meta wins over one at the top level of the body, and the fixed text is the
    // last resort.
    if (const auto message = messageIn(meta))
        throw JoinCodeException(*message);
    if (const auto message = messageIn(body))
        throw JoinCodeException(*message);
    throw JoinCodeException(join_code_texts::requestFailed);
}

QCoro::Task<JoinCodePreview> JoinCodeApi::preview(QString code)
{
    auto sending = client_.get(QStringLiteral("/join-codes/") + segment(code));
    auto requesting = request(std::move(sending));
    const QJsonObject data = co_await std::move(requesting);
    co_return JoinCodePreview::fromJson(data);
}

QCoro::Task<QString> JoinCodeApi::accept(QString code)
{
    auto sending = client_.post(QStringLiteral("/join-codes/") + segment(code) + QStringLiteral("/accept"));
    auto requesting = request(std::move(sending));
    const QJsonObject data = co_await std::move(requesting);
    const QJsonValue id = data.value(QLatin1String("group_id"));
    if (id.isNull() || id.isUndefined())
        co_return QString();
    // A numeric id is returned as its decimal text, so 42 becomes "42".
    co_return id.isString() ? id.toString() : id.toVariant().toString();
}

QCoro::Task<JoinCodeInfo> JoinCodeApi::myCode(QString groupId)
{
    auto sending = client_.get(QStringLiteral("/groups/") + segment(groupId) + QStringLiteral("/join-code"));
    auto requesting = request(std::move(sending));
    const QJsonObject data = co_await std::move(requesting);
    co_return JoinCodeInfo::fromJson(data);
}

// The reply is read with the same record as myCode(), so a caller can replace the shown code
// without a second request.
QCoro::Task<JoinCodeInfo> JoinCodeApi::regenerate(QString groupId)
{
    auto sending =
        client_.post(QStringLiteral("/groups/") + segment(groupId) + QStringLiteral("/join-code/regenerate"));
    auto requesting = request(std::move(sending));
    const QJsonObject data = co_await std::move(requesting);
    co_return JoinCodeInfo::fromJson(data);
}
