// Realtime throughput and recovery, against the fake channel server on
// 127.0.0.1 in this process:
//  - 100 subscribed groups, 10,000 events pushed: events per second that reach
//    the service's callbacks, beside a bare QWebSocket reading the same frames;
//  - the time from a server restart on the same port until all 100 channels
//    are subscribed again (the client's one-second reconnect wait included).
//
//     bench_realtime [groups=100] [events=10000]
#include "core/realtime/http_channel_authorizer.h"
#include "core/utils/clock.h"
#include "core/utils/console.h"
#include "fake_api_server.h"
#include "fake_channel_server.h"
#include "features/group/data/group_realtime_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextStream>
#include <QWebSocket>

namespace {
// Runs the event loop while it waits, which lets the servers, the service and the bare socket of
// this one process make progress. Returns false when the time runs out first.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

QJsonObject history(int id)
{
    return QJsonObject{{QStringLiteral("history"), QJsonObject{{QStringLiteral("id"), id},
                                                               {QStringLiteral("type"), QStringLiteral("chat")},
                                                               {QStringLiteral("content"), QStringLiteral("Shalom, selamat pagi")}}}};
}

// Counts from the value that delivered() has on entry, so earlier deliveries do not matter.
// Returns -1 if the events do not all arrive in time.
double pushAndMeasure(FakeChannelServer& server, int groups, int events, const std::function<int()>& delivered)
{
    const int before = delivered();
    QElapsedTimer timer;
    timer.start();
    // The events go round the groups in turn: 10,000 over 100 groups gives each channel 100. The
    // clock covers both pushing and delivery.
    for (int i = 0; i < events; ++i)
        server.push(QStringLiteral("private-group.%1").arg(i % groups), QStringLiteral("GroupActivityCreated"), history(i));
    if (!waitUntil([&] { return delivered() - before >= events; }))
        return -1;
    // Nanoseconds to seconds first: 10,000 events in 500,000,000 ns are 20,000 a second.
    return events / (double(timer.nsecsElapsed()) / 1e9);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int groups = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int events = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
    QTextStream out(stdout);
    console::setSink([](const QString&) {});  // the service's console lines are not measured

    SystemClock clock;
    FakeApiServer api;
    FakeChannelServer server;
    api.start();
    // The port is kept because the restart at the end must listen on the same one.
    const quint16 port = server.start();
    server.installAuthRoute(api, QStringLiteral("/api/v1/broadcasting/auth"));

    // The service.
    GroupRealtimeService::Dependencies deps;
    // Captures the port and both servers by reference; they are declared before the service and so
    // outlive it.
    deps.settings.read = [&] {
        return RealtimeSettings{QStringLiteral("http"), QStringLiteral("127.0.0.1"), port, server.appKey(),
                                api.baseUrl() + QStringLiteral("/api/v1")};
    };
    deps.token.read = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench-token"); };
    deps.authorizer = std::make_shared<HttpChannelAuthorizer>();
    deps.timers = &clock;
    // The dependencies are moved out here and should not be read afterwards.
    GroupRealtimeService service(std::move(deps));
    int received = 0;
    for (int g = 0; g < groups; ++g)
        service.subscribeGroup(QString::number(g), [&received](const QVariantMap&) { ++received; }, [](const QVariantMap&) {});
    // Asks the server, not the service: an event pushed to a channel before the server knows its
    // subscriber would not be delivered, and the count would never be reached.
    if (!waitUntil([&] { return server.subscribedChannels().size() == groups; })) {
        out << "realtime: the service did not subscribe every group\n";
        return 1;
    }

    const double serviceRate = pushAndMeasure(server, groups, events, [&] { return received; });

    // The service leaves every channel; a bare socket takes its place.
    for (int g = 0; g < groups; ++g)
        service.unsubscribeGroup(QString::number(g));
    // The old subscriptions have to be gone first, or the later check for all groups could be met
    // by the service's channels instead of the bare socket's.
    waitUntil([&] { return server.subscribedChannels().isEmpty(); });
    QWebSocket bare;
    int bareReceived = 0;
    QString bareSocketId;
    // Connected before open(), so the first frame cannot be missed. That frame carries the socket
    // id in "data", a string that is itself JSON, hence the two parses. Once the id is known, a
    // frame costs only the increment, which keeps the baseline bare.
    QObject::connect(&bare, &QWebSocket::textMessageReceived, [&](const QString& text) {
        ++bareReceived;
        if (bareSocketId.isEmpty()) {
            const auto frame = QJsonDocument::fromJson(text.toUtf8()).object();
            bareSocketId = QJsonDocument::fromJson(frame.value("data").toString().toUtf8()).object().value("socket_id").toString();
        }
    });
    bare.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7").arg(port).arg(server.appKey())));
    if (!waitUntil([&] { return !bareSocketId.isEmpty(); })) {
        out << "realtime: the bare socket did not connect\n";
        return 1;
    }
    for (int g = 0; g < groups; ++g) {
        const QString channel = QStringLiteral("private-group.%1").arg(g);
        // The signature is made from the socket id and the channel name, so subscribing has to
        // wait until the id has arrived.
        const QJsonObject data{{"channel", channel}, {"auth", QString::fromLatin1(server.signature(bareSocketId, channel))}};
        bare.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"event", "pusher:subscribe"}, {"data", data}}).toJson(QJsonDocument::Compact)));
    }
    // Expects the first frame plus one answer per group, 101 for 100 groups. Waiting for them all
    // keeps late answers from being counted as pushed events.
    if (!waitUntil([&] { return server.subscribedChannels().size() == groups && bareReceived >= groups + 1; })) {
        out << "realtime: the bare socket did not subscribe\n";
        return 1;
    }
    const int bareBase = bareReceived;
    const double bareRate = pushAndMeasure(server, groups, events, [&] { return bareReceived - bareBase; });
    bare.close();
    waitUntil([&] { return server.subscribedChannels().isEmpty(); });

    // The service subscribes every group again; then the server restarts on the same port.
    for (int g = 0; g < groups; ++g)
        service.subscribeGroup(QString::number(g), [&received](const QVariantMap&) { ++received; }, [](const QVariantMap&) {});
    // All channels must be up before the stop, so that the time below measures a recovery and not
    // a first subscription.
    waitUntil([&] { return server.subscribedChannels().size() == groups; });
    server.stop();
    // Lets the event loop handle the lost connection while the server is down. The stopwatch
    // starts afterwards, so these 200 ms are not in the result.
    QTest::qWait(200);
    QElapsedTimer restart;
    restart.start();
    server.start(port);
    // Ends when the server again lists every group, or gives up after the default 60 seconds; the
    // report then says "not reached" in place of a time.
    const bool back = waitUntil([&] { return server.subscribedChannels().size() == groups; });
    const double restartMs = restart.nsecsElapsed() / 1e6;

    out << "realtime: " << groups << " groups, " << events << " events\n";
    out << "  service callbacks: " << qRound(serviceRate) << " events/s\n";
    out << "  bare QWebSocket:   " << qRound(bareRate) << " frames/s\n";
    out << "  ratio service/bare: " << QString::number(serviceRate / bareRate, 'f', 2) << "\n";
    out << "  restart to all channels subscribed: "
        << (back ? QString::number(restartMs, 'f', 0) + QStringLiteral(" ms") : QStringLiteral("not reached")) << "\n";
    return 0;
}
