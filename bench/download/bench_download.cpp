// A large download over loopback streamed into a file: HttpClient::download
// beside a bare QNetworkAccessManager reply written to a file as it arrives,
// in one run. Prints the time, the throughput, their ratio, and how far the
// resident memory rose above its level before each download (it should stay
// flat: the body never lies whole in memory).
//
//     bench_download [megabytes = 200]
#include "fake_api_server.h"

#include "core/network/http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <cstdio>
#include <functional>

namespace {

// Takes the figure from the VmRSS line of /proc/self/status, in kB. Where that file can't be
// opened or has no such line the result is 0, so a measured rise then prints as 0 too.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmRSS:", six characters, is cut off, so "VmRSS:   51200 kB" becomes "51200 kB" after
        // trimming and 51200 after the split.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct Run
{
    double seconds = 0;
    qint64 bytes = 0;
    // Highest sample minus the level at the start of the run; never negative, because the peak
    // starts at that level.
    qint64 peakRiseKb = 0;
};

// Runs `task` to its end while sampling the resident memory every 10 ms.
Run measure(const std::function<QCoro::Task<qint64>()>& start)
{
    Run run;
    const qint64 before = residentKb();
    qint64 peak = before;
    QTimer sampler;
    // The timer fires only while events are processed, so samples fall between the transfer's own
    // callbacks on this thread.
    QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak, residentKb()); });
    sampler.start(10);
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    // The closure is kept in a named local because the coroutine reads its captures after each
    // suspension; a temporary closure would be gone by then.
    auto body = [&]() -> QCoro::Task<> {
        auto task = start();
        run.bytes = co_await std::move(task);
        done = true;
    };
    auto running = body();
    // Network replies, the sampler and the coroutine's resumption all run from this loop, so it
    // turns until the body sets `done`.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    run.seconds = timer.nsecsElapsed() / 1e9;
    sampler.stop();
    // One more sample catches growth after the last 10 ms tick, or in a run shorter than one tick.
    run.peakRiseKb = std::max(peak, residentKb()) - before;
    return run;
}

// `url` and `path` are taken by value so that they live in the coroutine frame across the
// suspension; `manager` must outlive the task.
QCoro::Task<qint64> bareDownload(QNetworkAccessManager& manager, QUrl url, QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return 0;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    // With a full 256 KiB buffer the reply stops reading from the socket until it is drained,
    // which keeps the baseline's memory bounded as well.
    reply->setReadBufferSize(256 * 1024);
    qint64 written = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] { written += file.write(reply->readAll()); });
    co_await reply;
    // Bytes that came in without a further readyRead are still in the buffer when the reply
    // finishes.
    written += file.write(reply->readAll());
    reply->deleteLater();
    co_return written;
}

QCoro::Task<qint64> clientDownload(HttpClient& client, QString path)
{
    auto transfer = client.download(QStringLiteral("/big"), path);
    const HttpDownload done = co_await std::move(transfer);
    co_return done.bytes;
}

void print(const char* name, const Run& run)
{
    // Throughput is in decimal megabytes: 209,715,200 bytes in 2 s print as 104.9 MB/s. The memory
    // rise is divided by 1024 instead.
    std::printf("%-28s %8.3f s  %8.1f MB/s  memory rise %7.1f MB\n", name, run.seconds,
                run.bytes / 1e6 / std::max(run.seconds, 1e-9), run.peakRiseKb / 1024.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const qint64 total = megabytes * 1024 * 1024;

    // Declared before the server, whose handler refers to it, so it is destroyed after the server.
    const QByteArray pattern(256 * 1024, 'x');
    FakeApiServer server;
    server.on("GET", QStringLiteral("/big"), [&](const RecordedRequest&) {
        FakeStream stream;
        stream.chunkBytes = pattern.size();
        stream.totalBytes = total;
        // Each chunk is cut from the one pattern, so the server never builds the whole body; a
        // shorter last chunk takes just its first `size` bytes.
        stream.generate = [&pattern](qint64, qint64 size) { return pattern.left(size); };
        return FakeResponse::streamed(200, {}, stream);
    });
    server.start();
    QTemporaryDir folder;

    QNetworkAccessManager manager;
    const QUrl url(server.baseUrl() + QStringLiteral("/big"));
    const QString barePath = folder.filePath(QStringLiteral("bare.bin"));
    const QString clientPath = folder.filePath(QStringLiteral("client.bin"));

    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);

    // Warm-up: connections, code paths.
    (void)measure([&] { return bareDownload(manager, url, barePath); });
    (void)measure([&] { return clientDownload(client, clientPath); });

    const Run bare = measure([&] { return bareDownload(manager, url, barePath); });
    const Run ours = measure([&] { return clientDownload(client, clientPath); });

    std::printf("download of %lld MB over loopback into a file\n", static_cast<long long>(megabytes));
    print("QNetworkAccessManager", bare);
    print("HttpClient::download", ours);
    std::printf("time ratio (HttpClient / bare): %.2f\n", ours.seconds / std::max(bare.seconds, 1e-9));
    // Both byte counts must match the requested total, and the client's file is also checked on
    // disk. A mismatch turns into exit code 1, so a fast but truncated run doesn't pass.
    const bool complete = bare.bytes == total && ours.bytes == total && QFile(clientPath).size() == total;
    std::printf("files complete: %s\n", complete ? "yes" : "NO");
    return complete ? 0 : 1;
}
