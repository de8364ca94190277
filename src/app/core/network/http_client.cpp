/*
 * Turns a method, a path and options into an HTTP reply or a thrown HttpException, as a coroutine.
 * A request is resolved against the base URL, shown to the onRequest hooks, and handed to an
 * HttpTransfer, which does the network work and deletes itself. The coroutine meanwhile waits on
 * the shared TransferOutcome and then judges it: an accepted status is returned, the rest is
 * thrown. The client may be destroyed during a wait, so code after a co_await works with local
 * copies and the QPointer `self` before it touches members. Pins decide which access manager
 * carries a request, at the moment it starts.
 */
#include "http_client.h"

#include "http_transfer.h"

#include "core/utils/console.h"

#include <QFile>
#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace status_tests {
// Upper bounds are exclusive: 499 passes here and 500 does not. A 304 passes this test and
// from200To499 but fails the other two.
bool below500(int status) { return status < 500; }
bool from200To499(int status) { return status >= 200 && status < 500; }
bool success2xx(int status) { return status >= 200 && status < 300; }
bool only200(int status) { return status == 200; }
} // namespace status_tests

// The slash is encoded too, so a value cannot add path levels. Percent-encoded output is plain
// ASCII, hence the Latin-1 conversion.
QString pathSegment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

HttpHeaders bearer(const QString& token)
{
    return {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()}};
}

namespace {

bool isAbsoluteHttpUrl(const QString& path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Missing ports are filled in from the scheme first, so an https URL without a port equals one
// with port 443. An http and an https URL differ whatever their ports.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const int defaultPortA = a.scheme() == QLatin1String("https") ? 443 : 80;
    const int defaultPortB = b.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPortA) == b.port(defaultPortB);
}

} // namespace

HttpClient::HttpClient(HttpOptions options, QObject* parent) : QObject(parent), options_(std::move(options))
{
    // Pins from the options must pass through setPinnedSha256(), which creates the private
    // manager. Otherwise isPinned() would be true while manager() still returned the shared one.
    if (!options_.pinnedSha256.isEmpty()) {
        const auto pins = options_.pinnedSha256;
        options_.pinnedSha256.clear();
        setPinnedSha256(pins);
    }
}

HttpClient::~HttpClient()
{
    // The waiting coroutines resume later from the event loop, when their `self` pointer is
    // already null, so they skip the hooks.
    abortAll();
}

void HttpClient::setPinnedSha256(const QStringList& pins)
{
    if (pins.isEmpty())
        return;
    options_.pinnedSha256 = pins;
    // The manager is created once. Its handler reads the pin list when an SSL error arrives, so a
    // later call replaces the pins without a second connection to the signal.
    if (!ownManager_) {
        ownManager_ = http_transfer::newManager(this);
        connect(ownManager_, &QNetworkAccessManager::sslErrors, this,
                [this](QNetworkReply* reply, const QList<QSslError>&) {
                    http_transfer::acceptPinned(reply, options_.pinnedSha256);
                });
    }
}

QNetworkAccessManager& HttpClient::manager()
{
    return ownManager_ ? *ownManager_ : http_transfer::sharedManager();
}

int HttpClient::inFlightCount() const
{
    int count = 0;
    for (const auto& transfer : transfers_) {
        // A finished transfer lingers until its deferred deletion, so a non-null pointer alone
        // does not mean it is still running.
        if (transfer && !transfer->isDone())
            ++count;
    }
    return count;
}

void HttpClient::abortAll()
{
    // The list is emptied before the first cancel(), so nothing reached from there meets old
    // entries. A moved-from vector has no specified content, hence the clear().
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& transfer : transfers) {
        if (transfer)
            transfer->cancel();
    }
}

