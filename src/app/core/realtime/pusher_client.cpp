/*
 * Keeps one WebSocket to a Pusher-protocol server and runs private channels over it.
 * connectToServer() opens the socket, handleMessage() dispatches what arrives, and the
 * connection_established frame supplies the socket id that authorisation needs.
 * PusherChannel::subscribe() first obtains the auth text, then sends a subscribe frame whose
 * answer makes the channel Subscribed or Failed. A lost connection returns the channels in use to
 * Pending and emits connectionError. Reopening takes a reconnect() call, and Pending channels need
 * subscribe() again once connected.
 */
#include "pusher_client.h"

#include "pusher_protocol.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/console.h"

#include <QJsonObject>
#include <QNetworkRequest>
#include <QWebSocket>

namespace {
// Builds the error payload for an authorisation that failed before the server saw a subscribe
// frame. Status 0 means there was no HTTP reply, so the field is left out.
QString authErrorData(int status, const QString& error)
{
    QJsonObject data{{QStringLiteral("type"), QStringLiteral("AuthError")}, {QStringLiteral("error"), error}};
    if (status != 0)
        data.insert(QStringLiteral("status"), status);
    return pusher_protocol::dataText(data);
}

// Code 4001 with reason "gone" gives "connection closed with code 4001 (gone)"; without a reason
// the brackets are dropped.
QString describeClose(QWebSocket& socket)
{
    const int code = int(socket.closeCode());
    const QString reason = socket.closeReason();
    QString text = QStringLiteral("connection closed with code %1").arg(code);
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}
} // namespace

// ---------------------------------------------------------------- channel

PusherChannel::PusherChannel(PusherClient* client, QString name, ChannelAuthOptions auth)
    : QObject(client), client_(client), name_(std::move(name)), auth_(std::move(auth))
{
}

// Starts over at each call, whatever the channel's status. While the client is not connected the
// channel is only marked Pending, and nothing is sent until subscribe() is called again.
void PusherChannel::subscribe()
{
    if (!client_ || client_->state_ == PusherClient::State::Disposed)
        throw AppException(QStringLiteral("realtime client was disposed"));
    // The new number makes an authorisation still in flight stale; authorizeAndSubscribe()
    // compares it after its await.
    ++attempt_;
    client_->awaitingAnswer_.removeAll(this);
    if (client_->state_ != PusherClient::State::Connected) {
        status_ = Status::Pending;
        return;
    }
    status_ = Status::Subscribing;
    client_->log(QStringLiteral("authorising ") + name_);
    authorizeAndSubscribe(attempt_, client_->socketId_);
}

void PusherChannel::unsubscribe()
{
    if (!client_ || client_->state_ == PusherClient::State::Disposed)
        throw AppException(QStringLiteral("realtime client was disposed"));
    // Also voids an authorisation in flight, which would otherwise subscribe the channel again
    // when it finishes.
    ++attempt_;
    status_ = Status::Unsubscribed;
    client_->sendUnsubscribe(this);
}

// Each call adds a connection, so binding the same handler twice runs it twice. The connection
// ends with `context` or by disconnecting the returned handle. Only events that arrive while the
// channel is Subscribed get here.
QMetaObject::Connection PusherChannel::bind(const QString& eventName, QObject* context,
                                            std::function<void(const PusherEvent&)> handler)
{
    return connect(this, &PusherChannel::eventReceived, context,
                   [eventName, handler = std::move(handler)](const PusherEvent& event) {
                       if (event.eventName == eventName)
                           handler(event);
                   });
}

// The socket id is taken by value, because the client's own may be cleared or replaced while the
// request runs. The auth text is requested for this id and is therefore useless on a later
// connection.
QCoro::Task<> PusherChannel::authorizeAndSubscribe(quint64 attempt, QString socketId)
{
    // The channel may be destroyed during the await. After it, this pointer is tested before any
    // member is read.
    QPointer<PusherChannel> self(this);
    // Kept by the frame: the request may outlive the client.
    std::shared_ptr<ChannelAuthorizer> authorizer = client_->authorizer_;
    QString auth;
    std::optional<QString> failure;
    int status = 0;
    try {
        // The request is built outside the co_await statement: g++ 12 destroys a
        // braced temporary there twice (docs/coroutines.md).
        ChannelAuthRequest request{auth_, socketId, name_};
        QCoro::Task<QString> task = authorizer->authorize(std::move(request));
        auth = co_await std::move(task);
    } catch (const ChannelAuthorizationError& error) {
        status = error.status();
        failure = error.message();
    } catch (const std::exception&) {
        // Any other failure of the authoriser fails the channel with its text.
        failure = describeCurrentException();
    }
    // A newer subscribe, an unsubscribe or a new connection since the request
    // left makes this answer stale.
    if (!self || attempt != attempt_ || !client_ || client_->state_ != PusherClient::State::Connected
        || client_->socketId_ != socketId)
        co_return;
    // Reported only after the stale check, so an outdated failure cannot mark a newer attempt as
    // Failed.
    if (failure) {
        client_->log(QStringLiteral("authorisation of %1 failed: %2").arg(name_, *failure));
        fail(authErrorData(status, *failure));
        co_return;
    }
    client_->sendSubscribe(this, auth);
}

