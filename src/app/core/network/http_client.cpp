#include "http_client.h"

#include "secure_http_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <coroutine>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- helpers

namespace http_headers {

std::optional<QByteArray> find(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void set(HttpHeaders& headers, const QByteArray& name, const QByteArray& value)
{
    remove(headers, name);
    headers.append({name, value});
}

void remove(HttpHeaders& headers, const QByteArray& name)
{
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace http_headers

namespace status_tests {
bool below500(int status) { return status < 500; }
bool from200To499(int status) { return status >= 200 && status < 500; }
bool success2xx(int status) { return status >= 200 && status < 300; }
bool only200(int status) { return status == 200; }
} // namespace status_tests

QString pathSegment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

HttpHeaders bearer(const QString& token)
{
    return {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()}};
}

HttpException::HttpException(HttpFailureKind kind, QString message, std::optional<HttpReply> reply)
    : AppException(std::move(message)), kind_(kind), reply_(std::move(reply))
{
}

HttpException::~HttpException() = default;

MultipartPart MultipartPart::field(QString name, const QString& value)
{
    MultipartPart part;
    part.name = std::move(name);
    part.data = value.toUtf8();
    return part;
}

MultipartPart MultipartPart::bytes(QString name, QByteArray data, QString fileName, QByteArray contentType)
{
    MultipartPart part;
    part.name = std::move(name);
    part.data = std::move(data);
    part.fileName = std::move(fileName);
    part.contentType = std::move(contentType);
    return part;
}

MultipartPart MultipartPart::file(QString name, QString filePath, QString fileName, QByteArray contentType)
{
    MultipartPart part;
    part.name = std::move(name);
    part.fileName = fileName.isEmpty() ? QFileInfo(filePath).fileName() : std::move(fileName);
    part.filePath = std::move(filePath);
    part.contentType = contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : std::move(contentType);
    return part;
}

HttpBody HttpBody::json(const QJsonValue& value)
{
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return jsonText(std::move(text));
}

HttpBody HttpBody::jsonText(QByteArray text)
{
    HttpBody body;
    body.kind_ = Kind::Json;
    body.data_ = std::move(text);
    body.contentType_ = QByteArrayLiteral("application/json");
    return body;
}

HttpBody HttpBody::raw(QByteArray data, QByteArray contentType)
{
    HttpBody body;
    body.kind_ = Kind::Raw;
    body.data_ = std::move(data);
    body.contentType_ = std::move(contentType);
    return body;
}

HttpBody HttpBody::multipart(QList<MultipartPart> parts)
{
    HttpBody body;
    body.kind_ = Kind::Multipart;
    body.parts_ = std::move(parts);
    return body;
}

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

void configureManager(QNetworkAccessManager& manager)
{
    manager.setCookieJar(new NoCookieJar(&manager));
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    manager.setAutoDeleteReplies(false);
}

// The pool that every client without pins shares.
QNetworkAccessManager& sharedManager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
        configureManager(*shared);
    }
    return *shared;
}

bool isAbsoluteHttpUrl(const QString& path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const int defaultPortA = a.scheme() == QLatin1String("https") ? 443 : 80;
    const int defaultPortB = b.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPortA) == b.port(defaultPortB);
}

QString quoteParameter(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("%22")).replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QString());
}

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

QJsonValue parseJson(const QByteArray& body)
{
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

// ---------------------------------------------------------------- transfer

// What a finished transfer leaves for its awaiting coroutine: copied out of
// the reply at once, because the reply goes away with its client.
struct HttpClient::Outcome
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
};

namespace {
// Holds only plain pointers: it is awaited as a braced temporary, which g++ 12
// destroys twice (docs/coroutines.md). The coroutine keeps the outcome alive.
struct OutcomeAwaiter
{
    bool* done;
    std::coroutine_handle<>* waiter;

    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { *waiter = handle; }
    void await_resume() const noexcept {}
};
} // namespace

