#pragma once

// A small client of the Pusher Channels protocol (version 7) over one
// QWebSocket: the connection with its keep-alive, private channels authorised
// through a ChannelAuthorizer, and the events of those channels.
//
// Reconnection is asked for, not automatic: every lost or failed connection is
// reported once through connectionError(), and the owner calls reconnect(),
// after which the client waits one second and tries again, as often as it is
// asked. Channels are subscribed (again) by their owner after each
// connectionEstablished(); until then a subscribe leaves them pending.

#include "channel_authorizer.h"
#include "shared_completion.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include <QCoro/QCoroTask>

class AppTimer;
class PusherClient;
class QWebSocket;
class TimerScheduler;

struct PusherOptions
{
    QString host;
    int port = 8080;
    bool encrypted = false;
    QString appKey;
};

// One event of a channel as the server sent it.
struct PusherEvent
{
    QString eventName;
    QString channelName;
    QJsonValue data;  // a JSON text in the normal case, sometimes an object
};

class PusherChannel final : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        None,          // never subscribed
        Pending,       // waits for the connection
        Subscribing,   // being authorised, or waiting for the server's answer
        Subscribed,
        Unsubscribed,
        Failed,        // authorisation or subscription refused
    };

    const QString& name() const { return name_; }
    Status status() const { return status_; }

    // Authorises with the current socket id and subscribes; without an
    // established connection the channel only becomes pending. Throws
    // AppException when the client was disposed.
    void subscribe();
    // Sends the unsubscribe when connected; no events are delivered afterwards.
    // Throws AppException when the client was disposed.
    void unsubscribe();

    // Calls `handler` for every event named `eventName` while the channel is
    // subscribed. The connection is the listener: disconnect it to cancel.
    QMetaObject::Connection bind(const QString& eventName, QObject* context,
                                 std::function<void(const PusherEvent&)> handler);

signals:
    void subscriptionSucceeded(const QJsonValue& data);
    void subscriptionError(const QString& data);
    void eventReceived(const PusherEvent& event);

private:
    friend class PusherClient;
    PusherChannel(PusherClient* client, QString name, ChannelAuthOptions auth);

    QCoro::Task<> authorizeAndSubscribe(quint64 attempt, QString socketId);
    void fail(const QString& data);

    QPointer<PusherClient> client_;
    QString name_;
    ChannelAuthOptions auth_;
    Status status_ = Status::None;
    quint64 attempt_ = 0;  // a newer subscribe or unsubscribe makes older authorisations stale
};

class PusherClient final : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Initial,
        Connecting,
        Connected,       // connection_established received
        Disconnected,    // lost; waiting for reconnect()
        Disposed,
    };

    static constexpr std::chrono::seconds reconnectDelay{1};
    static constexpr std::chrono::seconds pongTimeout{30};
    static inline const QString clientName = QStringLiteral("tavelin-qt");
    static inline const QString clientVersion = QStringLiteral("1.0");

    // Throws AppException when the options give no usable URL.
    PusherClient(PusherOptions options, std::shared_ptr<ChannelAuthorizer> authorizer, TimerScheduler& timers,
                 QObject* parent = nullptr);
    ~PusherClient() override;

    const QUrl& url() const { return url_; }
    State state() const { return state_; }
    const QString& socketId() const { return socketId_; }

    // The client's own diagnostic log, written to the console ("[Pusher] ...").
    // It never holds a header, a token or an auth signature.
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }

    // Opens the connection. Completes on the server's first message, or when
    // the first attempt fails (reported through connectionError, not thrown),
    // or when the client is disposed.
    QCoro::Task<> connectToServer();
    // Drops the current connection, if any, without reporting it, and opens a
    // new one after reconnectDelay. Several requests while waiting make one attempt.
    void reconnect();
    // Closes the connection and stops for good; channels can no longer subscribe.
    void dispose();

    // The private channel of this name (one object per name), authorised with
    // `auth`; asking again for a known name replaces its auth options.
    PusherChannel* privateChannel(const QString& name, ChannelAuthOptions auth);
    PusherChannel* channel(const QString& name) const;

signals:
    void connectionEstablished(const QString& socketId);
    void connectionError(const QString& error);

private:
    friend class PusherChannel;

    void openSocket();
    void closeSocket();
    void handleMessage(const QString& text);
    void handleLost(const QString& reason);
    void settleFirstAttempt();
    void restartActivityTimer();
    void onActivityTimeout();
    void send(const QByteArray& frame);
    void sendSubscribe(PusherChannel* channel, const QString& auth);
    void sendUnsubscribe(PusherChannel* channel);
    void log(const QString& text) const;

    PusherOptions options_;
    QUrl url_;
    std::shared_ptr<ChannelAuthorizer> authorizer_;
    TimerScheduler& timers_;
    State state_ = State::Initial;
    bool logEnabled_ = false;

    QWebSocket* socket_ = nullptr;
    QString socketId_;
    int activityTimeoutSeconds_;
    std::unique_ptr<AppTimer> reconnectTimer_;
    std::unique_ptr<AppTimer> activityTimer_;
    std::unique_ptr<AppTimer> pongTimer_;
    SharedCompletion firstAttempt_;

    std::map<QString, PusherChannel*> channels_;
    // Channels whose subscribe was sent and not yet answered, oldest first:
    // a "pusher:error" without a channel answers the oldest.
    QList<QPointer<PusherChannel>> awaitingAnswer_;
};
