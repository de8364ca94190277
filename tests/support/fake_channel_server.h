#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class FakeApiServer;
class QWebSocket;
class QWebSocketServer;

// A channel server on 127.0.0.1 speaking the server side of the Pusher
// Channels protocol (version 7): connection_established with a socket id,
// private-channel subscriptions checked against the HMAC-SHA256 signature of
// "socket_id:channel_name" with the app secret, events, pings and closes, all
// under the test's control, with a log of what clients sent.
class FakeChannelServer : public QObject
{
    Q_OBJECT
public:
    enum class SubscribeAnswer
    {
        Succeed,      // subscription_succeeded when the signature is right
        Refuse,       // pusher:subscription_error for the channel
        ServerError,  // pusher:error without a channel (code 4009)
        Ignore,       // no answer
    };

    struct Message
    {
        int connection = 0;  // index of the connection, in order of arrival
        QString event;
        QString channel;     // of the data's "channel" for (un)subscribe
        QJsonValue data;
        QByteArray raw;
    };

    explicit FakeChannelServer(QString appKey = QStringLiteral("testappkey0000000000"),
                               QByteArray appSecret = QByteArrayLiteral("test-app-secret"), QObject* parent = nullptr);
    ~FakeChannelServer() override;

    // Listens on 127.0.0.1 (port 0: any free port); returns the port or 0.
    quint16 start(quint16 port = 0);
    // Stops listening and drops every connection without a close frame.
    void stop();
    quint16 port() const { return port_; }
    const QString& appKey() const { return appKey_; }

    // "<app key>:<hex HMAC-SHA256 of socket_id:channel_name>", as a real server checks it.
    QByteArray signature(const QString& socketId, const QString& channelName) const;
    // Adds the channel authorisation route to a REST fake: a form-encoded
    // POST of socket_id and channel_name answered with {"auth": signature}.
    // With `requiredToken`, any other bearer token gets 403.
    void installAuthRoute(FakeApiServer& api, const QString& path = QStringLiteral("/broadcasting/auth"),
                          std::optional<QString> requiredToken = std::nullopt);

    // Behaviour.
    bool autoEstablish = true;  // send connection_established as soon as a client connects
    int activityTimeout = 120;
    bool answerPings = true;
    SubscribeAnswer subscribeAnswer = SubscribeAnswer::Succeed;

    // Control.
    int connectionCount() const { return int(connections_.size()); }
    int totalConnections() const { return nextIndex_; }
    QString socketIdOf(int connection) const;
    QList<QUrl> connectionUrls;  // the URL each connection asked for
    void establishAll();         // connection_established to open connections that have none yet
    // An event to every connection subscribed to the channel; the data is
    // sent JSON-encoded as a text (as real servers do) unless `raw`.
    int push(const QString& channel, const QString& event, const QJsonValue& data, bool raw = false);
    void sendToAll(const QByteArray& frame);
    void pingAll();
    void closeAll(int code, const QString& reason = {});
    void dropAll();

    // What clients sent, in order.
    QList<Message> received;
    QList<Message> receivedEvents(const QString& event) const;
    // Channels subscribed on open connections.
    QStringList subscribedChannels() const;
    int subscriberCount(const QString& channel) const;

signals:
    void clientConnected(int connection);
    void messageReceived(const FakeChannelServer::Message& message);
    void channelSubscribed(const QString& channel);

private:
    struct Connection
    {
        int index = 0;
        QString socketId;
        bool established = false;
        QSet<QString> channels;
    };

    void onNewConnection();
    void onMessage(QWebSocket* socket, const QString& text);
    void establish(QWebSocket* socket);
    void send(QWebSocket* socket, const QByteArray& frame);

    QString appKey_;
    QByteArray appSecret_;
    QWebSocketServer* server_ = nullptr;
    quint16 port_ = 0;
    int nextIndex_ = 0;
    QHash<QWebSocket*, Connection> connections_;
};
