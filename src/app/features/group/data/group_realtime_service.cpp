/*
 * Keeps one realtime connection and, on it, one private channel per group, whose events go to the
 * callbacks stored for that group. The first subscription creates the client, and subscriptions
 * arriving during that attempt share its outcome. A group's record is the shared state: the
 * subscribing coroutine, the channel listeners and the reconnect handler all look at it, and
 * removing it is what cancels a subscription still under way. After each wait the code therefore
 * checks again that the service, the client and the record are still there. The free functions at
 * the end manage subscriptions for sets of groups.
 */
#include "group_realtime_service.h"

#include "core/realtime/pusher_protocol.h"
#include "core/utils/async.h"
#include "core/utils/console.h"

#include <QScopeGuard>
#include <QUrl>

GroupRealtimeService::GroupRealtimeService(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      settings_(std::move(dependencies.settings)),
      token_(std::move(dependencies.token)),
      authorizer_(std::move(dependencies.authorizer)),
      timers_(dependencies.timers)
{
}

GroupRealtimeService::~GroupRealtimeService()
{
    disconnectNow();
}

QString GroupRealtimeService::channelName(const QString& groupId)
{
    return QStringLiteral("private-group.") + groupId;
}

// Data that does not read as an object gives none, and the listeners then drop the event without
// calling back.
std::optional<QVariantMap> GroupRealtimeService::readPayload(const PusherEvent& event)
{
    if (auto object = pusher_protocol::dataObject(event.data))
        return object->toVariantMap();
    return std::nullopt;
}

QStringList GroupRealtimeService::trackedGroups() const
{
    QStringList ids;
    for (const auto& [id, record] : groups_)
        ids << id;
    return ids;
}

// Hands out a shared pointer, so a record stays usable for its holder after it leaves the map.
// Comparing that pointer tells a group's present registration from an earlier one with the same
// id.
GroupRealtimeService::Record GroupRealtimeService::find(const QString& groupId) const
{
    for (const auto& [id, record] : groups_) {
        if (id == groupId)
            return record;
    }
    return nullptr;
}

void GroupRealtimeService::remove(const QString& groupId)
{
    std::erase_if(groups_, [&](const auto& entry) { return entry.first == groupId; });
}

QCoro::Task<QList<QPair<QByteArray, QByteArray>>> GroupRealtimeService::authHeaders()
{
    const std::optional<QString> token = co_await token_.read();
    co_return QList<QPair<QByteArray, QByteArray>>{
        {QByteArrayLiteral("Authorization"), "Bearer " + token.value_or(QString()).toUtf8()},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
    };
}

// There are three cases: a client exists and no attempt runs, so return at once; an attempt runs,
// so wait for it; otherwise start one. A failed connect leaves its client in place, so later calls
// take the first case and rely on the client's own reconnecting. A failure before the client was
// made leaves nothing behind, and the next call tries again.
QCoro::Task<> GroupRealtimeService::ensureConnected()
{
    if (client_ && !connecting_)
        co_return;
    // The copy keeps the completion alive for this waiter, since a failure or a disconnect resets
    // the member while it waits.
    if (initFuture_) {
        // Every caller that arrives while the attempt runs waits for it.
        SharedCompletion running = *initFuture_;
        co_await running;
        co_return;
    }
    SharedCompletion done;
    // Stored before the attempt starts, because the coroutine runs at once up to its first
    // suspension. A failure in that stretch, such as a missing timer scheduler, resets the member;
    // storing it afterwards would leave later callers waiting on a finished attempt.
    initFuture_ = done;
    initialize(done);
    co_await done;
}

QCoro::Task<> GroupRealtimeService::initialize(SharedCompletion done)
{
    QPointer<GroupRealtimeService> self(this);
    connecting_ = true;
    PusherClient* client = nullptr;
    try {
        const RealtimeSettings settings = settings_.read();
        PusherOptions options;
        options.host = settings.host;
        options.port = settings.port;
        options.encrypted = settings.scheme == QLatin1String("https");  // exactly; "HTTPS" stays plain
        options.appKey = settings.appKey;
        if (!timers_)
            throw AppException(QStringLiteral("no timer scheduler for the realtime client"));
        authEndpoint_ = settings.apiBaseUrl + QStringLiteral("/broadcasting/auth");
        // Kept at once, before connecting: a failure below leaves it in place.
        client_ = std::make_unique<PusherClient>(options, authorizer_, *timers_);
        client = client_.get();
        client->setLogEnabled(true);
        // Both handlers are connected before the connection is opened, so that its first success
        // or error is not missed.
        connect(client, &PusherClient::connectionError, this, &GroupRealtimeService::onConnectionError);
        connectionListener_ =
            connect(client, &PusherClient::connectionEstablished, this, &GroupRealtimeService::onConnectionEstablished);
        co_await client->connectToServer();
    } catch (...) {
        // The service may have been destroyed during the wait, so members are touched only behind
        // the guard. The completion lives in the coroutine's own frame and is failed either way,
        // which releases the waiters.
        const std::exception_ptr error = std::current_exception();
        if (self) {
            connecting_ = false;
            initFuture_.reset();
            console::line(QStringLiteral("[Realtime] init failed: ") + describeCurrentException());
        }
        done.fail(error);
        co_return;
    }
    // Disposed or disconnected meanwhile: a newer attempt owns the flags.
    if (self && client_.get() == client)
        connecting_ = false;
    done.complete();
}

void GroupRealtimeService::onConnectionError(const QString& error)
{
    console::line(QStringLiteral("[Realtime] connection error: ") + error);
    if (client_)
        client_->reconnect();
}

// Channels that subscribed while the connection was down, or lost it, are subscribed here. A
// record without a channel is still waiting for its token, and subscribeGroup will subscribe it
// itself.
void GroupRealtimeService::onConnectionEstablished()
{
    console::line(QStringLiteral("[Realtime] connection established"));
    const auto records = groups_;  // a subscribe below may not change the map, but stay safe
    for (const auto& [id, record] : records) {
        PusherChannel* channel = record->channel;
        if (!channel || channel->status() == PusherChannel::Status::Unsubscribed)
            continue;
        // Caught per channel, so that one failing subscription does not keep the remaining groups
        // from theirs.
        try {
            channel->subscribe();
        } catch (...) {
            console::line(QStringLiteral("[Realtime] subscription error on ") + channel->name() + QStringLiteral(": ")
                          + describeCurrentException());
        }
    }
}

// The arguments are taken by value because the coroutine suspends, and references to the caller's
// objects could dangle by the time it resumes.
QCoro::Task<> GroupRealtimeService::subscribeGroup(QString groupId, PayloadCallback onActivity,
                                                   PayloadCallback onReaction)
{
    QPointer<GroupRealtimeService> self(this);
    co_await ensureConnected();
    if (!self || !client_)
        co_return;
    // Looked up after the wait, not before: when two calls for one group wait on the same
    // connection, the first to resume registers it and the second must find that record.
    if (Record existing = find(groupId)) {
        // The last subscriber wins; no new channel, listener or request.
        existing->onActivity = std::move(onActivity);
        existing->onReaction = std::move(onReaction);
        co_return;
    }

    // Registered before the token is read, so that a second subscription of
    // the same group meanwhile only replaces the callbacks.
    auto record = std::make_shared<GroupSubscription>();
    record->onActivity = std::move(onActivity);
    record->onReaction = std::move(onReaction);
    groups_.emplace_back(groupId, record);

    // A token read that fails takes the registration back and reaches the
    // caller as it is.
    auto unregister = qScopeGuard([&] {
        // Compares the record and not just the id. If the group was unsubscribed and subscribed
        // anew during the token read, the newer registration must stay.
        if (self && find(groupId) == record)
            remove(groupId);
    });
    const QList<QPair<QByteArray, QByteArray>> headers = co_await authHeaders();
    unregister.dismiss();
    // Unsubscribed or disconnected while the token was read.
    if (!self || !client_ || find(groupId) != record)
        co_return;

    const QString name = channelName(groupId);
    record->channel = client_->privateChannel(name, ChannelAuthOptions{QUrl(authEndpoint_), headers});
    // Listeners are attached before subscribing, so the outcome and the first events have a
    // receiver.
    openListeners(record);
    // Authorised and subscribed now when the connection is up; otherwise it
    // waits, and the connection-established handler subscribes it.
    record->channel->subscribe();
}

// The lambdas hold the record weakly, so a listener never prolongs a registration that was
// dropped; an event arriving after that finds no record and is ignored.
void GroupRealtimeService::openListeners(const Record& record)
{
    PusherChannel* channel = record->channel;
    const QString name = channel->name();
    std::weak_ptr<GroupSubscription> weak = record;
    record->listeners.push_back(connect(channel, &PusherChannel::subscriptionSucceeded, this, [name] {
        console::line(QStringLiteral("[Realtime] subscription succeeded: ") + name);
    }));
    record->listeners.push_back(connect(channel, &PusherChannel::subscriptionError, this, [name](const QString& data) {
        console::line(QStringLiteral("[Realtime] subscription error on ") + name + QStringLiteral(": ") + data);
    }));
    record->listeners.push_back(
        channel->bind(QStringLiteral("GroupActivityCreated"), this, [weak](const PusherEvent& event) {
            const auto payload = readPayload(event);
            const Record current = weak.lock();
            if (!payload || !current || !current->onActivity)
                return;
            // Calling through a copy lets the callback itself subscribe the group again, which
            // replaces the stored function, without destroying the one being run.
            const PayloadCallback callback = current->onActivity;  // read at delivery time
            callback(*payload);
        }));
    record->listeners.push_back(
        channel->bind(QStringLiteral("GroupHistoryReactionUpdated"), this, [weak](const PusherEvent& event) {
            const auto payload = readPayload(event);
            const Record current = weak.lock();
            if (!payload || !current || !current->onReaction)
                return;
            const PayloadCallback callback = current->onReaction;
            callback(*payload);
        }));
}

// The record leaves the map first, so a subscribeGroup still reading its token sees the mismatch
// and stops before making a channel. An untracked group is a no-op. Listeners are cut before the
// channel is told, so nothing more reaches the callbacks.
QCoro::Task<> GroupRealtimeService::unsubscribeGroup(QString groupId)
{
    const Record record = find(groupId);
    if (!record)
        co_return;
    remove(groupId);
    for (const auto& listener : record->listeners)
        QObject::disconnect(listener);
    record->listeners.clear();
    if (!record->channel)
        co_return;  // its token was still being read: no channel was made
    try {
        record->channel->unsubscribe();
    } catch (...) {
        console::line(QStringLiteral("[Realtime] unsubscribe failed: ") + describeCurrentException());
    }
}

// This name hides QObject::disconnect within the class, so cutting a signal connection here needs
// the qualified form.
QCoro::Task<> GroupRealtimeService::disconnect()
{
    disconnectNow();
    co_return;
}

// Runs without suspending, which lets the destructor use it too. Handlers are cut before the
// client is disposed, so that closing it does not call back into a half-cleared service. Calling
// it twice is harmless, and a later subscription builds a new client.
void GroupRealtimeService::disconnectNow()
{
    for (const auto& [id, record] : groups_) {
        for (const auto& listener : record->listeners)
            QObject::disconnect(listener);
        record->listeners.clear();
    }
    groups_.clear();
    QObject::disconnect(connectionListener_);
    connectionListener_ = {};
    if (client_)
        client_->dispose();
    client_.reset();
    initFuture_.reset();
}

namespace group_realtime_service {

namespace {
QString textOf(const QVariant& value)
{
    return !value.isValid() || value.isNull() ? QString() : value.toString();
}
} // namespace

// With the user id "7", a chat whose "user_id" is 7 or "7" is the user's own and gives false,
// since both sides are compared as text. A chat with no "user_id" reads as an empty text and so
// counts as another member's, as does any chat when no user id is given.
bool isOtherMembersChat(const QVariantMap& payload, const std::optional<QString>& myUserId)
{
    const QVariant historyValue = payload.value(QStringLiteral("history"));
    if (historyValue.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap history = historyValue.toMap();
    if (textOf(history.value(QStringLiteral("type"))) != QLatin1String("chat"))
        return false;
    return !myUserId || textOf(history.value(QStringLiteral("user_id"))) != *myUserId;
}

// Ids are marked before the call starts, so one listed twice is subscribed once. A group the
// service already tracks for someone else has both its callbacks replaced, the reaction one by an
// empty function.
void subscribeEach(GroupRealtimeService& service, const QStringList& groupIds, QSet<QString>& subscribed,
                   QObject* owner, std::function<void(const QString& groupId, const QVariantMap& payload)> onActivity,
                   const QString& consolePrefix)
{
    for (const QString& id : groupIds) {
        if (id.isEmpty() || subscribed.contains(id))
            continue;
        subscribed.insert(id);
        QPointer<QObject> alive(owner);
        fireAndForget(service.subscribeGroup(
                          id,
                          [alive, id, onActivity](const QVariantMap& payload) {
                              if (alive)
                                  onActivity(id, payload);
                          },
                          [](const QVariantMap&) {}),
                      consolePrefix);
    }
}

// Taking the id out of the first set lets the next subscribeEach subscribe the group again with
// its own callback; the second set remembers it for unsubscribeAll in case that never happens.
void groupPageClosed(QSet<QString>& subscribed, QSet<QString>& handedOver, const QString& groupId)
{
    subscribed.remove(groupId);
    handedOver.insert(groupId);
}

void unsubscribeAll(GroupRealtimeService& service, const QSet<QString>& subscribed, const QSet<QString>& handedOver,
                    const QString& consolePrefix)
{
    // A group not tracked any more is passed over by the service.
    for (const QString& id : subscribed | handedOver)
        fireAndForget(service.unsubscribeGroup(id), consolePrefix);
}

} // namespace group_realtime_service