// The status changes before the signal, so a handler may call subscribe() again without having its
// new status overwritten.
void PusherChannel::fail(const QString& data)
{
    status_ = Status::Failed;
    emit subscriptionError(data);
}

// ---------------------------------------------------------------- client

PusherClient::PusherClient(PusherOptions options, std::shared_ptr<ChannelAuthorizer> authorizer,
                           TimerScheduler& timers, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      authorizer_(std::move(authorizer)),
      timers_(timers),
      activityTimeoutSeconds_(pusher_protocol::defaultActivityTimeoutSeconds)
{
    // The options are checked before any timer exists, so a bad configuration throws at
    // construction rather than at connecting. Ports 1 and 65535 pass; 0 and 65536 do not.
    if (options_.host.isEmpty())
        throw AppException(QStringLiteral("realtime host is empty"));
    if (options_.port < 1 || options_.port > 65535)
        throw AppException(QStringLiteral("realtime port %1 is out of range").arg(options_.port));
    if (!authorizer_)
        throw AppException(QStringLiteral("realtime client has no channel authorizer"));
    url_ = pusher_protocol::connectionUrl(options_.encrypted, options_.host, options_.port, options_.appKey,
                                          clientName, clientVersion);
    if (!url_.isValid() || url_.host().isEmpty())
        throw AppException(QStringLiteral("realtime host \"%1\" is not valid").arg(options_.host));

    reconnectTimer_ = timers_.createTimer();
    reconnectTimer_->setSingleShot(true);
    connect(reconnectTimer_.get(), &AppTimer::timeout, this, [this] {
        if (state_ != State::Disposed)
            openSocket();
    });
    activityTimer_ = timers_.createTimer();
    activityTimer_->setSingleShot(true);
    connect(activityTimer_.get(), &AppTimer::timeout, this, &PusherClient::onActivityTimeout);
    pongTimer_ = timers_.createTimer();
    pongTimer_->setSingleShot(true);
    // Reached only when nothing at all arrived after the ping, since any message stops this timer.
    connect(pongTimer_.get(), &AppTimer::timeout, this, [this] {
        log(QStringLiteral("no pong within %1 s").arg(pongTimeout.count()));
        handleLost(QStringLiteral("no pong received within %1 s").arg(pongTimeout.count()));
    });
}

PusherClient::~PusherClient()
{
    dispose();
}

// Opens a socket only from the Initial state; later callers just wait for the same first attempt.
// Completion does not mean success: a first message, a lost connection and dispose() all complete
// it.
QCoro::Task<> PusherClient::connectToServer()
{
    if (state_ == State::Initial)
        openSocket();
    // A copy in the coroutine's frame, so the wait does not depend on the member of a client that
    // may be destroyed.
    SharedCompletion first = firstAttempt_;
    co_await first;  // `this` is not touched afterwards: it may be gone
}

// Drops the current connection at once and opens the next one after reconnectDelay. No
// connectionError is emitted for a connection dropped this way.
void PusherClient::reconnect()
{
    if (state_ == State::Disposed)
        return;
    if (socket_) {
        log(QStringLiteral("dropping the connection to reconnect"));
        closeSocket();
    }
    state_ = State::Disconnected;
    // A timer already running keeps its deadline, so repeated calls do not push the reconnection
    // back.
    if (!reconnectTimer_->isActive()) {
        log(QStringLiteral("reconnecting in %1 s").arg(reconnectDelay.count()));
        reconnectTimer_->start(reconnectDelay);
    }
}

void PusherClient::dispose()
{
    if (state_ == State::Disposed)
        return;
    // Set first, so that a nested call returns at once. The state is final: subscribe() and
    // unsubscribe() throw from here on, and reconnect() does nothing.
    state_ = State::Disposed;
    reconnectTimer_->stop();
    closeSocket();
    awaitingAnswer_.clear();
    log(QStringLiteral("disposed"));
    // Releases callers still waiting in connectToServer(), which would otherwise never resume.
    settleFirstAttempt();
}

// There is one channel object per name, owned by the client as its QObject parent. A repeated call
// returns the same object with the new options, which apply from the next authorisation; one in
// flight keeps its copy.
PusherChannel* PusherClient::privateChannel(const QString& name, ChannelAuthOptions auth)
{
    if (auto it = channels_.find(name); it != channels_.end()) {
        it->second->auth_ = std::move(auth);
        return it->second;
    }
    auto* channel = new PusherChannel(this, name, std::move(auth));
    channels_.emplace(name, channel);
    return channel;
}

PusherChannel* PusherClient::channel(const QString& name) const
{
    auto it = channels_.find(name);
    return it == channels_.end() ? nullptr : it->second;
}

void PusherClient::openSocket()
{
    closeSocket();
    state_ = State::Connecting;
    socketId_.clear();
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = socket;
    // The handlers compare their socket with the current one, so a replaced socket cannot affect
    // its successor.
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        if (socket == socket_)
            handleMessage(text);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket == socket_)
            handleLost(describeClose(*socket));
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        if (socket == socket_)
            handleLost(socket->errorString());
    });
    log(QStringLiteral("connecting to ") + url_.toString());
    // The previous connection's server-given limit must not carry over to this one.
    activityTimeoutSeconds_ = pusher_protocol::defaultActivityTimeoutSeconds;
    // Started before open(), so the timer also limits the connecting phase; onActivityTimeout()
    // tells the two cases apart.
    restartActivityTimer();
    socket->open(QNetworkRequest(url_));
}

