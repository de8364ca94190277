#pragma once

#include <QAbstractHttpServer>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One request as the fake server received it. Header names are lower-case.
struct RecordedRequest
{
    QByteArray method;
    QString path;  // percent-encoded as sent
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QRegularExpressionMatch match;  // of the route's pattern, for path parameters

    QByteArray header(const QByteArray& name) const;
    QJsonValue json() const;
};

// A body sent in pieces: `chunkBytes` at a time with `pauseMs` between them,
// with a Content-Length or (announceLength false) chunked, optionally cut
// off after `cutAfter` bytes (the connection closes there). `generate`
// makes the bytes [offset, offset + size) of a body of `totalBytes` on
// demand, for bodies too large to hold; without it the response's body is sent.
struct FakeStream
{
    qint64 chunkBytes = 16 * 1024;
    int pauseMs = 0;
    bool announceLength = true;
    qint64 cutAfter = -1;
    qint64 totalBytes = -1;
    std::function<QByteArray(qint64 offset, qint64 size)> generate;
};

struct FakeResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;        // answer later
    bool withhold = false;  // answer only on releaseWithheld(), or never
    std::optional<FakeStream> stream;  // the body in paced pieces

    static FakeResponse json(int status, const QJsonValue& value);
    static FakeResponse text(int status, const QByteArray& body, const QByteArray& contentType = "text/plain");
    static FakeResponse withheld(FakeResponse response);
    static FakeResponse withheld();
    static FakeResponse streamed(int status, QByteArray body, FakeStream how, const QByteArray& contentType = "application/octet-stream");
};

// A REST server on 127.0.0.1 for tests and the local demo: a table of routes,
// a log of every request, replies that can be delayed or withheld, and TLS.
class FakeApiServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest&)>;

    explicit FakeApiServer(QObject* parent = nullptr);
    ~FakeApiServer() override;

    // Listens on 127.0.0.1 (port 0: any free port); returns the port or 0.
    quint16 start(quint16 port = 0);
    // The same with TLS, serving this certificate.
    quint16 startTls(const QSslCertificate& certificate, const QSslKey& key, quint16 port = 0);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https), without a trailing slash.
    QString baseUrl() const;

    // Routes: the newest matching route answers. `path` is exact; a pattern
    // must match the whole path ("/groups/([^/]+)/members").
    void on(const QByteArray& method, const QString& path, Handler handler);
    void onPattern(const QByteArray& method, const QString& pattern, Handler handler);
    void onJson(const QByteArray& method, const QString& path, int status, const QJsonValue& body);

    const QList<RecordedRequest>& requests() const { return log_; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    int countOf(const QByteArray& method, const QString& path) const;
    void clearLog() { log_.clear(); }

    // Answers every withheld reply now. Returns how many were answered.
    int releaseWithheld();
    int withheldCount() const { return int(withheld_.size()); }

signals:
    void requestReceived(const RecordedRequest& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route
    {
        QByteArray method;
        QRegularExpression pattern;
        Handler handler;
    };
    struct Pending
    {
        QPointer<QTcpSocket> socket;
        std::unique_ptr<QHttpServerResponder> responder;
        FakeResponse response;
    };

    void answer(Pending& pending);
    void answerLater(std::shared_ptr<Pending> pending, int delayMs);
    void answerStreamed(Pending& pending);

    std::vector<Route> routes_;
    QList<RecordedRequest> log_;
    std::vector<std::shared_ptr<Pending>> withheld_;
    quint16 port_ = 0;
    bool tls_ = false;
};
