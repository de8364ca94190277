#include "feedback_api.h"

#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/session/session_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

FeedbackException::~FeedbackException() = default;

namespace {

const QString feedbacksPath = u"/feedbacks"_s;

QString ticketPath(qint64 id)
{
    return feedbacksPath + u'/' + QString::number(id);
}

// The file name of an upload: the path's last "/"-separated segment.
QString fileNameOf(const QString& path)
{
    return path.section(u'/', -1);
}

// An image part: the picked pictures are JPEG files; other files are
// declared by their ending.
MultipartPart imagePart(const QString& path)
{
    const QString name = fileNameOf(path);
    const QString lower = name.toLower();
    QByteArray type = QByteArrayLiteral("application/octet-stream");
    if (lower.endsWith(u".jpg"_s) || lower.endsWith(u".jpeg"_s))
        type = QByteArrayLiteral("image/jpeg");
    else if (lower.endsWith(u".png"_s))
        type = QByteArrayLiteral("image/png");
    return MultipartPart::file(u"image"_s, path, name, type);
}

const reply_envelope::Rules& refusalRules()
{
    static const reply_envelope::Rules rules{.statusFrom = reply_envelope::StatusFrom::Http,
                                             .allowNullData = true,
                                             .malformedText = std::nullopt,
                                             .topLevelMessage = true,
                                             .fallbackText = feedback_api::fallbackMessage};
    return rules;
}

} // namespace

FeedbackApi::FeedbackApi(ProviderContainer& container, QObject* parent)
    : FeedbackApi(container, clientOptions(), parent)
{
}

FeedbackApi::FeedbackApi(ProviderContainer& container, HttpOptions options, QObject* parent)
    : QObject(parent), container_(container), http_(std::move(options))
{
}

FeedbackApi::~FeedbackApi() = default;

HttpOptions FeedbackApi::clientOptions()
{
    HttpOptions options = http_recipes::screenOptions();
    options.receiveTimeout = 60s;
    options.headers = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
    return options;
}

QJsonValue FeedbackApi::data(const HttpReply& reply)
{
    if (reply.status >= 200 && reply.status <= 299 && reply.json.isObject())
        return reply.json.toObject().value(u"data"_s);
    const reply_envelope::Envelope envelope = reply_envelope::decode(reply, refusalRules());
    if (envelope.isObject && envelope.metaMessage)
        throw FeedbackException(*envelope.metaMessage);
    if (envelope.isObject && envelope.topLevelMessage)
        throw FeedbackException(*envelope.topLevelMessage);
    throw FeedbackException(feedback_api::fallbackMessage);
}

QVariantMap FeedbackApi::objectData(const HttpReply& reply)
{
    const QJsonValue value = data(reply);
    if (!value.isObject())
        throw FeedbackException(feedback_api::fallbackMessage);
    return value.toObject().toVariantMap();
}

QList<QVariantMap> FeedbackApi::listData(const HttpReply& reply)
{
    const QJsonValue value = data(reply);
    if (!value.isArray())
        throw FeedbackException(feedback_api::fallbackMessage);
    const QJsonArray elements = value.toArray();
    QList<QVariantMap> records;
    records.reserve(elements.size());
    for (const QJsonValue& element : elements) {
        if (!element.isObject())
            throw FeedbackException(feedback_api::fallbackMessage);
        records.append(element.toObject().toVariantMap());
    }
    return records;
}

QCoro::Task<HttpRequestOptions> FeedbackApi::auth()
{
    auto reading = container_.read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await std::move(reading);
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    co_return options;
}

QCoro::Task<HttpReply> FeedbackApi::send(QByteArray method, QString path, HttpBody body)
{
    auto authorizing = auth();
    HttpRequestOptions options = co_await std::move(authorizing);
    try {
        auto sending = http_.send(std::move(method), std::move(path), std::move(body), std::move(options));
        co_return co_await std::move(sending);
    } catch (const HttpException& error) {
        // 500 and above, time-outs and connection failures: the client's own words.
        throw FeedbackException(error.message());
    }
}

QCoro::Task<QList<QVariantMap>> FeedbackApi::list(QString scope)
{
    auto authorizing = auth();
    HttpRequestOptions options = co_await std::move(authorizing);
    options.query = {{u"scope"_s, scope}};
    try {
        auto sending = http_.get(feedbacksPath, std::move(options));
        const HttpReply reply = co_await std::move(sending);
        co_return listData(reply);
    } catch (const HttpException& error) {
        throw FeedbackException(error.message());
    }
}

QCoro::Task<QVariantMap> FeedbackApi::detail(qint64 id)
{
    auto sending = send(QByteArrayLiteral("GET"), ticketPath(id), HttpBody());
    const HttpReply reply = co_await std::move(sending);
    co_return objectData(reply);
}

QCoro::Task<int> FeedbackApi::create(QString title, QString description, QStringList imagePaths)
{
    // The body's keys in this order.
    const QJsonObject titleOnly{{u"title"_s, title}};
    const QJsonObject descriptionOnly{{u"description"_s, description}};
    QByteArray text = QJsonDocument(titleOnly).toJson(QJsonDocument::Compact);
    text.chop(1);
    text += ',' + QJsonDocument(descriptionOnly).toJson(QJsonDocument::Compact).mid(1);
    auto sending = send(QByteArrayLiteral("POST"), feedbacksPath, HttpBody::jsonText(text));
    const HttpReply reply = co_await std::move(sending);
    const QVariantMap created = objectData(reply);
    const QJsonValue id = QJsonValue::fromVariant(created.value(u"id"_s));
    const double number = id.toDouble();
    if (!id.isDouble() || number != double(qint64(number)))
        throw FeedbackException(feedback_api::fallbackMessage);

    int failures = 0;
    for (const QString& path : imagePaths) {
        auto uploading = upload(qint64(number), path);
        if (!co_await std::move(uploading))
            ++failures;
    }
    co_return failures;
}

QCoro::Task<bool> FeedbackApi::upload(qint64 id, QString path)
{
    try {
        HttpBody body = HttpBody::multipart({imagePart(path)});
        auto sending = send(QByteArrayLiteral("POST"), ticketPath(id) + u"/images"_s, std::move(body));
        const HttpReply reply = co_await std::move(sending);
        data(reply);
        co_return true;
    } catch (const AppException&) {
        // An unreadable file, a refusal or no connection: counted by the caller.
        co_return false;
    }
}

QCoro::Task<QVariantMap> FeedbackApi::sendMessage(qint64 id, QString content, std::optional<QString> imagePath)
{
    QList<MultipartPart> parts;
    if (!content.isEmpty())
        parts.append(MultipartPart::field(u"content"_s, content));
    if (imagePath)
        parts.append(imagePart(*imagePath));
    auto sending = send(QByteArrayLiteral("POST"), ticketPath(id) + u"/messages"_s, HttpBody::multipart(std::move(parts)));
    const HttpReply reply = co_await std::move(sending);
    co_return objectData(reply);
}

QCoro::Task<QVariantMap> FeedbackApi::setClosed(qint64 id, bool closed)
{
    const QString path = ticketPath(id) + (closed ? u"/close"_s : u"/reopen"_s);
    auto sending = send(QByteArrayLiteral("POST"), path, HttpBody());
    const HttpReply reply = co_await std::move(sending);
    co_return objectData(reply);
}

namespace feedback_api {
const Provider<FeedbackApi> feedbackApiProvider{
    "feedbackApiProvider",
    [](ProviderContainer& container) { return std::make_shared<FeedbackApi>(container); }};
} // namespace feedback_api
