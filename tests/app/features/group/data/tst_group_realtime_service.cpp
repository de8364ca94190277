/*
 * Exercises the group subscription service over loopback sockets: connecting, authorising private
 * channels, delivering events, reconnecting and shutting down. A Harness injects settings, token
 * and authoriser, an Inbox collects what the callbacks receive, and an Outcome records when a
 * started coroutine ended and with which error. Socket traffic runs in real time through the event
 * loop, hence the QTRY_ macros, while the harness service's timers move only when a test advances
 * the fake clock. A finished subscribe call does not mean that the server has the subscription
 * yet, so tests wait for the server's side before they push events. The last tests need no socket:
 * they cover the stored token, the environment settings and the rule for unread chats.
 */
#include "features/group/data/group_realtime_service.h"

#include "core/realtime/http_channel_authorizer.h"
#include "core/utils/async.h"
#include "console_capture.h"
#include "fake_api_server.h"
#include "fake_channel_server.h"
#include "core/config/app_env.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "fakes.h"
#include "test_platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

// Records what the service asks to authorise, then lets the HTTP authoriser do it.
class RecordingAuthorizer final : public ChannelAuthorizer
{
public:
    explicit RecordingAuthorizer(TimerScheduler&) {}
    QCoro::Task<QString> authorize(ChannelAuthRequest request) override
    {
        // Copied before the move below, so tests can see the headers as the service built them and
        // not as they look after HTTP transport.
        requests << request;
        return http.authorize(std::move(request));
    }
    HttpChannelAuthorizer http;
    QList<ChannelAuthRequest> requests;
};

// End state of a coroutine that a test started without awaiting it. done turns true on success and
// on failure alike, so error has to be checked as well; it stays empty on success.
struct Outcome
{
    bool done = false;
    QString error;
};

// Turns the end of a task into plain state that a QTRY_ macro can poll. QCoro tasks start at once
// and go on when their task object is dropped, so callers may ignore the return value. The shared
// pointer keeps the outcome alive even where the test lets go of it, and an exception ends up as
// text instead of leaving the coroutine.
QCoro::Task<> track(QCoro::Task<> task, std::shared_ptr<Outcome> outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        outcome->error = describeCurrentException();
    }
    // Set last, so whoever sees done also sees the final error.
    outcome->done = true;
}

// What one subscriber received.
struct Inbox
{
    QList<QVariantMap> activities;
    QList<QVariantMap> reactions;

    // The callback holds the address of this inbox, so the inbox must neither move nor be
    // destroyed while the service can still deliver to it.
    GroupRealtimeService::PayloadCallback activity()
    {
        return [this](const QVariantMap& payload) { activities << payload; };
    }
    GroupRealtimeService::PayloadCallback reaction()
    {
        return [this](const QVariantMap& payload) { reactions << payload; };
    }
};

// Nests the item under history, the key the tests look for in a delivered payload. The id tells
// pushed events apart where order or loss matters.
QJsonObject history(int id, const QString& content = QStringLiteral("Shalom"))
{
    return QJsonObject{{QStringLiteral("history"),
                        QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("type"), QStringLiteral("chat")},
                                    {QStringLiteral("content"), content}}}};
}

// The authorisation body is form-encoded, the same syntax as a URL query, so QUrlQuery can split
// it into its fields.
QUrlQuery form(const RecordedRequest& request)
{
    return QUrlQuery(QString::fromUtf8(request.body));
}

// A service wired to a fake REST server (channel authorisation) and a fake
// channel server on 127.0.0.1, with its timers on a fake clock.
struct Harness
{
    // The service gets a raw pointer to this clock. Members are destroyed in reverse order of
    // declaration, so the clock has to stay above the service to outlive the harness's own
    // reference to it.
    FakeClock clock;
    FakeApiServer api;
    FakeChannelServer channels;
    // Looked up at the time of each token read, so a test may change or clear it after the harness
    // is built.
    std::optional<QString> token = QStringLiteral("tok-secret-123");
    RealtimeSettings settings;
    std::function<void()> settingsFailure;  // throws when set
    // Counts failed reads too, since it goes up before settingsFailure gets its chance to throw.
    int settingsReads = 0;
    std::shared_ptr<RecordingAuthorizer> authorizer;
    std::shared_ptr<GroupRealtimeService> service;

    // Starts both servers first, because the port and base URL in the settings are taken from
    // them. The service comes last, but it reads the settings only on a subscription, so a test
    // can still change them after construction.
    Harness()
    {
        api.start();
        channels.start();
        channels.installAuthRoute(api, QStringLiteral("/api/v1/broadcasting/auth"));
        settings.scheme = QStringLiteral("http");
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = channels.port();
        settings.appKey = channels.appKey();
        settings.apiBaseUrl = api.baseUrl() + QStringLiteral("/api/v1");
        service = makeService();
    }

