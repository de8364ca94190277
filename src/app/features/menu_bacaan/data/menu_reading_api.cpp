/*
 * Sends the reading-menu editor's requests and unpacks their replies. fetch, reorder and putIcon
 * build a method, path and body and pass them to send, which reads the session token, makes a
 * client and awaits the reply. A caller can wrap the returned task in outcomeOf to get a value in
 * place of an HttpException, then read the list with readingsOf.
 */
#include "menu_reading_api.h"

#include "core/di/provider_container.h"
#include "core/network/http_recipes.h"
#include "core/session/session_store.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;

namespace menu_reading_api {

HttpOptions requestOptions()
{
    HttpOptions options;
    options.baseUrl = http_recipes::apiBaseUrl();
    options.headers = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
    options.statusTest = status_tests::success2xx;
    return options;
}

QString iconPath(const QString& id)
{
    return listPath + u'/' + pathSegment(id) + u"/icon"_s;
}

QCoro::Task<HttpReply> send(ProviderContainer& container, QByteArray method, QString path, HttpBody body,
                            QList<QPair<QString, QString>> query)
{
    auto& sessions = container.read(session_store::sessionStoreProvider);
    auto reading = sessions.getToken();
    // The token is read anew for each request, so a changed sign-in takes effect with the next
    // call.
    const std::optional<QString> token = co_await std::move(reading);
    // Held in the coroutine frame, so the client lives until the awaited reply or exception has
    // arrived.
    auto client = std::make_unique<HttpClient>(requestOptions());
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    options.query = std::move(query);
    auto request = client->send(std::move(method), std::move(path), std::move(body), std::move(options));
    co_return co_await std::move(request);
}

QCoro::Task<HttpReply> fetch(ProviderContainer& container)
{
    return send(container, QByteArrayLiteral("GET"), listPath);
}

QCoro::Task<HttpReply> reorder(ProviderContainer& container, QList<QPair<QVariant, QVariant>> idsAndDays)
{
    QJsonArray readings;
    // fromVariant keeps the JSON type of each value: a numeric id stays a number and a text id
    // stays text.
    for (const auto& [id, day] : idsAndDays)
        readings.append(QJsonObject{{u"id"_s, QJsonValue::fromVariant(id)}, {u"day"_s, QJsonValue::fromVariant(day)}});
    return send(container, QByteArrayLiteral("POST"), reorderPath, HttpBody::json(QJsonObject{{u"readings"_s, readings}}));
}

QCoro::Task<HttpReply> putIcon(ProviderContainer& container, QString id, std::optional<QString> icon)
{
    const QJsonValue value = icon ? QJsonValue(*icon) : QJsonValue(QJsonValue::Null);
    return send(container, QByteArrayLiteral("PUT"), iconPath(id), HttpBody::json(QJsonObject{{u"icon"_s, value}}));
}

// Takes the task by value, so it stays alive in this frame while awaited. Exceptions of other
// types still reach the caller. Use ok() to tell the ends apart: after a failure status() is 0,
// even if the server did answer with an error status.
QCoro::Task<Outcome> outcomeOf(QCoro::Task<HttpReply> request)
{
    Outcome outcome;
    try {
        outcome.reply = co_await std::move(request);
    } catch (const HttpException& e) {
        outcome.failure = e.message();
    }
    co_return outcome;
}

QList<QVariantMap> readingsOf(const HttpReply& reply)
{
    QList<QVariantMap> readings;
    const QJsonValue data = reply.json.toObject().value(u"data"_s);
    for (const QJsonValue& element : data.toArray())
        readings << element.toObject().toVariantMap();
    return readings;
}

} // namespace menu_reading_api