// One request under way: its reply, its time-out timers and its outcome.
class HttpClient::Transfer : public QObject
{
public:
    Transfer(QNetworkReply* reply, const HttpOptions& options, QObject* parent)
        : QObject(parent), outcome(std::make_shared<Outcome>()), reply_(reply)
    {
        receiveTimeout_ = options.receiveTimeout;
        connectTimer_.setSingleShot(true);
        receiveTimer_.setSingleShot(true);
        connect(&connectTimer_, &QTimer::timeout, this, [this] { timeOut(); });
        connect(&receiveTimer_, &QTimer::timeout, this, [this] { timeOut(); });

        connect(reply, &QNetworkReply::finished, this, [this] { complete(); });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connected();
            armReceiveTimer();
        });
        connect(reply, &QNetworkReply::encrypted, this, [this] { connected(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            if (sent > 0)
                connected();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { dataArrived(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) { dataArrived(); });

        if (options.connectTimeout)
            connectTimer_.start(*options.connectTimeout);
        else
            connected_ = true;
    }

    ~Transfer() override
    {
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
            reply_->deleteLater();
        }
        if (!outcome->done) {
            outcome->cancelled = true;
            finish();
        }
    }

    void cancel()
    {
        if (outcome->done)
            return;
        outcome->cancelled = true;
        if (reply_)
            reply_->abort();  // finishes the reply: complete() runs
        if (!outcome->done)
            finish();
    }

    std::shared_ptr<Outcome> outcome;

private:
    void connected()
    {
        if (connected_)
            return;
        connected_ = true;
        connectTimer_.stop();
    }

    void armReceiveTimer()
    {
        if (receiveTimeout_ && !outcome->done)
            receiveTimer_.start(*receiveTimeout_);
    }

    void dataArrived()
    {
        connected();
        armReceiveTimer();
    }

    void timeOut()
    {
        if (outcome->done)
            return;
        outcome->timedOut = true;
        if (reply_)
            reply_->abort();
        if (!outcome->done)
            finish();
    }

    void complete()
    {
        if (!reply_)
            return;
        QNetworkReply* reply = reply_;
        if (!outcome->done) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            outcome->error = reply->error();
            outcome->errorString = reply->errorString();
            if (status.isValid() && !outcome->timedOut && !outcome->cancelled) {
                outcome->hasStatus = true;
                outcome->status = status.toInt();
                outcome->headers = reply->rawHeaderPairs();
                outcome->body = reply->readAll();
            }
        }
        reply_ = nullptr;
        reply->disconnect(this);
        reply->deleteLater();
        if (!outcome->done)
            finish();
        deleteLater();
    }

    // Marks the outcome done and resumes the waiting coroutine from the
    // event loop, never from inside the caller that ended the transfer (it
    // may be a destructor).
    void finish()
    {
        connectTimer_.stop();
        receiveTimer_.stop();
        outcome->done = true;
        if (auto waiter = std::exchange(outcome->waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    QPointer<QNetworkReply> reply_;
    QTimer connectTimer_;
    QTimer receiveTimer_;
    std::optional<std::chrono::milliseconds> receiveTimeout_;
    bool connected_ = false;
};

// ---------------------------------------------------------------- client

HttpClient::HttpClient(HttpOptions options, QObject* parent) : QObject(parent), options_(std::move(options))
{
    if (!options_.pinnedSha256.isEmpty()) {
        const auto pins = options_.pinnedSha256;
        options_.pinnedSha256.clear();
        setPinnedSha256(pins);
    }
}

HttpClient::~HttpClient()
{
    abortAll();
}

void HttpClient::setPinnedSha256(const QStringList& pins)
{
    if (pins.isEmpty())
        return;
    options_.pinnedSha256 = pins;
    if (!ownManager_) {
        ownManager_ = new QNetworkAccessManager(this);
        configureManager(*ownManager_);
        connect(ownManager_, &QNetworkAccessManager::sslErrors, this,
                [this](QNetworkReply* reply, const QList<QSslError>&) { acceptOrRejectCertificate(reply); });
    }
}

QNetworkAccessManager& HttpClient::manager()
{
    return ownManager_ ? *ownManager_ : sharedManager();
}

void HttpClient::acceptOrRejectCertificate(QNetworkReply* reply)
{
    const QUrl url = reply->url();
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    if (SecureHttpClient::acceptsCertificate(reply->sslConfiguration().peerCertificate(), url.host(), port,
                                             options_.pinnedSha256))
        reply->ignoreSslErrors();
}

int HttpClient::inFlightCount() const
{
    int count = 0;
    for (const auto& transfer : transfers_) {
        if (transfer && !transfer->outcome->done)
            ++count;
    }
    return count;
}

void HttpClient::abortAll()
{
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
        text = options_.baseUrl;
        if (text.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
            text.chop(1);
        else if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')) && !path.isEmpty() && !path.startsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        text += path;
    }
    QUrl url(text, QUrl::TolerantMode);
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

HttpClient::Transfer* HttpClient::start(const HttpRequest& request, const HttpBody& body)
{
    QNetworkRequest networkRequest(request.url);
    HttpHeaders headers = request.headers;
    switch (body.kind()) {
    case HttpBody::Kind::Json:
    case HttpBody::Kind::Raw:
        http_headers::set(headers, "Content-Type", body.contentType());
        break;
    case HttpBody::Kind::Multipart:
        http_headers::remove(headers, "Content-Type");  // the multipart body brings its own
        break;
    case HttpBody::Kind::None:
        break;
    }
    for (const auto& [name, value] : headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (isPinned() && request.url.scheme() == QLatin1String("https")) {
        // Trust no authority: every certificate goes to the pin check.
        auto configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({});
        networkRequest.setSslConfiguration(configuration);
    }

    auto& nam = manager();
    QNetworkReply* reply = nullptr;
    if (body.kind() == HttpBody::Kind::Multipart) {
        auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& part : body.parts()) {
            QHttpPart httpPart;
            QString disposition = u"form-data; name=\"%1\""_s.arg(quoteParameter(part.name));
            if (!part.fileName.isEmpty())
                disposition += u"; filename=\"%1\""_s.arg(quoteParameter(part.fileName));
            httpPart.setRawHeader("Content-Disposition", disposition.toUtf8());
            if (!part.contentType.isEmpty())
                httpPart.setRawHeader("Content-Type", part.contentType);
            if (!part.filePath.isEmpty()) {
                auto* file = new QFile(part.filePath, multiPart);
                if (!file->open(QIODevice::ReadOnly)) {
                    delete multiPart;
                    throw HttpException(HttpFailureKind::Other, u"Cannot read file "_s + part.fileName);
                }
                httpPart.setBodyDevice(file);
            } else {
                httpPart.setBody(part.data);
            }
            multiPart->append(httpPart);
        }
        if (request.method == "POST")
            reply = nam.post(networkRequest, multiPart);
        else if (request.method == "PUT")
            reply = nam.put(networkRequest, multiPart);
        else
            reply = nam.sendCustomRequest(networkRequest, request.method, multiPart);
        multiPart->setParent(reply);
    } else if (request.method == "GET") {
        reply = nam.get(networkRequest);
    } else if (request.method == "POST") {
        reply = nam.post(networkRequest, body.data());
    } else if (request.method == "PUT") {
        reply = nam.put(networkRequest, body.data());
    } else if (request.method == "DELETE" && body.kind() == HttpBody::Kind::None) {
        reply = nam.deleteResource(networkRequest);
    } else {
        reply = nam.sendCustomRequest(networkRequest, request.method, body.data());
    }

    auto* transfer = new Transfer(reply, options_, this);
    std::erase_if(transfers_, [](const QPointer<Transfer>& t) { return !t || t->outcome->done; });
    transfers_.emplace_back(transfer);
    return transfer;
}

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

QCoro::Task<HttpReply> HttpClient::send(QByteArray method, QString path, HttpBody body, HttpRequestOptions options)
{
    QPointer<HttpClient> self(this);
    // Copies, so that the hooks and the test stay valid for this request
    // whatever happens to the client.
    const auto interceptors = options_.interceptors;
    const auto statusTest = options_.statusTest;

    HttpRequest request;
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
        } catch (...) {
            // A hook never fails the request itself.
        }
        if (!self)
            throw HttpException(HttpFailureKind::Cancelled, describe(HttpFailureKind::Cancelled, {}));
    }

    auto* transfer = start(request, body);
    const std::shared_ptr<Outcome> outcome = transfer->outcome;
    // coroutine-shape-ok: the awaiter holds only plain pointers, nothing to destroy
    co_await OutcomeAwaiter{&outcome->done, &outcome->waiter};

    std::optional<HttpException> failure;
    if (outcome->hasStatus) {
        HttpReply reply;
        reply.status = outcome->status;
        reply.headers = outcome->headers;
        reply.body = outcome->body;
        reply.json = parseJson(reply.body);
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
        HttpFailureKind kind = classify(outcome->error);
        if (outcome->timedOut)
            kind = HttpFailureKind::Timeout;
        else if (outcome->cancelled)
            kind = HttpFailureKind::Cancelled;
        failure.emplace(kind, describe(kind, outcome->errorString));
    }
    if (self && failure->kind() != HttpFailureKind::Cancelled) {
        for (const auto& interceptor : interceptors) {
            if (interceptor.onError)
                interceptor.onError(request, *failure);
        }
    }
    throw *failure;
}
