#pragma once

// Live group events over the channel server: one connection per process,
// opened by the first subscription, and one private channel per group with
// one pair of callbacks (the latest subscriber's).

#include "core/di/provider_container.h"
#include "core/realtime/pusher_client.h"
#include "core/realtime/shared_completion.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

class TimerScheduler;

// What the realtime connection is set up from, read once at the first
// connection: REVERB_SCHEME, REVERB_HOST, REVERB_PORT, REVERB_APP_KEY and
// API_BASE_URL (each with its default already applied).
struct RealtimeSettings
{
    QString scheme;
    QString host;
    int port = 8080;
    QString appKey;
    QString apiBaseUrl;
};

// Reads the settings; throws when they cannot be read (the environment file
// was not loaded).
struct RealtimeSettingsSource
{
    std::function<RealtimeSettings()> read;
};

// Reads the stored bearer token; none when there is none. Never fails.
struct RealtimeTokenSource
{
    std::function<QCoro::Task<std::optional<QString>>()> read;
};

class GroupRealtimeService final : public QObject
{
    Q_OBJECT
public:
    using PayloadCallback = std::function<void(const QVariantMap& payload)>;

    struct Dependencies
    {
        RealtimeSettingsSource settings;
        RealtimeTokenSource token;
        std::shared_ptr<ChannelAuthorizer> authorizer;
        TimerScheduler* timers = nullptr;
    };

    explicit GroupRealtimeService(Dependencies dependencies, QObject* parent = nullptr);
    ~GroupRealtimeService() override;

    // Registers the group's callbacks, connecting first when needed. Fails
    // when the connection cannot be set up. A group already tracked only gets
    // the new callbacks (the earlier subscriber stops receiving its events).
    QCoro::Task<> subscribeGroup(QString groupId, PayloadCallback onActivity, PayloadCallback onReaction);
    // Ends the group's events for every subscriber. An unsubscribe failure is
    // only written to the console.
    QCoro::Task<> unsubscribeGroup(QString groupId);
    // Cancels everything and drops the client.
    QCoro::Task<> disconnect();

    // "private-group." followed by the group id.
    static QString channelName(const QString& groupId);
    // The event's data as a string-keyed map: a map copied, a JSON text of an
    // object decoded; none otherwise.
    static std::optional<QVariantMap> readPayload(const PusherEvent& event);

    PusherClient* client() const { return client_.get(); }
    QStringList trackedGroups() const;

private:
    struct GroupSubscription
    {
        QPointer<PusherChannel> channel;
        std::vector<QMetaObject::Connection> listeners;
        PayloadCallback onActivity;
        PayloadCallback onReaction;
    };
    using Record = std::shared_ptr<GroupSubscription>;

    QCoro::Task<> ensureConnected();
    QCoro::Task<> initialize(SharedCompletion done);
    QCoro::Task<QList<QPair<QByteArray, QByteArray>>> authHeaders();
    void onConnectionEstablished();
    void onConnectionError(const QString& error);
    void openListeners(const Record& record);
    Record find(const QString& groupId) const;
    void remove(const QString& groupId);
    void disconnectNow();

    RealtimeSettingsSource settings_;
    RealtimeTokenSource token_;
    std::shared_ptr<ChannelAuthorizer> authorizer_;
    TimerScheduler* timers_;

    std::unique_ptr<PusherClient> client_;
    QMetaObject::Connection connectionListener_;
    bool connecting_ = false;
    std::optional<SharedCompletion> initFuture_;
    std::vector<std::pair<QString, Record>> groups_;  // in insertion order
    QString authEndpoint_;
};

namespace group_realtime_service {

// The process-wide service. It is created from the three providers below and
// the platform's TimerScheduler; disposing the container disconnects it.
extern const Provider<GroupRealtimeService> groupRealtimeServiceProvider;

// Seams for the service's surroundings; override them to change where the
// settings, the token and the channel authorisation come from.
extern const Provider<RealtimeSettingsSource> realtimeSettingsProvider;
extern const Provider<RealtimeTokenSource> realtimeTokenProvider;
extern const Provider<ChannelAuthorizer> channelAuthorizerProvider;

// The settings as the environment file gives them (REVERB_SCHEME, _HOST,
// _PORT, _APP_KEY and API_BASE_URL, each with its default); throws while the
// environment file is not loaded.
RealtimeSettings environmentRealtimeSettings();

// Whether a group's activity payload is a chat message written by somebody
// else: its "history" is an object of type "chat" whose "user_id" is not
// `myUserId` (anybody's counts while the own id is unknown).
bool isOtherMembersChat(const QVariantMap& payload, const std::optional<QString>& myUserId);

// Subscribes every group of `groupIds` not yet in `subscribed`, adding it
// there. A group's activity goes to `onActivity` while `owner` lives; a
// failed subscription goes to the console after `consolePrefix`.
void subscribeEach(GroupRealtimeService& service, const QStringList& groupIds, QSet<QString>& subscribed,
                   QObject* owner, std::function<void(const QString& groupId, const QVariantMap& payload)> onActivity,
                   const QString& consolePrefix);

// A group's page has closed. It ended the group's live events for every
// screen, unless its own subscription had failed and left the group
// subscribed. The group leaves `subscribed`, so that the screen's next load
// subscribes it again, and joins `handedOver`, so that the screen's close
// still ends whatever the page left behind.
void groupPageClosed(QSet<QString>& subscribed, QSet<QString>& handedOver, const QString& groupId);
// A screen closes: ends the live events of every group in either set.
void unsubscribeAll(GroupRealtimeService& service, const QSet<QString>& subscribed, const QSet<QString>& handedOver,
                    const QString& consolePrefix);

} // namespace group_realtime_service