    // Builds dependencies that reach the harness's fields through this, so later changes to the
    // fields take effect in the service. In return the harness must stay at its address for as
    // long as the service may read them. The recorder is also kept in authorizer, where tests look
    // up its requests.
    std::shared_ptr<GroupRealtimeService> makeService()
    {
        GroupRealtimeService::Dependencies deps;
        deps.settings.read = [this] {
            ++settingsReads;
            if (settingsFailure)
                settingsFailure();
            return settings;
        };
        // This lambda is not a coroutine itself; it passes this as a parameter, which is copied
        // into the coroutine's frame. A coroutine lambda would reach its captures through the
        // lambda object, which may be gone when the coroutine resumes.
        deps.token.read = [this]() -> QCoro::Task<std::optional<QString>> { return readToken(this); };
        authorizer = std::make_shared<RecordingAuthorizer>(clock);
        deps.authorizer = authorizer;
        deps.timers = &clock;
        return std::make_shared<GroupRealtimeService>(std::move(deps));
    }

    static QCoro::Task<std::optional<QString>> readToken(Harness* self)
    {
        if (self->tokenGate) {
            // A copy is awaited, so resetting or replacing tokenGate does not destroy the object a
            // suspended read waits on. Copies share their state: completing the member releases
            // this one as well.
            SharedCompletion gate = *self->tokenGate;
            co_await gate;
        }
        // Checked after the gate, so a held read uses the failure and the token that are set when
        // it is released.
        if (self->tokenFailure)
            self->tokenFailure();
        co_return self->token;
    }
    std::optional<SharedCompletion> tokenGate;  // holds token reads until completed
    std::function<void()> tokenFailure;         // throws when set

    // Starts the subscription and returns without waiting for it; the caller polls the outcome.
    // The callbacks point at the inbox, which therefore has to stay in place while events can
    // arrive.
    std::shared_ptr<Outcome> subscribe(const QString& groupId, Inbox& inbox)
    {
        auto outcome = std::make_shared<Outcome>();
        track(service->subscribeGroup(groupId, inbox.activity(), inbox.reaction()), outcome);
        return outcome;
    }

    // What reached the REST server over HTTP, in contrast to authorizer->requests, which holds
    // what the service asked for.
    QList<RecordedRequest> authRequests() const { return api.requestsTo(QStringLiteral("/api/v1/broadcasting/auth")); }

    // Advances the fake clock past the reconnect delay and lets sockets work.
    void passReconnectDelay() { clock.advance(1s); }
};

} // namespace

class GroupRealtimeServiceTest : public QObject
{
    Q_OBJECT
private slots:
    // A token that cannot be read fails that subscription and leaves no
    // trace of the group: the next subscription starts afresh.
    void aFailedTokenReadTakesTheGroupBack()
    {
        Harness h;
        h.tokenFailure = [] { throw AppException(QStringLiteral("keychain locked")); };
        Inbox inbox;
        auto failed = h.subscribe(QStringLiteral("7"), inbox);
        QTRY_VERIFY(failed->done);
        QCOMPARE(failed->error, QStringLiteral("keychain locked"));
        // A group left tracked would make the next call merely replace callbacks, and its channel
        // would never be opened.
        QVERIFY(h.service->trackedGroups().isEmpty());

        h.tokenFailure = nullptr;
        auto next = h.subscribe(QStringLiteral("7"), inbox);
        QTRY_VERIFY(next->done);
        QVERIFY2(next->error.isEmpty(), qPrintable(next->error));
        QTRY_COMPARE(h.channels.subscribedChannels(), QStringList{QStringLiteral("private-group.7")});
    }

