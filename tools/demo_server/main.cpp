// The local demo server: serves the demo fixtures on 127.0.0.1 so the app can
// be run and looked at without the real service.
//
//     demo_server [--port 8000] [--data <folder>] [--realtime-port 8080] [--realtime-demo-every 30]
//
// Beside the REST routes it runs the fake channel server and signs channel
// authorisations at "/api/v1/broadcasting/auth" with the same secret; every
// few seconds it posts a demo chat message to each subscribed group channel,
// so that live events can be watched in the app.
#include "demo_alkitab.h"
#include "demo_admin.h"
#include "demo_menu_bacaan.h"
#include "demo_auth.h"
#include "demo_feedback.h"
#include "demo_dashboard.h"
#include "demo_group_detail.h"
#include "demo_group_settings.h"
#include "demo_groups.h"
#include "demo_join_codes.h"
#include "demo_profile.h"
#include "demo_readings.h"
#include "demo_statistics.h"
#include "demo_storage.h"
#include "demo_routes.h"
#include "demo_wa_verify.h"
#include "demo_tutorial.h"
#include "fake_api_server.h"
#include "fake_channel_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

// Routes are installed first, then the server listens, then the channel server and the timer are
// set up, and exec() keeps them running. The slots hold references to locals of this function,
// which stay valid because it does not return before exec() does.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"),
                      QStringLiteral("8000")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Fixture folder."), QStringLiteral("folder"),
                      QStringLiteral(TAVELIN_DEMO_DATA_DIR)});
    parser.addOption({QStringLiteral("realtime-port"), QStringLiteral("Channel server port on 127.0.0.1 (0: none)."),
                      QStringLiteral("port"), QStringLiteral("8080")});
    parser.addOption({QStringLiteral("realtime-demo-every"),
                      QStringLiteral("Seconds between demo chat events on subscribed channels (0: none)."),
                      QStringLiteral("seconds"), QStringLiteral("30")});
    // Ends the process here for --help or an unknown option, before a port is opened.
    parser.process(application);

    FakeApiServer server;
    QString error;
    // Reads the *.json files directly in the data folder, not in its subfolders, so "tutorial" and
    // "storage" below it are not searched. Problems are collected and printed later, and do not
    // stop the server.
    const int routes = loadFixtureRoutes(server, parser.value(QStringLiteral("data")), &error);
    installDemoAuthAccounts(server);
    installDemoWaVerify(server);
    installDemoGroupDetail(server);
    installDemoAlkitab(server);
    installDemoGroups(server);
    installDemoProfile(server);
    installDemoAdmin(server);
    installDemoFeedback(server);
    installDemoMenuBacaan(server);
    installDemoJoinCodes(server);
    installDemoDashboard(server);
    installDemoGroupSettings(server);
    installDemoReadings(server);
    installDemoStatistics(server);
    installDemoTutorials(server, parser.value(QStringLiteral("data")) + QStringLiteral("/tutorial"));
    installDemoStorage(server, parser.value(QStringLiteral("data")) + QStringLiteral("/storage"));
    QTextStream err(stderr);
    if (!error.isEmpty())
        err << error;

    const quint16 port = server.start(parser.value(QStringLiteral("port")).toUShort());
    if (port == 0) {
        err << "demo server: cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << "\n";
        return 1;
    }
    QObject::connect(&server, &FakeApiServer::requestReceived, &server, [&err](const RecordedRequest& request) {
        err << request.method << ' ' << request.path << "\n";
        // The text stream buffers its output, so without the flush a request could appear in the
        // log long after it arrived.
        err.flush();
    });
    FakeChannelServer channels(QStringLiteral("hmka3nufqybrsiwtocpa"));
    // Text that is not a number and values above 65535 read as 0, and 0 skips both the channel
    // server and its authorisation route.
    if (const quint16 realtimePort = parser.value(QStringLiteral("realtime-port")).toUShort()) {
        // Unlike a failure on the main port, this one is only reported, and the REST routes go on
        // without live events.
        if (channels.start(realtimePort) == 0)
            err << "demo server: cannot listen for realtime on 127.0.0.1:" << realtimePort << "\n";
        else
            err << "demo server: channel server on ws://127.0.0.1:" << channels.port() << "\n";
        channels.installAuthRoute(server, QStringLiteral("/api/v1/broadcasting/auth"));
    }
    installDemoGroupChat(server, channels);
    installDemoGroupChatTools(server, channels);
    QTimer demoEvents;
    int demoId = 900000;
    QObject::connect(&demoEvents, &QTimer::timeout, &channels, [&channels, &demoId] {
        // The list is asked for on each tick, so it follows subscriptions as they change; with
        // none, nothing is sent.
        for (const QString& channel : channels.subscribedChannels()) {
            // The entries are evaluated from first to last, so `demoId` is raised before the
            // content reads it: the first message has id 900001 and the text "Pesan demo 900001".
            // With the content above the id, the text would show the previous number. Each
            // channel's message gets its own id.
            const QJsonObject item{{QStringLiteral("id"), ++demoId},
                                   {QStringLiteral("type"), QStringLiteral("chat")},
                                   {QStringLiteral("user_id"), 0},
                                   {QStringLiteral("user"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Demo")}}},
                                   {QStringLiteral("content"), QStringLiteral("Pesan demo %1").arg(demoId)},
                                   {QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
            channels.push(channel, QStringLiteral("GroupActivityCreated"), QJsonObject{{QStringLiteral("history"), item}});
        }
    });
    // An interval that is 0, negative or not a number leaves the timer off, as does a channel
    // server without a port. The option is in seconds and the timer in milliseconds, so 30 becomes
    // 30000.
    if (const int every = parser.value(QStringLiteral("realtime-demo-every")).toInt(); every > 0 && channels.port())
        demoEvents.start(every * 1000);
    // The count covers the fixture routes only, not those added by the install functions.
    err << "demo server: " << routes << " routes on " << server.baseUrl() << "\n";
    err.flush();
    return application.exec();
}
