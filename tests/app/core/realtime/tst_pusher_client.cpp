/*
 * Drives the channel client and the HTTP authoriser against servers running inside the test
 * process. Network traffic really passes through the event loop, so its effects are awaited with
 * QTRY macros, while keep-alive and reconnect delays run on a fake clock that moves only when a
 * test advances it. A test builds a harness, makes the client, connects, then provokes an event on
 * the server side and checks signals, states and received frames. The last test leaves out the
 * channel client and awaits the authoriser directly through a small coroutine that records the
 * outcome.
 */
#include "core/realtime/http_channel_authorizer.h"
#include "core/realtime/pusher_client.h"
#include "core/utils/async.h"
#include "console_capture.h"
#include "fake_api_server.h"
#include "fake_channel_server.h"
#include "fakes.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Turns the end of a task into a flag a test can poll. The task is taken by value so that the
// coroutine frame owns it while suspended; QCoro tasks start at once and run on even when the
// returned object is discarded, so callers ignore the result. The flag must outlive the coroutine.
QCoro::Task<> markDone(QCoro::Task<> task, bool* done)
{
    co_await std::move(task);
    *done = true;
}

// What became of one authorisation. The initial status of -1 tells "no error raised" apart from 0,
// the status the tests expect when a request ends without any HTTP answer.
struct AuthOutcome
{
    bool done = false;
    QString auth;
    int status = -1;
    QString error;
};

// Runs one authorisation and stores either the signature or the error, setting the done flag last
// so that a poller seeing it finds the other fields filled. The request is a by-value parameter
// because the caller's temporary is gone by the time the coroutine resumes. The authoriser is not
// touched after the call that creates the task, which lets a test destroy it during the wait.
QCoro::Task<> authorizeInto(ChannelAuthorizer& authorizer, ChannelAuthRequest request, AuthOutcome* out)
{
    try {
        QCoro::Task<QString> task = authorizer.authorize(std::move(request));
        out->auth = co_await std::move(task);
    } catch (const ChannelAuthorizationError& error) {
        out->status = error.status();
        out->error = error.message();
    }
    out->done = true;
}

// The client is declared last and so destroyed first, while the clock and the servers it works
// with still exist. The constructor starts both servers and puts the authorisation route on the
// API server.
struct Harness
{
    FakeClock clock;
    FakeApiServer api;
    FakeChannelServer channels;
    std::unique_ptr<PusherClient> client;

    Harness()
    {
        api.start();
        channels.start();
        channels.installAuthRoute(api);
    }

    // Builds a client for the channel server's current port, replacing any earlier one. Server
    // settings such as the activity timeout are set before connecting, since the handshake carries
    // them.
    PusherClient& make()
    {
        PusherOptions options;
        options.host = QStringLiteral("127.0.0.1");
        options.port = channels.port();
        options.appKey = channels.appKey();
        client = std::make_unique<PusherClient>(options, std::make_shared<HttpChannelAuthorizer>(), clock);
        client->setLogEnabled(true);
        return *client;
    }

    // True means that the connect task finished within five seconds, not that a connection exists:
    // a refused attempt completes it too. Tests that need a live connection check the state or go
    // on to use it.
    bool connect()
    {
        bool done = false;
        markDone(client->connectToServer(), &done);
        return QTest::qWaitFor([&] { return done; }, 5000);
    }

    // Needs make() to have run. The authorisation address and the bearer header are handed over
    // per channel, so one client could serve channels with different endpoints.
    PusherChannel* channel(const QString& name)
    {
        return client->privateChannel(name, {QUrl(api.baseUrl() + QStringLiteral("/broadcasting/auth")),
                                             {{"Authorization", "Bearer secret-token"}}});
    }
};

} // namespace

