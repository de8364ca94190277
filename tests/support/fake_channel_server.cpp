/*
 * Plays the server side of the Pusher channel protocol over a local WebSocket, with switches for
 * refusing, ignoring or failing a subscription. Each client gets a Connection record with an
 * index, a socket id and its channels, and is greeted at once or later through establishAll(). The
 * client has its socket id and channel signed at the HTTP route set up by installAuthRoute();
 * onMessage() checks that signature with the same signature() and adds the channel, and push()
 * then reaches the connections holding it. Every frame from a known connection is also kept in a
 * log.
 */
#include "fake_channel_server.h"

#include "fake_api_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString jsonText(const QJsonObject& object)
{
    return QString::fromUtf8(compact(object));
}

// Clients may send data as an object or as JSON text inside a string; both end up as an object.
// Anything else gives an empty one, whose fields read as empty strings.
QJsonObject dataObject(const QJsonValue& data)
{
    if (data.isObject())
        return data.toObject();
    return QJsonDocument::fromJson(data.toString().toUtf8()).object();
}
} // namespace

FakeChannelServer::FakeChannelServer(QString appKey, QByteArray appSecret, QObject* parent)
    : QObject(parent), appKey_(std::move(appKey)), appSecret_(std::move(appSecret))
{
}

FakeChannelServer::~FakeChannelServer()
{
    stop();
}

quint16 FakeChannelServer::start(quint16 port)
{
    // The server object is made once and kept by stop(), so a later start() listens again without
    // connecting the signal twice.
    if (!server_) {
        server_ = new QWebSocketServer(QStringLiteral("fake-channel-server"), QWebSocketServer::NonSecureMode, this);
        connect(server_, &QWebSocketServer::newConnection, this, &FakeChannelServer::onNewConnection);
    }
    if (!server_->listen(QHostAddress::LocalHost, port))
        return 0;
    port_ = server_->serverPort();
    return port_;
}

void FakeChannelServer::stop()
{
    // Listening ends before the clients are dropped, so one that reconnects at once is not let in.
    if (server_)
        server_->close();
    dropAll();
}

QByteArray FakeChannelServer::signature(const QString& socketId, const QString& channelName) const
{
    // The signed text is "<socket id>:<channel>", and the result "<app key>:<hex HMAC-SHA256>". It
    // depends on the socket id, so a signature from an earlier connection fails after a reconnect.
    const QByteArray message = (socketId + QLatin1Char(':') + channelName).toUtf8();
    return appKey_.toUtf8() + ':'
           + QMessageAuthenticationCode::hash(message, appSecret_, QCryptographicHash::Sha256).toHex();
}

