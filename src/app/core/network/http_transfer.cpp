/*
 * Runs one network request from start to finish and reports it through a shared TransferOutcome.
 * Reply signals drive the timers and, for downloads, move arriving bytes into a file. The normal
 * end, cancel() and timeOut() lead through abort() or the finished signal to complete(), which
 * fills the outcome; finish() then marks it done and queues the waiting coroutine. Flags such as
 * timedOut are set before abort(), because complete() runs inside that call and reads them. The
 * transfer deletes itself afterwards, so waiters hold the outcome, not the transfer.
 */
#include "http_transfer.h"

#include "secure_http_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QSslConfiguration>

using namespace Qt::StringLiterals;

namespace {

// Neither stores nor sends cookies: every request carries only what its
// client gives it.
class NoCookieJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace

namespace http_transfer {

QNetworkAccessManager* newManager(QObject* parent)
{
    auto* manager = new QNetworkAccessManager(parent);
    manager->setCookieJar(new NoCookieJar(manager));
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    // HttpTransfer deletes its replies itself, after reading the results out of them.
    manager->setAutoDeleteReplies(false);
    return manager;
}

QNetworkAccessManager& sharedManager()
{
    // The manager belongs to the application object and goes with it. The QPointer then turns
    // null, so a later call creates a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = newManager(QCoreApplication::instance());
    return *shared;
}

void acceptPinned(QNetworkReply* reply, const QStringList& pins)
{
    const QUrl url = reply->url();
    // A URL without a port is checked under its scheme's default, 443 for https.
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    if (SecureHttpClient::acceptsCertificate(reply->sslConfiguration().peerCertificate(), url.host(), port, pins))
        reply->ignoreSslErrors();
}

// An abort() also arrives here as Cancelled, whatever caused it; callers that know of a time-out
// must override the result.
HttpFailureKind classify(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpFailureKind::Timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailureKind::Tls;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownProxyError:
        return HttpFailureKind::Connection;
    case QNetworkReply::OperationCanceledError:
        return HttpFailureKind::Cancelled;
    default:
        return HttpFailureKind::Other;
    }
}

QString describe(HttpFailureKind kind, const QString& detail)
{
    switch (kind) {
    case HttpFailureKind::Timeout: return u"Connection timed out"_s;
    case HttpFailureKind::Connection: return u"Connection failed: "_s + detail;
    case HttpFailureKind::Tls: return u"Secure connection failed: "_s + detail;
    case HttpFailureKind::Cancelled: return u"Request cancelled"_s;
    case HttpFailureKind::BadStatus: return detail;
    case HttpFailureKind::Other: break;
    }
    return detail.isEmpty() ? u"Request failed"_s : detail;
}

} // namespace http_transfer

// Expects the method in upper case, since the branches below compare it exactly.
HttpTransfer* HttpTransfer::start(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url,
                                  HttpHeaders headers, const HttpBody& body, bool pinned,
                                  const http_transfer::Timeouts& timeouts, QObject* parent)
{
    QNetworkRequest request(url);
    body.applyContentType(headers);
    // setRawHeader() overwrites a header of the same name, so the last entry in the list wins.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (pinned && url.scheme() == QLatin1String("https")) {
        // Trust no authority: every certificate goes to the pin check.
        auto configuration = QSslConfiguration::defaultConfiguration();
        // With no authorities, verification reports errors even for a certificate that would
        // normally pass. That raises sslErrors, whose handler compares the pins.
        configuration.setCaCertificates({});
        request.setSslConfiguration(configuration);
    }

    QNetworkReply* reply = nullptr;
    if (body.kind() == HttpBody::Kind::Multipart) {
        QHttpMultiPart* multiPart = body.buildMultipart();
        if (method == "POST")
            reply = manager.post(request, multiPart);
        else if (method == "PUT")
            reply = manager.put(request, multiPart);
        else
            reply = manager.sendCustomRequest(request, method, multiPart);
        // The reply reads the parts while uploading, so they must live as long as it does; as its
        // child they are deleted with it.
        multiPart->setParent(reply);
    } else if (method == "GET") {
        reply = manager.get(request);
    } else if (method == "POST") {
        reply = manager.post(request, body.data());
    } else if (method == "PUT") {
        reply = manager.put(request, body.data());
    } else if (method == "DELETE" && body.kind() == HttpBody::Kind::None) {
        // deleteResource() takes no body, so a DELETE with one falls through to the custom
        // request, as does PATCH.
        reply = manager.deleteResource(request);
    } else {
        reply = manager.sendCustomRequest(request, method, body.data());
    }
    return new HttpTransfer(reply, timeouts, parent);
}

