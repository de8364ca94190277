#pragma once

// The frames of the Pusher Channels WebSocket protocol (version 7), read and
// written without any socket: the parsing of what the channel server sends is
// outside input and is kept here, on its own, so that it can be fuzzed.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

namespace pusher_protocol {

inline constexpr int protocolVersion = 7;
// Used when the server names no activity time-out, and as its upper bound.
inline constexpr int defaultActivityTimeoutSeconds = 120;

// One message from the server: {"event": text, "channel"?: text, "data"?: any}.
struct Frame
{
    QString event;
    QString channel;  // empty when the frame names none
    QJsonValue data;  // usually a JSON text; sometimes an object
};

// The frame in `text`, or none when it is not a JSON object with a text "event".
std::optional<Frame> parseFrame(const QByteArray& text);

// What "pusher:connection_established" carries.
struct ConnectionInfo
{
    QString socketId;
    int activityTimeoutSeconds = defaultActivityTimeoutSeconds;
};

// The socket id and activity time-out (bounded to 1..120 s) of a
// connection_established frame's data (a JSON text or an object); none when
// there is no non-empty text "socket_id".
std::optional<ConnectionInfo> parseConnectionEstablished(const QJsonValue& data);

// An event's data as an object: an object as it is, a text holding a JSON
// object decoded; none for anything else.
std::optional<QJsonObject> dataObject(const QJsonValue& data);

// An event's data as text for diagnostics: a text as it is, anything else as
// compact JSON.
QString dataText(const QJsonValue& data);

// "pusher:error" data: {"message": text, "code": integer or null}.
struct ErrorInfo
{
    std::optional<int> code;
    QString message;
};
ErrorInfo parseError(const QJsonValue& data);

// Frames the client sends.
QByteArray subscribeFrame(const QString& channel, const QString& auth);
QByteArray unsubscribeFrame(const QString& channel);
QByteArray pingFrame();
QByteArray pongFrame();

// ws(s)://host:port/app/<key>?protocol=7&client=<name>&version=<version>;
// the key goes into the path as one percent-encoded segment.
QUrl connectionUrl(bool secure, const QString& host, int port, const QString& appKey, const QString& clientName,
                   const QString& clientVersion);

} // namespace pusher_protocol
