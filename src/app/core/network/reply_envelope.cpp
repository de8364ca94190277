#include "reply_envelope.h"

#include "http_client.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace reply_envelope {

QJsonObject object(const QJsonValue& body)
{
    return body.isObject() ? body.toObject() : QJsonObject();
}

QJsonValue data(const QJsonValue& body)
{
    const auto root = object(body);
    return root.contains(QLatin1String("data")) ? root.value(QLatin1String("data")) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue data(const HttpReply& reply)
{
    return data(reply.json);
}

std::optional<QJsonObject> meta(const QJsonValue& body)
{
    const auto value = object(body).value(QLatin1String("meta"));
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<int> metaStatus(const QJsonValue& body)
{
    const auto m = meta(body);
    if (!m)
        return std::nullopt;
    const auto value = m->value(QLatin1String("status"));
    if (value.isDouble())
        return value.toInt();
    if (value.isString()) {
        bool ok = false;
        const int status = value.toString().trimmed().toInt(&ok);
        if (ok)
            return status;
    }
    return std::nullopt;
}

std::optional<QString> asText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return std::nullopt;
}

std::optional<QString> metaMessage(const QJsonValue& body)
{
    const auto m = meta(body);
    if (!m)
        return std::nullopt;
    return asText(m->value(QLatin1String("message")));
}

std::optional<QString> errorCode(const QJsonValue& body)
{
    const auto m = meta(body);
    if (!m)
        return std::nullopt;
    return asText(m->value(QLatin1String("error_code")));
}

std::optional<QString> topLevelMessage(const QJsonValue& body)
{
    return asText(object(body).value(QLatin1String("message")));
}

QJsonObject errors(const QJsonValue& body)
{
    const auto value = object(body).value(QLatin1String("errors"));
    return value.isObject() ? value.toObject() : QJsonObject();
}

QString messageOr(const QJsonValue& body, const QString& fallback)
{
    if (auto message = metaMessage(body))
        return *message;
    if (auto message = topLevelMessage(body))
        return *message;
    return fallback;
}

QString messageOr(const HttpReply& reply, const QString& fallback)
{
    return messageOr(reply.json, fallback);
}

} // namespace reply_envelope