HttpTransfer::HttpTransfer(QNetworkReply* reply, const http_transfer::Timeouts& timeouts, QObject* parent)
    : QObject(parent), outcome(std::make_shared<TransferOutcome>()), reply_(reply)
{
    receiveTimeout_ = timeouts.receive;
    connectTimer_.setSingleShot(true);
    receiveTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] { timeOut(); });
    connect(&receiveTimer_, &QTimer::timeout, this, [this] { timeOut(); });

    connect(reply, &QNetworkReply::finished, this, [this] { complete(); });
    // Once the request is sent, the wait for the server begins: the connect timer stops and the
    // receive timer starts.
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        connected();
        armReceiveTimer();
    });
    connect(reply, &QNetworkReply::encrypted, this, [this] { connected(); });
    // Sent bytes prove a connection; a report of 0 bytes does not, so it leaves the connect timer
    // running.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0)
            connected();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { dataArrived(); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) { dataArrived(); });

    // Without a connect limit the transfer counts as connected at once, which makes connected() a
    // no-op.
    if (timeouts.connect)
        connectTimer_.start(*timeouts.connect);
    else
        connected_ = true;
}

HttpTransfer::~HttpTransfer()
{
    closeSink();
    if (reply_) {
        // Disconnecting first keeps abort() from calling complete() on an object under
        // destruction. The block below then ends the outcome, so that a waiting coroutine is still
        // resumed.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    if (!outcome->done) {
        outcome->cancelled = true;
        finish();
    }
}

void HttpTransfer::cancel()
{
    if (outcome->done)
        return;
    // Set before abort(), so that complete() records no status and the request fails as Cancelled
    // even if headers had arrived.
    outcome->cancelled = true;
    if (reply_)
        reply_->abort();  // finishes the reply: complete() runs
    // Covers the case of no reply, where nothing else would wake the waiter.
    if (!outcome->done)
        finish();
}

void HttpTransfer::connected()
{
    if (connected_)
        return;
    connected_ = true;
    connectTimer_.stop();
}

void HttpTransfer::armReceiveTimer()
{
    // Starting a running timer restarts it, so the limit applies to each gap between arrivals, not
    // the whole transfer: with 30 s, a download of several minutes goes on while data keeps
    // coming.
    if (receiveTimeout_ && !outcome->done)
        receiveTimer_.start(*receiveTimeout_);
}

void HttpTransfer::dataArrived()
{
    connected();
    armReceiveTimer();
}

void HttpTransfer::timeOut()
{
    if (outcome->done)
        return;
    // abort() makes the network error read as cancelled; this flag is what tells a time-out apart.
    outcome->timedOut = true;
    if (reply_)
        reply_->abort();
    if (!outcome->done)
        finish();
}

