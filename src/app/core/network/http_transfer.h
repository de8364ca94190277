#pragma once

#include "http_body.h"
#include "http_reply.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;

// The transfer layer of HttpClient: connection pools, one request on the
// wire with its time-outs and abort, certificate pins, and how a failed
// transfer is named.
namespace http_transfer {

// A pool of connections that neither stores nor sends cookies and follows
// redirects only within the origin.
QNetworkAccessManager* newManager(QObject* parent);
// The pool that every client without pins shares.
QNetworkAccessManager& sharedManager();
// Accepts the reply's certificate when it matches one of the pins exactly
// (called on the manager's sslErrors; otherwise the handshake fails).
void acceptPinned(QNetworkReply* reply, const QStringList& pins);

HttpFailureKind classify(QNetworkReply::NetworkError error);
// The client's own short text of a failure (never headers or bodies).
QString describe(HttpFailureKind kind, const QString& detail);

struct Timeouts
{
    // No limit when none.
    std::optional<std::chrono::milliseconds> connect;
    std::optional<std::chrono::milliseconds> receive;
};

// Where a streamed body goes: the file is opened (and truncated) only once
// the reply's status passed `accepts`; a refused reply keeps its body in
// memory as usual. `progress` hears (bytes written, total or -1) after each
// write.
struct DownloadSink
{
    QString filePath;
    std::function<bool(int status)> accepts;
    std::function<void(qint64 received, qint64 total)> progress;
};

} // namespace http_transfer

// What a finished transfer leaves for its awaiting coroutine: copied out of
// the reply at once, because the reply goes away with its client.
struct TransferOutcome
{
    bool done = false;
    std::coroutine_handle<> waiter;

    bool hasStatus = false;
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    bool timedOut = false;
    bool cancelled = false;

    // A streamed body (HttpTransfer::streamTo): whether the file was opened,
    // how much went into it, a write failure, and a body that ended before
    // its announced length or by a broken connection.
    bool fileOpened = false;
    qint64 bytesWritten = 0;
    QString writeError;
    bool cutShort = false;
};

// Holds only plain pointers: it is awaited as a braced temporary, which g++ 12
// destroys twice (docs/coroutines.md). The coroutine keeps the outcome alive.
struct TransferAwaiter
{
    bool* done;
    std::coroutine_handle<>* waiter;

    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { *waiter = handle; }
    void await_resume() const noexcept {}
};

// One request under way: its reply, its time-out timers and its outcome.
// Destroying or cancelling it aborts the reply; the waiting coroutine always
// resumes, later, from the event loop.
class HttpTransfer : public QObject
{
public:
    // Puts the request on the wire. `pinned`: an https request trusts no
    // certificate authority, so every certificate goes to the manager's
    // sslErrors and from there to `acceptPinned`. Throws HttpException when
    // the body cannot be built (an unreadable file).
    static HttpTransfer* start(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url,
                               HttpHeaders headers, const HttpBody& body, bool pinned,
                               const http_transfer::Timeouts& timeouts, QObject* parent);

    HttpTransfer(QNetworkReply* reply, const http_transfer::Timeouts& timeouts, QObject* parent);
    ~HttpTransfer() override;

    void cancel();
    bool isDone() const { return outcome->done; }

    // Streams the body into a file instead of memory (call right after
    // start(), before the event loop runs).
    void streamTo(http_transfer::DownloadSink sink);

    std::shared_ptr<TransferOutcome> outcome;

private:
    void connected();
    void armReceiveTimer();
    void dataArrived();
    void timeOut();
    void complete();
    void finish();
    bool openSinkIfAccepted();
    void drainIntoSink();
    void closeSink();

    QPointer<QNetworkReply> reply_;
    std::optional<http_transfer::DownloadSink> sink_;
    std::unique_ptr<QFile> file_;
    bool sinkDecided_ = false;
    bool completing_ = false;
    QTimer connectTimer_;
    QTimer receiveTimer_;
    std::optional<std::chrono::milliseconds> receiveTimeout_;
    bool connected_ = false;
};
