/*
 * Fetches and updates system parameters over HTTP and turns unusable replies into exceptions that
 * carry a displayable message. Each request first awaits authorization, then sends, then passes
 * the reply through data, which either hands out the `data` member or throws with the text
 * refusalMessage finds. list and update further require an array, values an object. intValue
 * builds on values and replaces failures with a fallback number.
 */
#include "system_parameter_api.h"

#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/session/session_store.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

SystemParameterException::~SystemParameterException() = default;

namespace {

const QString parameterListPath = u"/developer/system-parameters"_s;
const QString valuesPath = u"/system-parameters"_s;

QString textOf(const QJsonValue& value)
{
    return reply_envelope::asText(value).value_or(u"null"_s);
}

// The first message of `errors` in the reply's own order: the first field's
// value, or the first element when that is a non-empty list.
std::optional<QString> firstError(const HttpReply& reply, const QJsonObject& body)
{
    // An `errors` member that is absent, empty or not an object yields none, which lets
    // refusalMessage try its next source.
    const QJsonValue errors = body.value(u"errors"_s);
    if (!errors.isObject() || errors.toObject().isEmpty())
        return std::nullopt;
    const QJsonObject fields = errors.toObject();
    const auto order = reply_envelope::memberOrder(reply.body, {u"errors"_s});
    // QJsonObject sorts its keys, so its first key need not be the first one sent: for {"value":
    // ..., "key": ...} it is "key". The order is therefore taken from the raw body, with the
    // sorted order as a substitute.
    const QString first = order && !order->isEmpty() ? order->first() : fields.begin().key();
    const QJsonValue value = fields.value(first);
    if (value.isArray() && !value.toArray().isEmpty())
        return textOf(value.toArray().first());
    return textOf(value);
}

QList<QJsonObject> recordsOf(const QJsonValue& data)
{
    // Also catches an accepted reply without `data`, since an undefined value is no array.
    if (!data.isArray())
        throw SystemParameterException(system_parameter_api::fallbackMessage);
    QList<QJsonObject> records;
    // An element that is not an object becomes an empty record, so the list keeps its length and
    // positions.
    for (const QJsonValue& element : data.toArray())
        records << element.toObject();
    return records;
}

} // namespace

// Only a reference to the container is kept, so the container must outlive this object.
SystemParameterApi::SystemParameterApi(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container), http_(http_recipes::screenOptions())
{
}

SystemParameterApi::~SystemParameterApi() = default;

QString SystemParameterApi::refusalMessage(const HttpReply& reply)
{
    if (!reply.json.isObject())
        return system_parameter_api::fallbackMessage;
    const QJsonObject body = reply.json.toObject();
    if (auto error = firstError(reply, body))
        return *error;
    if (auto meta = reply_envelope::metaMessage(body))
        return *meta;
    if (auto message = reply_envelope::topLevelMessage(body))
        return *message;
    return system_parameter_api::fallbackMessage;
}

QJsonValue SystemParameterApi::data(const HttpReply& reply)
{
    if (reply.status >= 200 && reply.status <= 299 && reply.json.isObject())
        return reply.json.toObject().value(u"data"_s);
    // Reached by a 2xx reply without a JSON object too, which then gets the general fallback text.
    throw SystemParameterException(refusalMessage(reply));
}

int SystemParameterApi::wholeValueOr1(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double whole = std::trunc(value.toDouble());
        // The range is tested before the cast because converting a double that does not fit into
        // int is undefined behaviour. 2.9 becomes 2 and -2.9 becomes -2, while 3000000000 gives
        // the fallback.
        if (whole >= double(std::numeric_limits<int>::min()) && whole <= double(std::numeric_limits<int>::max()))
            return int(whole);
        return system_parameter_api::groupStartMinDaysFallback;
    }
    bool ok = false;
    // The whole text must be an integer: " 7 " gives 7 after trimming, but "3.5" fails and gives
    // the fallback.
    const int parsed = textOf(value).trimmed().toInt(&ok);
    return ok ? parsed : system_parameter_api::groupStartMinDaysFallback;
}

QCoro::Task<HttpHeaders> SystemParameterApi::authorization()
{
    auto reading = container_.read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await std::move(reading);
    // Without a stored token the header is built from an empty text and the request is still sent,
    // leaving the refusal to the server.
    co_return bearer(token.value_or(QString()));
}

QCoro::Task<QList<QJsonObject>> SystemParameterApi::list()
{
    auto header = authorization();
    HttpRequestOptions options;
    options.headers = co_await std::move(header);
    auto request = http_.get(parameterListPath, std::move(options));
    const HttpReply reply = co_await std::move(request);
    co_return recordsOf(data(reply));
}

QCoro::Task<QList<QJsonObject>> SystemParameterApi::update(QString key, QJsonValue value)
{
    auto header = authorization();
    HttpRequestOptions options;
    options.headers = co_await std::move(header);
    QJsonObject body;
    body.insert(u"value"_s, value);
    auto request = http_.put(parameterListPath + u'/' + pathSegment(key), HttpBody::json(body), std::move(options));
    const HttpReply reply = co_await std::move(request);
    // The reply carries the refreshed list, so a caller needs no second request after an update.
    co_return recordsOf(data(reply));
}

QCoro::Task<QJsonObject> SystemParameterApi::values()
{
    auto header = authorization();
    HttpRequestOptions options;
    options.headers = co_await std::move(header);
    auto request = http_.get(valuesPath, std::move(options));
    const HttpReply reply = co_await std::move(request);
    const QJsonValue map = data(reply);
    if (!map.isObject())
        throw SystemParameterException(system_parameter_api::fallbackMessage);
    co_return map.toObject();
}

QCoro::Task<int> SystemParameterApi::intValue()
{
    try {
        // The await stands inside the try block because an exception thrown in values surfaces
        // where its task is awaited.
        auto reading = values();
        const QJsonObject map = co_await std::move(reading);
        co_return wholeValueOr1(map.value(system_parameter_api::groupStartMinDaysKey));
    } catch (const std::exception&) {
        // Every failure of the request or of its reply reads as the fallback.
        co_return system_parameter_api::groupStartMinDaysFallback;
    }
}

namespace system_parameter_api {
const Provider<SystemParameterApi> systemParameterApiProvider{
    "systemParameterApiProvider",
    [](ProviderContainer& container) { return std::make_shared<SystemParameterApi>(container); }};
} // namespace system_parameter_api
