/*
 * Turns server text into checked values and builds outgoing frames and the connection URL, keeping
 * no state between calls. parseFrame checks only the envelope of a message; the data it hands on
 * is checked by the function that reads it. Connection and error data go through dataObject, so an
 * object and a JSON text holding one are read alike. Malformed input gives none or a default, not
 * an exception.
 */
#include "pusher_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace pusher_protocol {
namespace {
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// QJsonObject sorts its keys, so a ping reads {"data":{},"event":"pusher:ping"}. The JSON writer
// escapes values, so a quote in a channel name can't break the frame.
QByteArray frame(const char* event, const QJsonObject& data)
{
    return compact(QJsonObject{{QStringLiteral("event"), QLatin1String(event)}, {QStringLiteral("data"), data}});
}
} // namespace

std::optional<Frame> parseFrame(const QByteArray& text)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue event = object.value(QStringLiteral("event"));
    if (!event.isString())
        return std::nullopt;
    Frame result;
    result.event = event.toString();
    // A channel of another type, such as a number, counts as absent and doesn't reject the frame.
    if (const QJsonValue channel = object.value(QStringLiteral("channel")); channel.isString())
        result.channel = channel.toString();
    // Undefined when the key is missing; dataObject then gives none and dataText an empty text.
    result.data = object.value(QStringLiteral("data"));
    return result;
}

std::optional<QJsonObject> dataObject(const QJsonValue& data)
{
    if (data.isObject())
        return data.toObject();
    if (data.isString()) {
        QJsonParseError error;
        const auto document = QJsonDocument::fromJson(data.toString().toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            return document.object();
    }
    return std::nullopt;
}

std::optional<ConnectionInfo> parseConnectionEstablished(const QJsonValue& data)
{
    const auto object = dataObject(data);
    if (!object)
        return std::nullopt;
    const QJsonValue socketId = object->value(QStringLiteral("socket_id"));
    if (!socketId.isString() || socketId.toString().isEmpty())
        return std::nullopt;
    ConnectionInfo info;
    info.socketId = socketId.toString();
    const QJsonValue timeout = object->value(QStringLiteral("activity_timeout"));
    if (timeout.isDouble()) {
        const double seconds = timeout.toDouble();
        // Bounded before the cast, because converting a double beyond the int range is undefined.
        // 30.9 becomes 30 and 500 becomes 120; 0.5 keeps the default.
        if (std::isfinite(seconds) && seconds >= 1)
            info.activityTimeoutSeconds = int(std::min<double>(seconds, defaultActivityTimeoutSeconds));
    }
    return info;
}

QString dataText(const QJsonValue& data)
{
    if (data.isString())
        return data.toString();
    if (data.isObject())
        return QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    if (data.isArray())
        return QString::fromUtf8(QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact));
    if (data.isUndefined())
        return {};
    // A bare value: written as JSON by wrapping it in an array.
    const QByteArray wrapped = QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact);
    // Dropping the brackets turns [true] into true; QJsonDocument takes only an object or array at
    // the top.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

ErrorInfo parseError(const QJsonValue& data)
{
    ErrorInfo info;
    const auto object = dataObject(data);
    if (!object) {
        info.message = dataText(data);
        return info;
    }
    info.message = object->value(QStringLiteral("message")).toString();
    const QJsonValue code = object->value(QStringLiteral("code"));
    if (code.isDouble()) {
        const double value = code.toDouble();
        // 4001.5 gives 4001; -1, 100000 or null leave the code empty but keep the message.
        if (std::isfinite(value) && value >= 0 && value <= 99999)
            info.code = int(value);
    }
    return info;
}

QByteArray subscribeFrame(const QString& channel, const QString& auth)
{
    return frame("pusher:subscribe", QJsonObject{{QStringLiteral("channel"), channel}, {QStringLiteral("auth"), auth}});
}

QByteArray unsubscribeFrame(const QString& channel)
{
    return frame("pusher:unsubscribe", QJsonObject{{QStringLiteral("channel"), channel}});
}

QByteArray pingFrame()
{
    return frame("pusher:ping", QJsonObject{});
}

QByteArray pongFrame()
{
    return frame("pusher:pong", QJsonObject{});
}

QUrl connectionUrl(bool secure, const QString& host, int port, const QString& appKey, const QString& clientName,
                   const QString& clientVersion)
{
    QUrl url;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(port);
    // TolerantMode keeps the escapes just made, where setPath's default mode would encode their
    // percent signs again. A key "a/b" stays one segment, a%2Fb.
    url.setPath(QStringLiteral("/app/") + QString::fromLatin1(QUrl::toPercentEncoding(appKey)), QUrl::TolerantMode);
    // One arg() call fills both names in a single pass. In separate calls, a client name encoded
    // as a%2Fb would offer its %2 as a marker for the version.
    url.setQuery(QStringLiteral("protocol=%1&client=%2&version=%3")
                     .arg(protocolVersion)
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(clientName)),
                          QString::fromLatin1(QUrl::toPercentEncoding(clientVersion))),
                 QUrl::TolerantMode);
    return url;
}

} // namespace pusher_protocol
