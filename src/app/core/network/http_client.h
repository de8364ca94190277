#pragma once

#include "http_body.h"
#include "http_reply.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

class HttpTransfer;
class QNetworkAccessManager;

// A request as the hooks see it: the path as the caller gave it (relative to
// the base URL), the full URL, and the headers that will be sent.
struct HttpRequest
{
    QByteArray method;
    QString path;
    QUrl url;
    HttpHeaders headers;
    // True when the URL lies under the client's base URL (same origin and
    // path prefix): only then may a hook add credentials.
    bool underBaseUrl = true;

    bool hasHeader(const QByteArray& name) const { return http_headers::find(headers, name).has_value(); }
    QByteArray header(const QByteArray& name) const { return http_headers::find(headers, name).value_or(QByteArray()); }
    void setHeader(const QByteArray& name, const QByteArray& value) { http_headers::set(headers, name, value); }
};

// Per-request additions: headers (they win over the defaults) and query
// parameters (percent-encoded, "+" included).
struct HttpRequestOptions
{
    HttpHeaders headers;
    QList<QPair<QString, QString>> query;
};

// Three hooks around each request, in this order: before sending (may await,
// may change the request), on an accepted reply, on a failure.
struct HttpInterceptor
{
    std::function<QCoro::Task<>(HttpRequest&)> onRequest;
    std::function<void(const HttpRequest&, const HttpReply&)> onResponse;
    std::function<void(const HttpRequest&, const class HttpException&)> onError;
};

// Which statuses are handed back as replies; the rest fail the request.
using StatusTest = std::function<bool(int status)>;

namespace status_tests {
bool below500(int status);      // every status below 500
bool from200To499(int status);  // 200 to 499
bool success2xx(int status);    // 200 to 299
bool only200(int status);
} // namespace status_tests

struct HttpOptions
{
    QString baseUrl;
    // No limit when none.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    HttpHeaders headers;
    StatusTest statusTest = status_tests::success2xx;
    std::vector<HttpInterceptor> interceptors;
    // Base64 SHA-256 digests of accepted server certificates (DER). Empty:
    // ordinary certificate validation.
    QStringList pinnedSha256;
};

// A body streamed into a file (HttpClient::download): the reply's status and
// headers, and how many bytes the file holds.
struct HttpDownload
{
    int status = 0;
    HttpHeaders headers;
    qint64 bytes = 0;
};

// (bytes received so far, total or -1 when the server gave no length).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// The one HTTP client of the app, over QNetworkAccessManager. Success is
// judged by the status code alone; transport failures are classified by the
// client itself. Destroying the client aborts its requests: their awaiting
// coroutines resume (later, from the event loop) with a Cancelled failure.
//
// Clients without pins share one connection pool; a pinned client keeps its
// own, so a connection accepted by a pin is never reused by another client
// (nor the other way round). Cookies are neither stored nor sent, and
// redirects never leave the request's origin.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(HttpOptions options, QObject* parent = nullptr);
    ~HttpClient() override;

    const HttpOptions& options() const { return options_; }
    const QString& baseUrl() const { return options_.baseUrl; }

    // Installs certificate pins (an empty list leaves the client unchanged).
    void setPinnedSha256(const QStringList& pins);
    bool isPinned() const { return !options_.pinnedSha256.isEmpty(); }

    QCoro::Task<HttpReply> get(QString path, HttpRequestOptions options = {});
    QCoro::Task<HttpReply> post(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpReply> put(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpReply> patch(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpReply> del(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpReply> send(QByteArray method, QString path, HttpBody body = {}, HttpRequestOptions options = {});

    // GET whose body goes into `filePath` as it arrives, never whole into
    // memory. The file is opened (created or truncated) only once the status
    // passed the client's status test; a refused status fails as BadStatus
    // with the reply as send() would, leaving any file at the path alone.
    // Hooks, time-outs (the receive time-out counts from the last bytes) and
    // pins apply as to any request. A failure after the file was opened
    // (cut-off body, fewer bytes than announced, a write error, a time-out,
    // Cancelled) removes the file and throws HttpException (a write error
    // is Other).
    QCoro::Task<HttpDownload> download(QString path, QString filePath, DownloadProgress progress = {},
                                       HttpRequestOptions options = {});

    // Aborts every request under way; each fails with Cancelled.
    void abortAll();
    int inFlightCount() const;

    // The URL a path resolves to: an absolute http(s) URL as it is, anything
    // else appended to the base URL. Query values are percent-encoded.
    QUrl resolve(const QString& path, const QList<QPair<QString, QString>>& query = {}) const;

private:
    QNetworkAccessManager& manager();
    HttpTransfer* start(const HttpRequest& request, const HttpBody& body);
    HttpRequest prepare(const QByteArray& method, const QString& path, const HttpRequestOptions& options) const;

    HttpOptions options_;
    QNetworkAccessManager* ownManager_ = nullptr;
    std::vector<QPointer<HttpTransfer>> transfers_;
};

// Percent-encodes one URL path segment ("a/b c" -> "a%2Fb%20c").
QString pathSegment(const QString& value);
// The "Authorization" header for a bearer token.
HttpHeaders bearer(const QString& token);
