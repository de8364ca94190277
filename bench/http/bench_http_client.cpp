// The cost of HttpClient per request over loopback, beside a bare
// QNetworkAccessManager request to the same route, in one run.
#include "core/network/http_client.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class PingServer final : public QAbstractHttpServer
{
protected:
    // The path is not looked at: any request gets the same 200 JSON body, so both sides receive
    // equal bytes. Returning true marks the request as handled, which keeps missingHandler out of
    // play.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        auto responder = makeResponder(request, socket);
        responder.write(QByteArrayLiteral(R"({"data":{"pong":true},"meta":{"status":200,"message":"OK"}})"),
                        "application/json");
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}
};

// The manager is held by reference across every suspension, so it must outlive the task; the url
// is copied into the coroutine frame.
QCoro::Task<> bareRequests(QNetworkAccessManager& manager, QUrl url, int count)
{
    for (int i = 0; i < count; ++i) {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json");
        QNetworkReply* reply = manager.get(request);
        // Suspends until the reply has finished, so the next GET starts only after this one and
        // there is one request in flight at a time.
        co_await reply;
        (void)reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        (void)reply->readAll();
        // The coroutine can be resumed from inside the reply's own finished signal, where a direct
        // delete would destroy the object that is still emitting.
        reply->deleteLater();
    }
}

QCoro::Task<> clientRequests(HttpClient& client, int count)
{
    for (int i = 0; i < count; ++i)
        (void)co_await client.get(QStringLiteral("/ping"));
}

// Runs a task to its end on the event loop; returns microseconds per request.
double timed(QCoro::Task<> task, int count)
{
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    // The lambda captures nothing, as captures would die with the closure while the coroutine is
    // suspended. The task moves into the coroutine's frame, and the flag refers to a local that
    // outlives it because the loop below waits for it.
    [](QCoro::Task<> t, bool& flag) -> QCoro::Task<> {
        co_await std::move(t);
        flag = true;
    }(std::move(task), done);
    // WaitForMoreEvents blocks until something arrives, so waiting does not spin the processor.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Nanoseconds to microseconds, then per request: 250,000,000 ns over 1000 requests gives 250.
    // The count must match the one given to the task, since it is only a divisor here.
    return double(timer.nsecsElapsed()) / 1000.0 / count;
}

// Sorts its own copy, so the caller's order stays. With five rounds it takes index 2, the third
// smallest; the list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0 and is raised to 10.
    const int count = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;
    const int rounds = 5;

    PingServer server;
    // Port 0 lets the system pick a free port; a result of 0 means that listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port) {
        std::fprintf(stderr, "could not listen\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port);

    QNetworkAccessManager manager;
    HttpOptions options;
    options.baseUrl = base;
    options.connectTimeout = std::chrono::seconds(30);
    options.receiveTimeout = std::chrono::seconds(30);
    options.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    options.statusTest = status_tests::below500;
    HttpClient client(options);

    // Warm-up: connections, TLS-free sockets, allocations.
    timed(bareRequests(manager, QUrl(base + QStringLiteral("/ping")), 50), 50);
    timed(clientRequests(client, 50), 50);

    std::vector<double> bare;
    std::vector<double> wrapped;
    // Both sides run in each round, so a slow drift of the machine touches both medians alike.
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(timed(bareRequests(manager, QUrl(base + QStringLiteral("/ping")), count), count));
        wrapped.push_back(timed(clientRequests(client, count), count));
    }
    const double bareUs = median(bare);
    const double clientUs = median(wrapped);
    std::printf("HttpClient overhead over loopback, %d sequential GET requests x %d rounds (median)\n", count, rounds);
    std::printf("  bare QNetworkAccessManager: %8.1f us/request\n", bareUs);
    std::printf("  HttpClient (screen recipe): %8.1f us/request\n", clientUs);
    std::printf("  ratio HttpClient / bare:    %8.2f\n", clientUs / bareUs);
    return 0;
}