QUrl HttpClient::resolve(const QString& path, const QList<QPair<QString, QString>>& query) const
{
    QString text;
    if (isAbsoluteHttpUrl(path)) {
        text = path;
    } else {
        // Base and path are joined with one slash: "api/" with "/groups" and "api" with "groups"
        // both give "api/groups". An empty base or an empty path adds no slash.
        text = options_.baseUrl;
        if (text.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
            text.chop(1);
        else if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')) && !path.isEmpty() && !path.startsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        text += path;
    }
    QUrl url(text, QUrl::TolerantMode);
    // New parameters follow a query already in the path: "a=1" plus the pair b, "x y" gives
    // "a=1&b=x%20y". The pairs are encoded by hand, so StrictMode is used to take the percent
    // signs as they are.
    if (!query.isEmpty()) {
        QString encoded = url.query(QUrl::FullyEncoded);
        for (const auto& [key, value] : query) {
            if (!encoded.isEmpty())
                encoded += QLatin1Char('&');
            encoded += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
                + QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        url.setQuery(encoded, QUrl::StrictMode);
    }
    return url;
}

HttpTransfer* HttpClient::start(const HttpRequest& request, const HttpBody& body)
{
    const http_transfer::Timeouts timeouts{options_.connectTimeout, options_.receiveTimeout};
    auto* transfer = HttpTransfer::start(manager(), request.method, request.url, request.headers, body, isPinned(),
                                         timeouts, this);
    // Finished and deleted transfers are dropped on each start, which keeps the list from growing
    // over the client's life.
    std::erase_if(transfers_, [](const QPointer<HttpTransfer>& t) { return !t || t->isDone(); });
    transfers_.emplace_back(transfer);
    return transfer;
}

HttpRequest HttpClient::prepare(const QByteArray& method, const QString& path, const HttpRequestOptions& options) const
{
    HttpRequest request;
    request.method = method.toUpper();
    request.path = path;
    request.url = resolve(path, options.query);
    request.underBaseUrl = !isAbsoluteHttpUrl(path) || sameOrigin(request.url, QUrl(options_.baseUrl));
    request.headers = options_.headers;
    // Per-request headers replace defaults by case-insensitive name: "accept" in the options
    // displaces a default "Accept". For a name given twice, the last value stays.
    for (const auto& [name, value] : options.headers)
        http_headers::set(request.headers, name, value);
    return request;
}

// Goes through the same stages as send(), but the transfer writes the body to the file while this
// coroutine waits. The endings are tested in a fixed order: write error, whole file, cut-off file,
// refused status, transport failure.
QCoro::Task<HttpDownload> HttpClient::download(QString path, QString filePath, DownloadProgress progress,
                                               HttpRequestOptions options)
{
    QPointer<HttpClient> self(this);
    const auto interceptors = options_.interceptors;
    const auto statusTest = options_.statusTest;
    HttpRequest request = prepare("GET", path, options);

    for (const auto& interceptor : interceptors) {
        if (!interceptor.onRequest)
            continue;
        try {
            co_await interceptor.onRequest(request);
        } catch (const std::exception& e) {
            console::line(u"[HTTP] request hook failed: "_s + QString::fromUtf8(e.what()));
        }
        // The hook may have suspended while the client was destroyed. start() would then use a
        // dead object, so the request ends here as Cancelled, before any transfer exists.
        if (!self)
            throw HttpException(HttpFailureKind::Cancelled, http_transfer::describe(HttpFailureKind::Cancelled, {}));
    }

    auto* transfer = start(request, HttpBody());
    // The sink is attached before the coroutine suspends, so it is in place when the event loop
    // delivers the first bytes.
    transfer->streamTo(http_transfer::DownloadSink{filePath, statusTest, std::move(progress)});
    // The transfer deletes itself on completion. This share keeps the outcome alive, and the
    // awaiter points into it.
    const std::shared_ptr<TransferOutcome> outcome = transfer->outcome;
    // coroutine-shape-ok: the awaiter holds only plain pointers, nothing to destroy
    co_await TransferAwaiter{&outcome->done, &outcome->waiter};

    std::optional<HttpException> failure;
    // Tested first because a failed write aborts the reply, which also sets cutShort and would
    // pass for a connection failure. A file that could not be opened would pass for a refused
    // status.
    if (!outcome->writeError.isEmpty()) {
        failure.emplace(HttpFailureKind::Other, u"Could not write the file: "_s + outcome->writeError);
    } else if (outcome->hasStatus && outcome->fileOpened && !outcome->cutShort) {
        HttpDownload result{outcome->status, std::move(outcome->headers), outcome->bytesWritten};
        if (self) {
            // The body is in the file, so the hooks see a reply with an empty body and undefined
            // json.
            const HttpReply reply = HttpReply::received(result.status, result.headers, {});
            for (const auto& interceptor : interceptors) {
                if (interceptor.onResponse)
                    interceptor.onResponse(request, reply);
            }
        }
        co_return result;
    } else if (outcome->hasStatus && outcome->fileOpened) {
        failure.emplace(HttpFailureKind::Connection, http_transfer::describe(HttpFailureKind::Connection,
                                                                             u"the body ended early"_s));
    } else if (outcome->hasStatus) {
        HttpReply reply = HttpReply::received(outcome->status, std::move(outcome->headers), std::move(outcome->body));
        const int status = reply.status;
        failure.emplace(HttpFailureKind::BadStatus, u"HTTP status %1"_s.arg(status), std::move(reply));
    } else {
        HttpFailureKind kind = http_transfer::classify(outcome->error);
        // The flags outrank the network error: a time-out also ends in abort(), which by itself
        // classifies as Cancelled.
        if (outcome->timedOut)
            kind = HttpFailureKind::Timeout;
        else if (outcome->cancelled)
            kind = HttpFailureKind::Cancelled;
        failure.emplace(kind, http_transfer::describe(kind, outcome->errorString));
    }
    // A file at the path is removed only if this download opened it, and so truncated it. After a
    // refused status or a failed open it stays.
    if (outcome->fileOpened)
        QFile::remove(filePath);
    if (self && failure->kind() != HttpFailureKind::Cancelled) {
        for (const auto& interceptor : interceptors) {
            if (interceptor.onError)
                interceptor.onError(request, *failure);
        }
    }
    throw *failure;
}

// Not a coroutine itself: like the other verb methods it returns the task of send() directly,
// without a second coroutine frame.
QCoro::Task<HttpReply> HttpClient::get(QString path, HttpRequestOptions options)
{
    return send("GET", std::move(path), {}, std::move(options));
}

QCoro::Task<HttpReply> HttpClient::post(QString path, HttpBody body, HttpRequestOptions options)
{
    return send("POST", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpReply> HttpClient::put(QString path, HttpBody body, HttpRequestOptions options)
{
    return send("PUT", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpReply> HttpClient::patch(QString path, HttpBody body, HttpRequestOptions options)
{
    return send("PATCH", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpReply> HttpClient::del(QString path, HttpBody body, HttpRequestOptions options)
{
    return send("DELETE", std::move(path), std::move(body), std::move(options));
}

// Parameters are taken by value because the coroutine keeps them in its frame across suspensions,
// where a reference to a caller's temporary would dangle.
QCoro::Task<HttpReply> HttpClient::send(QByteArray method, QString path, HttpBody body, HttpRequestOptions options)
{
    QPointer<HttpClient> self(this);
    // Copies, so that the hooks and the test stay valid for this request
    // whatever happens to the client.
    const auto interceptors = options_.interceptors;
    const auto statusTest = options_.statusTest;

    HttpRequest request;
    // Upper case matters: HttpTransfer::start() compares the method with literals such as "POST"
    // byte for byte.
    request.method = method.toUpper();
    request.path = path;
    request.url = resolve(path, options.query);
    request.underBaseUrl = !isAbsoluteHttpUrl(path) || sameOrigin(request.url, QUrl(options_.baseUrl));
    request.headers = options_.headers;
    for (const auto& [name, value] : options.headers)
        http_headers::set(request.headers, name, value);

    for (const auto& interceptor : interceptors) {
        if (!interceptor.onRequest)
            continue;
        try {
            co_await interceptor.onRequest(request);
        } catch (const std::exception& e) {
            // A hook never fails the request itself. Only the hook's own
            // text is written: never the request's headers or body.
            console::line(u"[HTTP] request hook failed: "_s + QString::fromUtf8(e.what()));
        }
        if (!self)
            throw HttpException(HttpFailureKind::Cancelled, http_transfer::describe(HttpFailureKind::Cancelled, {}));
    }

    auto* transfer = start(request, body);
    const std::shared_ptr<TransferOutcome> outcome = transfer->outcome;
    // coroutine-shape-ok: the awaiter holds only plain pointers, nothing to destroy
    co_await TransferAwaiter{&outcome->done, &outcome->waiter};

    std::optional<HttpException> failure;
    if (outcome->hasStatus) {
        HttpReply reply = HttpReply::received(outcome->status, std::move(outcome->headers), std::move(outcome->body));
        // The status decides: under success2xx a 404 becomes a BadStatus exception carrying the
        // reply, while under below500 the same reply is returned.
        if (statusTest(reply.status)) {
            if (self) {
                for (const auto& interceptor : interceptors) {
                    if (interceptor.onResponse)
                        interceptor.onResponse(request, reply);
                }
            }
            co_return reply;
        }
        const int status = reply.status;
        failure.emplace(HttpFailureKind::BadStatus, u"HTTP status %1"_s.arg(status), std::move(reply));
    } else {
        HttpFailureKind kind = http_transfer::classify(outcome->error);
        if (outcome->timedOut)
            kind = HttpFailureKind::Timeout;
        else if (outcome->cancelled)
            kind = HttpFailureKind::Cancelled;
        failure.emplace(kind, http_transfer::describe(kind, outcome->errorString));
    }
    // Cancelled requests skip onError, but the awaiting caller still gets the exception.
    if (self && failure->kind() != HttpFailureKind::Cancelled) {
        for (const auto& interceptor : interceptors) {
            if (interceptor.onError)
                interceptor.onError(request, *failure);
        }
    }
    throw *failure;
}