void PusherClient::closeSocket()
{
    activityTimer_->stop();
    pongTimer_->stop();
    socketId_.clear();
    if (!socket_)
        return;
    // The order matters: the member is cleared and the signals are cut before abort(), so that
    // closing on purpose is not reported as a loss. Deletion is deferred because this may run
    // inside one of the socket's own signals.
    QWebSocket* socket = socket_;
    socket_ = nullptr;  // its signals are ignored from here on
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void PusherClient::handleLost(const QString& reason)
{
    // One failure can raise both the error and the disconnected signal; the first clears the
    // socket and the second stops here.
    if (!socket_)
        return;
    closeSocket();
    state_ = State::Disconnected;
    awaitingAnswer_.clear();
    for (auto& [name, channel] : channels_) {
        // Failed channels return to Pending as well. Channels never subscribed or deliberately
        // unsubscribed stay as they are.
        if (channel->status_ != PusherChannel::Status::None && channel->status_ != PusherChannel::Status::Unsubscribed) {
            // Voids authorisations requested for the lost connection.
            ++channel->attempt_;
            channel->status_ = PusherChannel::Status::Pending;
        }
    }
    log(QStringLiteral("connection lost: ") + reason);
    settleFirstAttempt();
    // Emitted last, when the state is settled, so a handler can call reconnect() directly.
    emit connectionError(reason);
}

void PusherClient::settleFirstAttempt()
{
    firstAttempt_.complete();
}

// Called for every incoming message: it cancels a pending pong deadline and begins a new quiet
// period.
void PusherClient::restartActivityTimer()
{
    pongTimer_->stop();
    activityTimer_->start(std::chrono::seconds(activityTimeoutSeconds_));
}

void PusherClient::onActivityTimeout()
{
    if (!socket_)
        return;
    // The timer ran out while the socket was still opening, so a ping could not be sent.
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        handleLost(QStringLiteral("connection timed out"));
        return;
    }
    log(QStringLiteral("sending ping"));
    send(pusher_protocol::pingFrame());
    pongTimer_->start(pongTimeout);
}