void FakeChannelServer::installAuthRoute(FakeApiServer& api, const QString& path, std::optional<QString> requiredToken)
{
    // The handler keeps a pointer to this object, which must therefore outlive the requests the
    // API server takes on this path. Without a required token the header is not checked.
    api.on("POST", path, [this, requiredToken](const RecordedRequest& request) {
        if (requiredToken && request.header("authorization") != "Bearer " + requiredToken->toUtf8())
            return FakeResponse::json(403, QJsonObject{{QStringLiteral("message"), QStringLiteral("Forbidden")}});
        QString body = QString::fromUtf8(request.body);
        // QUrlQuery leaves a plus sign as it is, while a form uses it for a space. This must come
        // before decoding, so that %2B still turns into a real plus.
        body.replace(QLatin1Char('+'), QLatin1Char(' '));
        const QUrlQuery form(body);
        const QString socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
        const QString channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
        if (socketId.isEmpty() || channel.isEmpty())
            return FakeResponse::json(422, QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid")}});
        return FakeResponse::json(
            200, QJsonObject{{QStringLiteral("auth"), QString::fromLatin1(signature(socketId, channel))}});
    });
}

void FakeChannelServer::onNewConnection()
{
    while (QWebSocket* socket = server_->nextPendingConnection()) {
        Connection connection;
        connection.index = nextIndex_++;
        // The id follows from the index alone: index 2 gives "100002.7000026". socketIdOf()
        // repeats the formula and has to change with it.
        connection.socketId = QStringLiteral("%1.%2").arg(100000 + connection.index).arg(7000000 + connection.index * 13);
        connections_.insert(socket, connection);
        connectionUrls << socket->requestUrl();
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { onMessage(socket, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
        // Emitted before the greeting, when the connection is already on record.
        emit clientConnected(connection.index);
        if (autoEstablish)
            establish(socket);
    }
}

void FakeChannelServer::establish(QWebSocket* socket)
{
    auto it = connections_.find(socket);
    // Greets a connection once only, so establishAll() can be called again and reaches just those
    // still waiting.
    if (it == connections_.end() || it->established)
        return;
    it->established = true;
    const QJsonObject data{{QStringLiteral("socket_id"), it->socketId},
                           {QStringLiteral("activity_timeout"), activityTimeout}};
    // The data field is itself JSON text inside the JSON frame, hence the double encoding.
    send(socket, compact({{QStringLiteral("event"), QStringLiteral("pusher:connection_established")},
                          {QStringLiteral("data"), jsonText(data)}}));
}

void FakeChannelServer::establishAll()
{
    for (auto* socket : connections_.keys())
        establish(socket);
}

void FakeChannelServer::send(QWebSocket* socket, const QByteArray& frame)
{
    socket->sendTextMessage(QString::fromUtf8(frame));
}

void FakeChannelServer::onMessage(QWebSocket* socket, const QString& text)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    Message message;
    message.connection = it->index;
    message.event = frame.value(QStringLiteral("event")).toString();
    message.data = frame.value(QStringLiteral("data"));
    message.raw = text.toUtf8();
    const QJsonObject data = dataObject(message.data);
    message.channel = data.value(QStringLiteral("channel")).toString();
    // Logged before any answer, so frames that get no reply, or that are not valid JSON, can be
    // checked too.
    received << message;
    emit messageReceived(message);

    if (message.event == QLatin1String("pusher:ping")) {
        if (answerPings)
            send(socket, R"({"event":"pusher:pong","data":{}})");
    } else if (message.event == QLatin1String("pusher:unsubscribe")) {
        it->channels.remove(message.channel);
    } else if (message.event == QLatin1String("pusher:subscribe")) {
        const QString channel = message.channel;
        // The signature is worked out for this connection's own id. A subscription without auth
        // never matches, whatever the channel's name.
        const bool signed_ = data.value(QStringLiteral("auth")).toString().toUtf8() == signature(it->socketId, channel);
        switch (subscribeAnswer) {
        case SubscribeAnswer::Ignore:
            return;
        case SubscribeAnswer::ServerError:
            send(socket, R"({"event":"pusher:error","data":{"code":4009,"message":"Connection is unauthorized"}})");
            return;
        // Refuse, and Succeed with a wrong signature, both leave the switch and reach the
        // subscription error below. The other cases return first.
        case SubscribeAnswer::Refuse:
            break;
        case SubscribeAnswer::Succeed:
            if (signed_) {
                it->channels.insert(channel);
                send(socket, compact({{QStringLiteral("event"), QStringLiteral("pusher_internal:subscription_succeeded")},
                                      {QStringLiteral("channel"), channel},
                                      {QStringLiteral("data"), QStringLiteral("{}")}}));
                emit channelSubscribed(channel);
                return;
            }
            break;
        }
        const QJsonObject error{{QStringLiteral("type"), QStringLiteral("AuthError")},
                                {QStringLiteral("error"), QStringLiteral("Invalid signature")},
                                {QStringLiteral("status"), 401}};
        send(socket, compact({{QStringLiteral("event"), QStringLiteral("pusher:subscription_error")},
                              {QStringLiteral("channel"), channel},
                              {QStringLiteral("data"), jsonText(error)}}));
    }
}

int FakeChannelServer::push(const QString& channel, const QString& event, const QJsonValue& data, bool raw)
{
    QJsonValue sent = data;
    // An object goes out as JSON text, so {"id":5} arrives as a string to be parsed again; raw
    // sends it as a plain object. Other values are sent unchanged either way.
    if (!raw && data.isObject())
        sent = jsonText(data.toObject());
    const QByteArray frame = compact({{QStringLiteral("event"), event},
                                      {QStringLiteral("channel"), channel},
                                      {QStringLiteral("data"), sent}});
    int count = 0;
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (it->channels.contains(channel)) {
            send(it.key(), frame);
            ++count;
        }
    }
    // 0 means that no connection held the channel and nothing was sent.
    return count;
}

void FakeChannelServer::sendToAll(const QByteArray& frame)
{
    for (auto* socket : connections_.keys())
        send(socket, frame);
}

void FakeChannelServer::pingAll()
{
    sendToAll(R"({"event":"pusher:ping","data":{}})");
}

void FakeChannelServer::closeAll(int code, const QString& reason)
{
    // Works on a copy of the keys, because the disconnected handler removes entries from the map.
    for (auto* socket : connections_.keys())
        socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void FakeChannelServer::dropAll()
{
    const auto sockets = connections_.keys();
    // Emptied first, and the signals are cut before the abort, so the disconnected handler does
    // not run as well. The deletion it would have done is therefore done here. Unlike closeAll(),
    // the client gets no close code.
    connections_.clear();
    for (auto* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

QString FakeChannelServer::socketIdOf(int connection) const
{
    for (const auto& c : connections_) {
        if (c.index == connection)
            return c.socketId;
    }
    // For a connection already gone the id is worked out again, so a test can still ask for it
    // after a drop.
    return QStringLiteral("%1.%2").arg(100000 + connection).arg(7000000 + connection * 13);
}

QList<FakeChannelServer::Message> FakeChannelServer::receivedEvents(const QString& event) const
{
    QList<Message> result;
    for (const auto& message : received) {
        if (message.event == event)
            result << message;
    }
    return result;
}

QStringList FakeChannelServer::subscribedChannels() const
{
    QStringList channels;
    // A channel held by two connections is listed twice; sorting makes the result independent of
    // the connection order.
    for (const auto& c : connections_)
        channels += QStringList(c.channels.begin(), c.channels.end());
    channels.sort();
    return channels;
}

int FakeChannelServer::subscriberCount(const QString& channel) const
{
    int count = 0;
    for (const auto& c : connections_)
        count += c.channels.contains(channel) ? 1 : 0;
    return count;
}