void HttpTransfer::complete()
{
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    // The reply is already finished here, so a write error found below must not abort it again.
    completing_ = true;
    if (sink_ && !outcome->done && !outcome->timedOut && !outcome->cancelled) {
        // Takes up the bytes not yet drained. An accepted reply without a body may bring no
        // readyRead, and this call then creates the empty file.
        if (openSinkIfAccepted())
            drainIntoSink();
        // A transport failure after the headers (the connection broke) or
        // fewer bytes than announced: the body was cut short. A compressed
        // body announces its compressed length, so only its end counts.
        const auto error = reply->error();
        // The range covers the network-layer errors, numbered below the proxy errors. HTTP status
        // errors such as a 404 have higher numbers and do not mean a broken body.
        if (outcome->fileOpened && error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
            outcome->cutShort = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (outcome->fileOpened && length.isValid() && !reply->hasRawHeader("Content-Encoding")
            && outcome->bytesWritten < length.toLongLong())
            outcome->cutShort = true;
    }
    // Must run before the outcome is finished: the last flush can still fail and set writeError,
    // and the file must be closed before the coroutine may remove it.
    closeSink();
    if (!outcome->done) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        outcome->error = reply->error();
        outcome->errorString = reply->errorString();
        // After a time-out or a cancel, a status already received is ignored, so half a reply
        // never counts as an answer.
        if (status.isValid() && !outcome->timedOut && !outcome->cancelled) {
            outcome->hasStatus = true;
            outcome->status = status.toInt();
            outcome->headers = reply->rawHeaderPairs();
            outcome->body = reply->readAll();
        }
    }
    // Cleared before the deferred deletion, so a second call returns at the top and the destructor
    // leaves this reply alone.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (!outcome->done)
        finish();
    deleteLater();
}

// Marks the outcome done and resumes the waiting coroutine from the event
// loop, never from inside the caller that ended the transfer (it may be a
// destructor).
void HttpTransfer::finish()
{
    connectTimer_.stop();
    receiveTimer_.stop();
    outcome->done = true;
    // Taking the handle out of the outcome ensures a single resume. The call is bound to the
    // application object, so it still runs when this transfer is gone.
    if (auto waiter = std::exchange(outcome->waiter, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

void HttpTransfer::streamTo(http_transfer::DownloadSink sink)
{
    sink_ = std::move(sink);
    if (reply_) {
        // Bytes are taken as they arrive: the reply holds little at a time.
        reply_->setReadBufferSize(256 * 1024);
        connect(reply_, &QNetworkReply::readyRead, this, [this] {
            if (openSinkIfAccepted())
                drainIntoSink();
        });
    }
}

// Decides once, on the first bytes of the final reply: a status that passes
// opens the file; any other keeps the body in memory for the failure.
bool HttpTransfer::openSinkIfAccepted()
{
    if (sinkDecided_)
        return outcome->fileOpened;
    if (!reply_ || !sink_)
        return false;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status yet leaves the decision open for a later call.
    if (!status.isValid())
        return false;
    sinkDecided_ = true;
    if (sink_->accepts && !sink_->accepts(status.toInt()))
        return false;
    file_ = std::make_unique<QFile>(sink_->filePath);
    // Truncation happens here, after the status was accepted, so a refused reply leaves an
    // existing file as it was.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        outcome->writeError = file_->errorString();
        file_.reset();
        if (!completing_)
            reply_->abort();
        return false;
    }
    outcome->fileOpened = true;
    return true;
}

void HttpTransfer::drainIntoSink()
{
    // After a failed write, abort() leads through complete() back to this method; the writeError
    // test stops it from writing again.
    if (!reply_ || !file_ || !outcome->writeError.isEmpty())
        return;
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty())
        return;
    // A short write counts as a failure too, for instance when the disk is full.
    if (file_->write(chunk) != chunk.size()) {
        outcome->writeError = file_->errorString();
        if (!completing_)
            reply_->abort();
        return;
    }
    outcome->bytesWritten += chunk.size();
    if (sink_->progress) {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // Qt unpacks a compressed body itself, so the bytes written could exceed the announced
        // length; the total is then given as -1. Uncompressed, 500 of 2000 bytes are reported as
        // (500, 2000).
        const qint64 total = length.isValid() && !reply_->hasRawHeader("Content-Encoding") ? length.toLongLong() : -1;
        sink_->progress(outcome->bytesWritten, total);
    }
}

void HttpTransfer::closeSink()
{
    if (!file_)
        return;
    // Buffered bytes may fail only at this point. An earlier write error is kept, as it is the
    // first cause.
    if (!file_->flush() && outcome->writeError.isEmpty())
        outcome->writeError = file_->errorString();
    file_->close();
    file_.reset();
}