void PusherClient::handleMessage(const QString& text)
{
    // Any message, even an unreadable one, ends the wait for the first attempt and counts as a
    // sign of life.
    settleFirstAttempt();
    restartActivityTimer();
    const auto frame = pusher_protocol::parseFrame(text.toUtf8());
    if (!frame) {
        log(QStringLiteral("ignored a message that is not a protocol frame"));
        return;
    }
    const QString& event = frame->event;
    if (event == QLatin1String("pusher:connection_established")) {
        const auto info = pusher_protocol::parseConnectionEstablished(frame->data);
        // Without a socket id no channel could be authorised, so the connection is given up.
        if (!info) {
            handleLost(QStringLiteral("connection_established without a socket id"));
            return;
        }
        socketId_ = info->socketId;
        activityTimeoutSeconds_ = info->activityTimeoutSeconds;
        // The timer was started above with the old limit; this applies the one the server just
        // gave.
        restartActivityTimer();
        // The state and the socket id must be set before the signal, because subscribe() called
        // from a handler reads both.
        state_ = State::Connected;
        log(QStringLiteral("connection established, socket id %1, activity timeout %2 s")
                .arg(socketId_)
                .arg(activityTimeoutSeconds_));
        emit connectionEstablished(socketId_);
        return;
    }
    if (event == QLatin1String("pusher:ping")) {
        send(pusher_protocol::pongFrame());
        return;
    }
    // Nothing is left to do: restarting the activity timer above already stopped the pong
    // deadline.
    if (event == QLatin1String("pusher:pong"))
        return;
    if (event == QLatin1String("pusher:error")) {
        const auto error = pusher_protocol::parseError(frame->data);
        log(QStringLiteral("server error %1: %2")
                .arg(error.code ? QString::number(*error.code) : QStringLiteral("-"), error.message));
        // The error is charged to the channel whose subscribe frame has waited longest. Entries no
        // longer Subscribing are discarded on the way, and at most one channel fails per error.
        // With nobody waiting, the error is only logged.
        while (!awaitingAnswer_.isEmpty()) {
            QPointer<PusherChannel> channel = awaitingAnswer_.takeFirst();
            if (channel && channel->status_ == PusherChannel::Status::Subscribing) {
                channel->fail(pusher_protocol::dataText(frame->data));
                break;
            }
        }
        return;
    }

    PusherChannel* target = frame->channel.isEmpty() ? nullptr : channel(frame->channel);
    if (!target) {
        log(QStringLiteral("ignored %1 for an unknown channel").arg(event));
        return;
    }
    if (event == QLatin1String("pusher_internal:subscription_succeeded")) {
        awaitingAnswer_.removeAll(target);
        // A late answer, for example after unsubscribe(), must not revive the channel.
        if (target->status_ != PusherChannel::Status::Subscribing)
            return;
        target->status_ = PusherChannel::Status::Subscribed;
        log(QStringLiteral("subscribed to ") + target->name_);
        emit target->subscriptionSucceeded(frame->data);
        return;
    }
    if (event == QLatin1String("pusher:subscription_error")) {
        awaitingAnswer_.removeAll(target);
        if (target->status_ != PusherChannel::Status::Subscribing)
            return;
        log(QStringLiteral("subscription to %1 refused").arg(target->name_));
        target->fail(pusher_protocol::dataText(frame->data));
        return;
    }
    // Other protocol events are kept from the handlers, which see application events only.
    if (event.startsWith(QLatin1String("pusher_internal:")) || event.startsWith(QLatin1String("pusher:")))
        return;
    if (target->status_ != PusherChannel::Status::Subscribed)
        return;
    emit target->eventReceived(PusherEvent{event, target->name_, frame->data});
}

void PusherClient::send(const QByteArray& frame)
{
    // A frame is silently dropped while the socket is not open; nothing is queued for later.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->sendTextMessage(QString::fromUtf8(frame));
}

void PusherClient::sendSubscribe(PusherChannel* channel, const QString& auth)
{
    log(QStringLiteral("subscribing ") + channel->name_);  // never the auth text
    // Removing before appending keeps each channel in the list once, at the place of its latest
    // request. That order decides who receives a server error.
    awaitingAnswer_.removeAll(channel);
    awaitingAnswer_.append(channel);
    send(pusher_protocol::subscribeFrame(channel->name_, auth));
}

void PusherClient::sendUnsubscribe(PusherChannel* channel)
{
    // Done even without a connection, so that a later server error is not charged to this channel.
    awaitingAnswer_.removeAll(channel);
    if (state_ != State::Connected)
        return;
    log(QStringLiteral("unsubscribing ") + channel->name_);
    send(pusher_protocol::unsubscribeFrame(channel->name_));
}

void PusherClient::log(const QString& text) const
{
    if (logEnabled_)
        console::line(QStringLiteral("[Pusher] ") + text);
}