class PusherClientTest : public QObject
{
    Q_OBJECT
private slots:
    void keepAlivePingsAfterSilenceAndAMissingPongDropsTheConnection()
    {
        Harness h;
        // The server announces 5 seconds of allowed silence, so the first ping is due after the
        // clock has moved exactly that far.
        h.channels.activityTimeout = 5;
        auto& client = h.make();
        QSignalSpy errors(&client, &PusherClient::connectionError);
        QVERIFY(h.connect());
        QCOMPARE(client.state(), PusherClient::State::Connected);

        h.clock.advance(5s);
        QTRY_COMPARE(h.channels.receivedEvents(QStringLiteral("pusher:ping")).size(), 1);
        // The pong arrives: the connection stays.
        QTest::qWait(50);
        // A full 30 seconds is the pong limit tested below. Passing it here without an error shows
        // that the pong to the first ping cancelled that deadline; the silence only leads to the
        // second ping.
        h.clock.advance(30s);
        QTRY_COMPARE(h.channels.receivedEvents(QStringLiteral("pusher:ping")).size(), 2);
        QCOMPARE(errors.size(), 0);

        h.channels.answerPings = false;
        QTest::qWait(50);  // the last pong is in
        // Five silent seconds send the third ping, which gets no answer. The deadline counts from
        // that ping: at 29 seconds nothing has happened, at 30 the connection is dropped. No
        // waiting is needed between these checks because the fake clock runs due timers inside
        // advance().
        h.clock.advance(5s);
        QTRY_COMPARE(h.channels.receivedEvents(QStringLiteral("pusher:ping")).size(), 3);
        h.clock.advance(29s);
        QCOMPARE(errors.size(), 0);
        h.clock.advance(1s);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0][0].toString().contains(QStringLiteral("pong")));
        QCOMPARE(client.state(), PusherClient::State::Disconnected);
    }

    void aServerPingIsAnsweredWithAPong()
    {
        Harness h;
        h.make();
        QVERIFY(h.connect());
        h.channels.pingAll();
        QTRY_COMPARE(h.channels.receivedEvents(QStringLiteral("pusher:pong")).size(), 1);
    }

    void aFailedFirstAttemptCompletesTheConnectAndReconnectRequestsMakeOneAttempt()
    {
        Harness h;
        // With nobody listening the attempt is refused, yet connect() must still return true, with
        // the failure reported through the signal.
        h.channels.stop();
        auto& client = h.make();
        QSignalSpy errors(&client, &PusherClient::connectionError);
        QVERIFY(h.connect());
        QCOMPARE(errors.size(), 1);
        // Three requests in a row share a single delayed attempt. After one second there is
        // exactly one more error, making 2 rather than 4, and the short wait gives surplus
        // attempts time to show up.
        client.reconnect();
        client.reconnect();
        client.reconnect();
        h.clock.advance(1s);
        QTRY_COMPARE(errors.size(), 2);
        QTest::qWait(50);
        QCOMPARE(errors.size(), 2);
        QCOMPARE(h.clock.activeTimerCount(), 0);  // nothing more until asked
    }

    void disposingWhileConnectingCompletesTheConnect()
    {
        Harness h;
        // The server accepts the socket but holds back the established message, which keeps the
        // connect task suspended until the client is destroyed. From the reset on, the local
        // reference to the client must not be used.
        h.channels.autoEstablish = false;
        auto& client = h.make();
        bool done = false;
        markDone(client.connectToServer(), &done);
        QTRY_COMPARE(h.channels.connectionCount(), 1);
        QVERIFY(!done);
        h.client.reset();
        QTRY_VERIFY(done);
        QTRY_COMPARE(h.channels.connectionCount(), 0);
    }

    void aServerErrorWhileSubscribingFailsThatChannel()
    {
        Harness h;
        // The server replies to the subscribe frame with a general error rather than a channel
        // event, so the client has to attribute it to the channel being subscribed.
        h.channels.subscribeAnswer = FakeChannelServer::SubscribeAnswer::ServerError;
        h.make();
        QVERIFY(h.connect());
        auto* channel = h.channel(QStringLiteral("private-group.1"));
        QSignalSpy errors(channel, &PusherChannel::subscriptionError);
        channel->subscribe();
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY(errors[0][0].toString().contains(QStringLiteral("4009")));
        QCOMPARE(channel->status(), PusherChannel::Status::Failed);
    }

    void anAuthorisationAnsweredAfterTheConnectionWasLostIsDropped()
    {
        // Created before the harness so that it records the log from the first connection on and
        // is still there when the client goes away.
        ConsoleCapture console;
        Harness h;
        h.api.on("POST", QStringLiteral("/broadcasting/auth"), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{QStringLiteral("auth"), QStringLiteral("k:x")}}));
        });
        auto& client = h.make();
        QVERIFY(h.connect());
        auto* channel = h.channel(QStringLiteral("private-group.1"));
        channel->subscribe();
        QCOMPARE(channel->status(), PusherChannel::Status::Subscribing);
        QTRY_COMPARE(h.api.withheldCount(), 1);
        // The spy is attached after connecting, so the single error it counts is the drop. Losing
        // the connection puts the channel back from Subscribing to Pending.
        QSignalSpy errors(&client, &PusherClient::connectionError);
        h.channels.dropAll();
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(channel->status(), PusherChannel::Status::Pending);
        client.reconnect();
        h.clock.advance(1s);
        QTRY_COMPARE(client.state(), PusherClient::State::Connected);
        // The late answer belongs to the old connection, whose socket id it was requested for.
        // Sending it over the new connection would be wrong, so no subscribe frame may appear and
        // the channel stays Pending.
        h.api.releaseWithheld();
        QTest::qWait(100);
        QVERIFY(h.channels.receivedEvents(QStringLiteral("pusher:subscribe")).isEmpty());
        QCOMPARE(channel->status(), PusherChannel::Status::Pending);
        // The diagnostic log tells what happened without any secret.
        QVERIFY(console.contains(QStringLiteral("[Pusher] connection established")));
        for (const auto& line : console.lines)
            QVERIFY2(!line.contains(QStringLiteral("secret-token")) && !line.contains(QStringLiteral("k:x")), qPrintable(line));
    }

    void httpAuthorisationTimesOutAndKeepsItsHeadersAtHome()
    {
        FakeApiServer api;
        api.start();
        FakeApiServer elsewhere;
        elsewhere.start();
        elsewhere.onJson("POST", QStringLiteral("/steal"), 200, QJsonObject{{QStringLiteral("auth"), QStringLiteral("x")}});
        api.on("POST", QStringLiteral("/slow"), [](const RecordedRequest&) { return FakeResponse::withheld(); });
        api.on("POST", QStringLiteral("/moved"), [&elsewhere](const RecordedRequest&) {
            auto response = FakeResponse::text(307, "");
            response.headers.append({"Location", (elsewhere.baseUrl() + QStringLiteral("/steal")).toUtf8()});
            return response;
        });
        // The short limit of 300 ms makes the unanswered route time out quickly; this is real
        // time, as the authoriser takes no clock.
        HttpChannelAuthorizer authorizer(std::chrono::milliseconds(300));
        const QList<QPair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer t"}};

        AuthOutcome slow;
        authorizeInto(authorizer, {{QUrl(api.baseUrl() + QStringLiteral("/slow")), headers}, QStringLiteral("1.2"), QStringLiteral("private-group.1")}, &slow);
        QTRY_VERIFY(slow.done);
        QCOMPARE(slow.status, 0);
        QVERIFY(slow.error.contains(QStringLiteral("timed out")));

        // A redirect to another origin is not followed: the Authorization
        // header never reaches it.
        AuthOutcome moved;
        authorizeInto(authorizer, {{QUrl(api.baseUrl() + QStringLiteral("/moved")), headers}, QStringLiteral("1.2"), QStringLiteral("private-group.1")}, &moved);
        QTRY_VERIFY(moved.done);
        QVERIFY(!moved.error.isEmpty());
        QCOMPARE(elsewhere.requests().size(), 0);

        // Destroying the authoriser ends a waiting request.
        AuthOutcome dropped;
        {
            HttpChannelAuthorizer shortLived;
            authorizeInto(shortLived, {{QUrl(api.baseUrl() + QStringLiteral("/slow")), headers}, QStringLiteral("1.2"), QStringLiteral("c")}, &dropped);
            // The count is 2 because the timed-out request from the first case is still included.
            // Waiting for it ensures the request has reached the server before the scope ends and
            // destroys the authoriser.
            QTRY_COMPARE(api.withheldCount(), 2);
        }
        QTRY_VERIFY(dropped.done);
        QCOMPARE(dropped.status, 0);
    }
};

QTEST_GUILESS_MAIN(PusherClientTest)
#include "tst_pusher_client.moc"