    // Follows one subscription all the way: connection URL, authorisation request, subscribe
    // frame, delivery of both event kinds and console output.
    void subscribingAuthorisesThePrivateChannelAndDeliversItsEvents()
    {
        // Declared before the harness, so it captures from the first connection on and is still
        // there while the harness is torn down.
        ConsoleCapture console;
        Harness h;
        Inbox inbox;
        auto outcome = h.subscribe(QStringLiteral("12"), inbox);
        QTRY_VERIFY(outcome->done);
        QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
        QTRY_COMPARE(h.channels.subscribedChannels(), QStringList{QStringLiteral("private-group.12")});

        // The connection URL.
        const QUrl url = h.channels.connectionUrls.value(0);
        QCOMPARE(url.path(), QStringLiteral("/app/") + h.channels.appKey());
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));
        // The protocol number is pinned, whereas client and version only have to be present.
        QVERIFY(!query.queryItemValue(QStringLiteral("client")).isEmpty());
        QVERIFY(!query.queryItemValue(QStringLiteral("version")).isEmpty());

        // The authorisation request and the subscribe frame it led to.
        const auto auth = h.authRequests();
        QCOMPARE(auth.size(), 1);
        QCOMPARE(auth[0].method, QByteArray("POST"));
        QCOMPARE(auth[0].header("authorization"), QByteArray("Bearer tok-secret-123"));
        QCOMPARE(auth[0].header("accept"), QByteArray("application/json"));
        QCOMPARE(auth[0].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QString socketId = h.channels.socketIdOf(0);
        QCOMPARE(form(auth[0]).queryItemValue(QStringLiteral("socket_id")), socketId);
        QCOMPARE(form(auth[0]).queryItemValue(QStringLiteral("channel_name")), QStringLiteral("private-group.12"));
        const auto subscribes = h.channels.receivedEvents(QStringLiteral("pusher:subscribe"));
        QCOMPARE(subscribes.size(), 1);
        // The signature covers the socket id and the channel name, so this also shows that the
        // answer for this very connection was passed on.
        QCOMPARE(subscribes[0].data.toObject().value(QStringLiteral("auth")).toString().toUtf8(),
                 h.channels.signature(socketId, QStringLiteral("private-group.12")));

        // Events of both kinds reach their callbacks.
        h.channels.push(QStringLiteral("private-group.12"), QStringLiteral("GroupActivityCreated"), history(7));
        const QJsonObject reaction{{QStringLiteral("history_id"), 7},
                                   {QStringLiteral("reactions"), QJsonArray{QJsonObject{{QStringLiteral("emoji"), QStringLiteral("🙏")}}}}};
        h.channels.push(QStringLiteral("private-group.12"), QStringLiteral("GroupHistoryReactionUpdated"), reaction);
        // The reaction was pushed last on the same connection. Once it is here the activity must
        // have arrived too, so a plain compare is enough for the rest.
        QTRY_COMPARE(inbox.reactions.size(), 1);
        QCOMPARE(inbox.activities.size(), 1);
        QCOMPARE(inbox.activities[0].value(QStringLiteral("history")).toMap().value(QStringLiteral("content")).toString(),
                 QStringLiteral("Shalom"));
        QCOMPARE(inbox.reactions[0].value(QStringLiteral("history_id")).toInt(), 7);
        QCOMPARE(inbox.reactions[0].value(QStringLiteral("reactions")).toList().size(), 1);

        QVERIFY(console.lines.contains(QStringLiteral("[Realtime] connection established")));
        QVERIFY(console.lines.contains(QStringLiteral("[Realtime] subscription succeeded: private-group.12")));
        // Nothing secret reaches the console.
        const QString signature = QString::fromUtf8(h.channels.signature(socketId, QStringLiteral("private-group.12")));
        for (const auto& line : console.lines) {
            QVERIFY2(!line.contains(QStringLiteral("tok-secret-123")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("Bearer")), qPrintable(line));
            // section(':', 1) takes everything after the first colon, so only that part of the
            // signature is searched for.
            QVERIFY2(!line.contains(signature.section(':', 1)), qPrintable(line));
        }
    }

    // Delivery depends on the payload being an object, either directly or as JSON text, and not on
    // the keys inside it.
    void payloadsAreDeliveredOnlyWhenTheyHoldAnObject()
    {
        Harness h;
        Inbox inbox;
        QTRY_VERIFY(h.subscribe(QStringLiteral("3"), inbox)->done);
        QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.3")), 1);
        const QString channel = QStringLiteral("private-group.3");
        const QString event = QStringLiteral("GroupActivityCreated");
        // As a JSON text (the usual form), as an object, and one without "history".
        h.channels.push(channel, event, history(1));
        h.channels.push(channel, event, history(2), /*raw*/ true);
        h.channels.push(channel, event, QJsonObject{{QStringLiteral("other"), 1}});
        // Dropped: plain text, a JSON array, a number, no data at all.
        h.channels.push(channel, event, QStringLiteral("not json"), true);
        h.channels.push(channel, event, QStringLiteral("[1,2]"), true);
        h.channels.push(channel, event, 5, true);
        h.channels.push(channel, event, QJsonValue(QJsonValue::Undefined), true);
        // An event of another channel or name reaches nobody.
        h.channels.push(channel, QStringLiteral("SomethingElse"), history(9));
        // Pushed last as a marker: when it arrives, the events before it have been handled. Four
        // deliveries remain, namely id 1, id 2, the object without history and id 4.
        h.channels.push(channel, event, history(4));
        QTRY_COMPARE(inbox.activities.size(), 4);
        // Gives an unwanted fifth event time to show up before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(inbox.activities.size(), 4);
        QCOMPARE(inbox.activities[0].value(QStringLiteral("history")).toMap().value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(inbox.activities[1].value(QStringLiteral("history")).toMap().value(QStringLiteral("id")).toInt(), 2);
        QVERIFY(!inbox.activities[2].contains(QStringLiteral("history")));
        QCOMPARE(inbox.activities[3].value(QStringLiteral("history")).toMap().value(QStringLiteral("id")).toInt(), 4);
        QVERIFY(inbox.reactions.isEmpty());
    }

    // A subscription made while the server is away ends without an error; its channel waits as
    // Pending and is authorised after the connection comes up.
    void groupsSubscribedBeforeTheConnectionIsUpAreSubscribedOnceItIs()
    {
        ConsoleCapture console;
        Harness h;
        // Kept so that the server can come back at the address the client already uses.
        const quint16 port = h.channels.port();
        h.channels.stop();  // the first attempt fails
        Inbox a, b;
        auto first = h.subscribe(QStringLiteral("1"), a);
        auto second = h.subscribe(QStringLiteral("2"), b);
        QTRY_VERIFY(first->done && second->done);
        QVERIFY(first->error.isEmpty() && second->error.isEmpty());
        QCOMPARE(h.settingsReads, 1);  // one shared initialisation
        QVERIFY(console.contains(QStringLiteral("[Realtime] connection error: ")));
        // Authorising needs a socket id, which exists only once a connection is established, so
        // nothing may have been requested yet.
        QVERIFY(h.authRequests().isEmpty());
        QCOMPARE(h.service->client()->channel(QStringLiteral("private-group.1"))->status(), PusherChannel::Status::Pending);
        QCOMPARE(h.service->client()->channel(QStringLiteral("private-group.2"))->status(), PusherChannel::Status::Pending);

        // Stops the test here if the port could not be taken again, instead of letting a later
        // wait time out.
        QCOMPARE(h.channels.start(port), port);
        h.passReconnectDelay();
        QTRY_COMPARE(h.channels.subscribedChannels(),
                     (QStringList{QStringLiteral("private-group.1"), QStringLiteral("private-group.2")}));
        QCOMPARE(h.authRequests().size(), 2);
        // The earlier attempt found nobody listening, so only the successful one counts.
        QCOMPARE(h.channels.totalConnections(), 1);
        // Pushed to the second group alone, to show that groups sharing one connection do not see
        // each other's events.
        h.channels.push(QStringLiteral("private-group.2"), QStringLiteral("GroupActivityCreated"), history(5));
        QTRY_COMPARE(b.activities.size(), 1);
        QVERIFY(a.activities.isEmpty());
    }

    void everyLostConnectionReauthorisesEveryChannelWithTheNewSocketId_data()
    {
        QTest::addColumn<int>("closeCode");  // 0: dropped without a close frame
        QTest::newRow("dropped") << 0;
        QTest::newRow("closed 4200") << 4200;
        // The Pusher protocol uses 4000 to 4099 for closes after which a client should not
        // reconnect unchanged; this client retries all the same.
        QTest::newRow("closed 4001 (still retried)") << 4001;
        QTest::newRow("closed normally") << 1000;
    }
    // Authorisations belong to one socket id, so after any kind of close each channel has to be
    // authorised again and the old answers cannot be reused.
    void everyLostConnectionReauthorisesEveryChannelWithTheNewSocketId()
    {
        QFETCH(int, closeCode);
        ConsoleCapture console;
        Harness h;
        Inbox a, b;
        QTRY_VERIFY(h.subscribe(QStringLiteral("1"), a)->done);
        QTRY_VERIFY(h.subscribe(QStringLiteral("2"), b)->done);
        QTRY_COMPARE(h.channels.subscribedChannels().size(), 2);
        QCOMPARE(h.authRequests().size(), 2);

        if (closeCode == 0)
            h.channels.dropAll();
        else
            h.channels.closeAll(closeCode, QStringLiteral("bye"));
        QTRY_VERIFY(console.contains(QStringLiteral("[Realtime] connection error: ")));
        // A connection dropped without a close frame has no such code to report, so the row with 0
        // is left out.
        if (closeCode != 0)
            QVERIFY(console.contains(QString::number(closeCode)));
        // The reconnect waits on the fake clock, so no connection can appear before the next line
        // advances it.
        QCOMPARE(h.channels.connectionCount(), 0);
        h.passReconnectDelay();
        QTRY_COMPARE(h.channels.subscribedChannels().size(), 2);
        const auto auth = h.authRequests();
        // Two requests from the first connection and two from the second. Indexes 2 and 3 are the
        // new ones, and they keep the order in which the groups were subscribed.
        QCOMPARE(auth.size(), 4);
        // Index 1 is the second connection the fake server has established.
        const QString newSocketId = h.channels.socketIdOf(1);
        QCOMPARE(form(auth[2]).queryItemValue(QStringLiteral("socket_id")), newSocketId);
        QCOMPARE(form(auth[3]).queryItemValue(QStringLiteral("socket_id")), newSocketId);
        QCOMPARE(form(auth[2]).queryItemValue(QStringLiteral("channel_name")), QStringLiteral("private-group.1"));
        QCOMPARE(form(auth[3]).queryItemValue(QStringLiteral("channel_name")), QStringLiteral("private-group.2"));
        QCOMPARE(console.lines.count(QStringLiteral("[Realtime] connection established")), 2);

        h.channels.push(QStringLiteral("private-group.1"), QStringLiteral("GroupActivityCreated"), history(1));
        QTRY_COMPARE(a.activities.size(), 1);
    }

    void aRestartedServerOnTheSamePortGetsEveryChannelBackWithAllLaterEvents()
    {
        ConsoleCapture console;
        Harness h;
        QStringList groups;
        // Held by pointer because the callbacks keep the address of their inbox, and a vector
        // moves its elements when it grows.
        std::vector<std::unique_ptr<Inbox>> inboxes;
        for (int i = 0; i < 5; ++i) {
            inboxes.push_back(std::make_unique<Inbox>());
            // The outcome is dropped here; the wait for five subscribed channels shows that the
            // calls went through.
            h.subscribe(QString::number(i), *inboxes.back());
        }
        QTRY_COMPARE(h.channels.subscribedChannels().size(), 5);

        const quint16 port = h.channels.port();
        h.channels.stop();
        QTRY_VERIFY(console.contains(QStringLiteral("[Realtime] connection error: ")));
        // While it is away every attempt fails and the client keeps trying.
        for (int i = 0; i < 3; ++i) {
            // Taken before the clock moves, so each turn waits for one further failed attempt and
            // not for an older line.
            const int errors = console.lines.filter(QStringLiteral("[Realtime] connection error: ")).size();
            h.passReconnectDelay();
            QTRY_COMPARE(console.lines.filter(QStringLiteral("[Realtime] connection error: ")).size(), errors + 1);
        }
        QCOMPARE(h.channels.start(port), port);
        h.passReconnectDelay();  // the next attempt reaches it
        QTRY_COMPARE(h.channels.subscribedChannels().size(), 5);
        // 20 rounds over 5 channels make 100 events, and each inbox has to reach its own 20. An
        // event lost after the reconnect would leave one of them short.
        for (int n = 0; n < 20; ++n) {
            for (int i = 0; i < 5; ++i)
                h.channels.push(QStringLiteral("private-group.%1").arg(i), QStringLiteral("GroupActivityCreated"), history(n));
        }
        for (const auto& inbox : inboxes)
            QTRY_COMPARE(inbox->activities.size(), 20);
    }

    // A group has one set of callbacks. A later subscription takes them over and causes neither a
    // new authorisation nor a frame to the server.
    void aSecondSubscriptionOnlyReplacesTheCallbacks()
    {
        Harness h;
        Inbox dashboard, detail;
        QTRY_VERIFY(h.subscribe(QStringLiteral("8"), dashboard)->done);
        QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.8")), 1);
        // Number of frames the server has received so far; the same number at the end proves that
        // the second subscription sent nothing.
        const int messages = h.channels.received.size();

        auto second = h.subscribe(QStringLiteral("8"), detail);
        QTRY_VERIFY(second->done);
        h.channels.push(QStringLiteral("private-group.8"), QStringLiteral("GroupActivityCreated"), history(1));
        QTRY_COMPARE(detail.activities.size(), 1);
        QVERIFY(dashboard.activities.isEmpty());
        QCOMPARE(h.authRequests().size(), 1);
        QCOMPARE(h.channels.received.size(), messages);
    }

    void overlappingFirstSubscriptionsOfOneGroupMakeOneChannel()
    {
        Harness h;
        // Set before the first call, so that call stops in its token read. The second one then
        // comes in while the group is already recorded but has no channel yet.
        h.tokenGate = SharedCompletion();
        Inbox first, second;
        auto a = h.subscribe(QStringLiteral("4"), first);
        auto b = h.subscribe(QStringLiteral("4"), second);
        QTRY_VERIFY(b->done);  // it found the record and only replaced the callbacks
        QVERIFY(!a->done);     // still reading the token
        h.tokenGate->complete();
        QTRY_VERIFY(a->done);
        QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.4")), 1);
        QCOMPARE(h.authRequests().size(), 1);
        h.channels.push(QStringLiteral("private-group.4"), QStringLiteral("GroupActivityCreated"), history(1));
        // The second call's callbacks win although the first call opens the channel, because they
        // were replaced while the first was still waiting.
        QTRY_COMPARE(second.activities.size(), 1);
        QVERIFY(first.activities.isEmpty());
    }

    // Subscribers of a group are not counted: a single unsubscribe ends it for both inboxes that
    // subscribed, while group 6 on the same connection goes on.
    void unsubscribingEndsTheGroupsEventsForEverySubscriber()
    {
        ConsoleCapture console;
        Harness h;
        Inbox list, detail, other;
        QTRY_VERIFY(h.subscribe(QStringLiteral("5"), list)->done);
        QTRY_VERIFY(h.subscribe(QStringLiteral("5"), detail)->done);
        QTRY_VERIFY(h.subscribe(QStringLiteral("6"), other)->done);
        QTRY_COMPARE(h.channels.subscribedChannels().size(), 2);

        auto done = std::make_shared<Outcome>();
        track(h.service->unsubscribeGroup(QStringLiteral("5")), done);
        QTRY_VERIFY(done->done);
        QTRY_COMPARE(h.channels.subscribedChannels(), QStringList{QStringLiteral("private-group.6")});
        QCOMPARE(h.channels.receivedEvents(QStringLiteral("pusher:unsubscribe")).size(), 1);
        QCOMPARE(h.service->trackedGroups(), QStringList{QStringLiteral("6")});

        // A stray event still in flight for it reaches nobody.
        h.channels.sendToAll(QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("GroupActivityCreated")},
                                                       {QStringLiteral("channel"), QStringLiteral("private-group.5")},
                                                       {QStringLiteral("data"), QStringLiteral("{}")}})
                                 .toJson(QJsonDocument::Compact));
        // Sent after the stray event on the same connection, so its arrival shows that the stray
        // one has been dealt with.
        h.channels.push(QStringLiteral("private-group.6"), QStringLiteral("GroupActivityCreated"), history(1));
        QTRY_COMPARE(other.activities.size(), 1);
        QVERIFY(list.activities.isEmpty() && detail.activities.isEmpty());

        // Untracked ids do nothing; a lost connection does not bring it back.
        track(h.service->unsubscribeGroup(QStringLiteral("5")), std::make_shared<Outcome>());
        track(h.service->unsubscribeGroup(QStringLiteral("nope")), std::make_shared<Outcome>());
        h.channels.dropAll();
        QTRY_VERIFY(console.contains(QStringLiteral("[Realtime] connection error: ")));
        h.passReconnectDelay();
        QTRY_COMPARE(h.channels.subscribedChannels(), QStringList{QStringLiteral("private-group.6")});
        // Groups 5 and 6 took one request each, and 6 took another after the reconnect, which
        // makes three. A fourth would mean that 5 had been brought back.
        QCOMPARE(h.authRequests().size(), 3);
        QVERIFY(!console.contains(QStringLiteral("unsubscribe failed")));

        // Subscribing it again later works as the first time.
        QTRY_VERIFY(h.subscribe(QStringLiteral("5"), list)->done);
        // Group 5 gets a channel of its own again, which it would not if its record had survived
        // the unsubscribe.
        QTRY_COMPARE(h.channels.subscribedChannels().size(), 2);
    }

    void onlyExactlyHttpsSelectsASecureConnection_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https") << "https" << "wss";
        QTest::newRow("HTTPS in capitals") << "HTTPS" << "ws";
        QTest::newRow("http") << "http" << "ws";
        QTest::newRow("empty") << "" << "ws";
    }
    void onlyExactlyHttpsSelectsASecureConnection()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, expected);
        Harness h;
        // Early enough although the service already exists, because the settings are read on the
        // first subscription.
        h.settings.scheme = scheme;
        Inbox inbox;
        h.subscribe(QStringLiteral("1"), inbox);
        QVERIFY(h.service->client());  // made at once, before connecting
        QCOMPARE(h.service->client()->url().scheme(), expected);
        QCOMPARE(h.service->client()->url().port(), int(h.channels.port()));
        // The https row ends at the URL checks; only the ws rows go on to a subscription with the
        // fake server.
        if (expected == QLatin1String("ws"))
            QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.1")), 1);
    }

    void aRefusedAuthorisationIsOnlyAConsoleLineAndIsRetriedOnReconnect_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("403") << 403 << QByteArray(R"({"message":"Forbidden"})");
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})");
        // Status 200 alone is not enough: the answer has to be JSON with auth as a text, so this
        // row and the next two count as refusals.
        QTest::newRow("200 without auth") << 200 << QByteArray(R"({"data":{}})");
        QTest::newRow("200 auth not text") << 200 << QByteArray(R"({"auth":42})");
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>ok</html>");
        QTest::newRow("500") << 500 << QByteArray("oops");
    }
    void aRefusedAuthorisationIsOnlyAConsoleLineAndIsRetriedOnReconnect()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ConsoleCapture console;
        Harness h;
        // Without a token the request is still sent, with an empty bearer value, and the decision
        // is left to the server.
        h.token.reset();
        // Takes the place of the signing route the harness installed, so both the first request
        // and the one after the reconnect get this row's answer.
        h.api.on("POST", QStringLiteral("/api/v1/broadcasting/auth"), [status, body](const RecordedRequest&) {
            return FakeResponse::text(status, body, "application/json");
        });
        Inbox inbox;
        auto outcome = h.subscribe(QStringLiteral("9"), inbox);
        QTRY_VERIFY(outcome->done);
        // The caller does not learn of the refusal: the subscription ends normally and the error
        // shows up on the console only.
        QVERIFY(outcome->error.isEmpty());
        QTRY_VERIFY(console.contains(QStringLiteral("[Realtime] subscription error on private-group.9: ")));
        QCOMPARE(h.authRequests().size(), 1);
        // "Bearer " and nothing after it; HTTP drops the trailing space on the wire.
        QCOMPARE(h.authorizer->requests.value(0).options.headers.value(0),
                 qMakePair(QByteArray("Authorization"), QByteArray("Bearer ")));
        QCOMPARE(h.authRequests()[0].header("authorization"), QByteArray("Bearer"));
        QVERIFY(h.channels.receivedEvents(QStringLiteral("pusher:subscribe")).isEmpty());
        // The group stays tracked, which is why the reconnect below asks for authorisation again.
        QCOMPARE(h.service->trackedGroups(), QStringList{QStringLiteral("9")});

        h.channels.dropAll();
        QTRY_VERIFY(console.contains(QStringLiteral("[Realtime] connection error: ")));
        h.passReconnectDelay();
        QTRY_COMPARE(h.authRequests().size(), 2);
    }

    // Here the REST authorisation goes through and the channel server itself turns the subscribe
    // frame down; the reason it gives must be part of the console line.
    void aSubscriptionTheServerRefusesIsAConsoleLine()
    {
        ConsoleCapture console;
        Harness h;
        h.channels.subscribeAnswer = FakeChannelServer::SubscribeAnswer::Refuse;
        Inbox inbox;
        QTRY_VERIFY(h.subscribe(QStringLiteral("2"), inbox)->done);
        QTRY_VERIFY(console.contains(QStringLiteral("[Realtime] subscription error on private-group.2: ")));
        QVERIFY(console.lines.filter(QStringLiteral("subscription error")).first().contains(QStringLiteral("Invalid signature")));
    }

    // Set-up happens on demand and a failure is not remembered, so a later subscription on the
    // same service starts it again and can succeed.
    void aSetUpFailureFailsEveryWaitingSubscriptionAndTheNextOneRetries()
    {
        ConsoleCapture console;
        Harness h;
        h.settingsFailure = [] { throw AppException(QStringLiteral("environment file not loaded")); };
        Inbox a, b;
        auto first = h.subscribe(QStringLiteral("1"), a);
        auto second = h.subscribe(QStringLiteral("2"), b);
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(first->error, QStringLiteral("environment file not loaded"));
        QCOMPARE(second->error, QStringLiteral("environment file not loaded"));
        // The settings fail at once, so each call made its own attempt.
        QCOMPARE(console.lines.filter(QStringLiteral("[Realtime] init failed: environment file not loaded")).size(), 2);
        // Compare the single read that overlapping calls share when the set-up has to wait for a
        // connection.
        QCOMPARE(h.settingsReads, 2);
        QVERIFY(!h.service->client());
        QVERIFY(h.service->trackedGroups().isEmpty());

        h.settingsFailure = nullptr;
        auto retry = h.subscribe(QStringLiteral("1"), a);
        QTRY_VERIFY(retry->done);
        QVERIFY(retry->error.isEmpty());
        QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.1")), 1);

        // A client that cannot be made fails the same way.
        Harness bad;
        // The settings are read without an error here, but port 0 gives no usable client. Only the
        // presence of an error is checked, not its wording.
        bad.settings.port = 0;
        auto failed = bad.subscribe(QStringLiteral("1"), a);
        QTRY_VERIFY(failed->done);
        QVERIFY(!failed->error.isEmpty());
    }

    // Covers three ways to shut down: with a live channel, during the opening of a connection, and
    // by destroying the container that owns the service.
    void disconnectCancelsEverythingAndTheProviderDisconnectsOnDisposal()
    {
        Harness h;
        Inbox inbox;
        QTRY_VERIFY(h.subscribe(QStringLiteral("1"), inbox)->done);
        QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.1")), 1);
        auto done = std::make_shared<Outcome>();
        track(h.service->disconnect(), done);
        QTRY_VERIFY(done->done);
        QVERIFY(!h.service->client());
        QVERIFY(h.service->trackedGroups().isEmpty());
        QTRY_COMPARE(h.channels.connectionCount(), 0);
        // Disconnected while the first connection is being opened: the
        // waiting subscription ends without registering anything.
        h.channels.autoEstablish = false;
        // With autoEstablish off the socket opens but the connection never counts as established,
        // so this subscription is still waiting when disconnect is called.
        auto waiting = h.subscribe(QStringLiteral("2"), inbox);
        QTRY_COMPARE(h.channels.connectionCount(), 1);
        track(h.service->disconnect(), std::make_shared<Outcome>());
        QTRY_VERIFY(waiting->done);
        // Being cancelled by disconnect is a normal end for the waiting caller, not an error.
        QVERIFY(waiting->error.isEmpty());
        QVERIFY(h.service->trackedGroups().isEmpty());

        // Through the container: overridden seams, disposal closes the socket.
        TestPlatform platform;
        // Both overrides have to be in place before the service provider is first read, since the
        // service is built from them.
        platform.container->override(group_realtime_service::realtimeSettingsProvider,
                                     std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[&h] { return h.settings; }}));
        // This source yields no token; the fake REST route signs the request all the same.
        platform.container->override(group_realtime_service::realtimeTokenProvider,
                                     std::make_shared<RealtimeTokenSource>(RealtimeTokenSource{
                                         []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }}));
        // Needed again, or the next subscription would wait just as the previous one did.
        h.channels.autoEstablish = true;
        // The container owns the service, so this reference must not be used after the reset
        // below.
        auto& service = platform.container->read(group_realtime_service::groupRealtimeServiceProvider);
        auto outcome = std::make_shared<Outcome>();
        track(service.subscribeGroup(QStringLiteral("3"), inbox.activity(), inbox.reaction()), outcome);
        QTRY_VERIFY(outcome->done);
        QTRY_COMPARE(h.channels.subscriberCount(QStringLiteral("private-group.3")), 1);
        // Nothing calls disconnect here: destroying the container has to close the socket by
        // itself.
        platform.container.reset();
        QTRY_COMPARE(h.channels.connectionCount(), 0);
    }

    void theDefaultTokenSeamReadsTheStoredToken()
    {
        TestPlatform platform;
        auto& source = platform.container->read(group_realtime_service::realtimeTokenProvider);
        // Starts with a value, so a read that never ran cannot pass for an empty storage.
        std::optional<QString> read = QStringLiteral("unset");
        // The lambda captures nothing; source and target come in as references and must live until
        // the read has ended.
        auto readInto = [](RealtimeTokenSource& s, std::optional<QString>& out) -> QCoro::Task<> { out = co_await s.read(); };
        readInto(source, read);
        QTRY_VERIFY(!read.has_value());
        platform.container->read(auth_token_storage::authTokenStorageProvider).saveToken(QStringLiteral("abc"));
        readInto(source, read);
        QTRY_COMPARE(read.value_or(QString()), QStringLiteral("abc"));
    }

    // The settings come from the environment file with their defaults, and
    // reading them before the file is loaded fails (which fails the
    // subscription).
    void settingsComeFromTheEnvironmentFile()
    {
        // AppEnv is shared by the whole process, so the test clears what an earlier one may have
        // loaded, and clears its own values at the end.
        AppEnv::reset();
        QVERIFY_THROWS_EXCEPTION(AppEnvError, group_realtime_service::environmentRealtimeSettings());

        // The port is no number, and scheme and key are absent, so the checks see fallbacks for
        // these three, such as 8080 for the port. Host and base URL are taken from the text.
        AppEnv::loadFromText("REVERB_HOST=rt.example.org\nREVERB_PORT=abc\nAPI_BASE_URL=https://api.example.org/v1\n");
        const auto settings = group_realtime_service::environmentRealtimeSettings();
        QCOMPARE(settings.host, QStringLiteral("rt.example.org"));
        QCOMPARE(settings.port, 8080);
        QCOMPARE(settings.scheme, QStringLiteral("http"));
        QCOMPARE(settings.appKey, QStringLiteral("hmka3nufqybrsiwtocpa"));
        QCOMPARE(settings.apiBaseUrl, QStringLiteral("https://api.example.org/v1"));
        AppEnv::reset();
    }

    // Which activity counts as another member's chat (the list's and the
    // dashboard's unread counters): a chat history only, never the own one,
    // anybody's while the own id is unknown; ids compare as text.
    void anotherMembersChat_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("myId");  // empty: unknown
        QTest::addColumn<bool>("counts");
        // Hides the free function of the same name, because these rows need type and user_id
        // instead of an id and content.
        const auto history = [](const QVariant& type, const QVariant& userId) {
            return QVariantMap{{QStringLiteral("history"),
                                QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("user_id"), userId}}}};
        };
        QTest::newRow("another member") << history(QStringLiteral("chat"), 8) << QStringLiteral("5") << true;
        QTest::newRow("own, numeric id") << history(QStringLiteral("chat"), 5) << QStringLiteral("5") << false;
        QTest::newRow("own, text id") << history(QStringLiteral("chat"), QStringLiteral("5")) << QStringLiteral("5") << false;
        // The sender has the same id 5 as in the own-message rows, yet it counts, since without a
        // known own id nothing can be excluded.
        QTest::newRow("own id unknown") << history(QStringLiteral("chat"), 5) << QString() << true;
        QTest::newRow("not chat") << history(QStringLiteral("attendance"), 8) << QStringLiteral("5") << false;
        QTest::newRow("no type") << history(QVariant(), 8) << QStringLiteral("5") << false;
        QTest::newRow("history not an object")
            << QVariantMap{{QStringLiteral("history"), QStringLiteral("chat")}} << QStringLiteral("5") << false;
        // An unknown own id does not make everything count: without a history there is no chat.
        QTest::newRow("no history") << QVariantMap{} << QString() << false;
    }
    void anotherMembersChat()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(QString, myId);
        QFETCH(bool, counts);
        // Turns the empty text of the table into nullopt; passed on as it is, it would be a known
        // but empty id, which is a different case.
        const std::optional<QString> me = myId.isEmpty() ? std::nullopt : std::optional<QString>(myId);
        QCOMPARE(group_realtime_service::isOtherMembersChat(payload, me), counts);
    }
};

// Runs on QCoreApplication, which provides the event loop that sockets and QTRY_ macros need
// without requiring a display.
QTEST_GUILESS_MAIN(GroupRealtimeServiceTest)
#include "tst_group_realtime_service.moc"
