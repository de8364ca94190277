// The local demo server: serves the demo fixtures on 127.0.0.1 so the app can
// be run and looked at without the real service.
//
//     demo_server [--port 8000] [--data <folder>]
#include "demo_auth.h"
#include "demo_routes.h"
#include "fake_api_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"),
                      QStringLiteral("8000")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Fixture folder."), QStringLiteral("folder"),
                      QStringLiteral(TAVELIN_DEMO_DATA_DIR)});
    parser.process(application);

    FakeApiServer server;
    QString error;
    const int routes = loadFixtureRoutes(server, parser.value(QStringLiteral("data")), &error);
    installDemoAuthAccounts(server);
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
        err.flush();
    });
    err << "demo server: " << routes << " routes on " << server.baseUrl() << "\n";
    err.flush();
    return application.exec();
}
