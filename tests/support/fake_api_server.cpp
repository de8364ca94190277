/*
 * Answers HTTP requests from a table of handlers and logs each request for later checks. A request
 * enters at handleRequest(), which records it, picks the newest matching route or a 404, and keeps
 * the reply with its socket and responder in a shared Pending. The reply then goes out at once,
 * after a timer, or when releaseWithheld() is called. All three ways end in answer(), which writes
 * a plain body itself and passes a streamed one on to a BodyStreamer living on the socket.
 */
#include "fake_api_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}
} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    // Recorded names are lower-case already, so lowering the argument makes the lookup ignore
    // case. The first of several equal headers wins; a missing one gives an empty value.
    const QByteArray lower = name.toLower();
    for (const auto& [key, value] : headers) {
        if (key == lower)
            return value;
    }
    return {};
}

// Gives null when the body is empty, malformed or a bare value, so a caller cannot tell these
// apart here.
QJsonValue RecordedRequest::json() const
{
    const auto document = QJsonDocument::fromJson(body);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return {};
}

FakeResponse FakeResponse::json(int status, const QJsonValue& value)
{
    FakeResponse response;
    response.status = status;
    // QJsonDocument holds only an object or an array, so a bare value is wrapped in an array and
    // the brackets are cut off again: 5 becomes [5], then 5.
    if (value.isObject())
        response.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        response.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        response.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return response;
}

FakeResponse FakeResponse::text(int status, const QByteArray& body, const QByteArray& contentType)
{
    FakeResponse response;
    response.status = status;
    response.body = body;
    response.contentType = contentType;
    return response;
}

FakeResponse FakeResponse::withheld(FakeResponse response)
{
    response.withhold = true;
    return response;
}

FakeApiServer::FakeApiServer(QObject* parent) : QAbstractHttpServer(parent) {}

FakeApiServer::~FakeApiServer()
{
    // A responder whose socket is gone must not be destroyed (it would touch
    // the socket); these few bytes are left to the process.
    for (auto& pending : withheld_) {
        if (!pending->socket)
            (void)pending->responder.release();
    }
}

quint16 FakeApiServer::start(quint16 port)
{
    port_ = listen(QHostAddress::LocalHost, port);
    return port_;
}

quint16 FakeApiServer::startTls(const QSslCertificate& certificate, const QSslKey& key, quint16 port)
{
    // The certificate has to be set before listening starts; the flag only switches baseUrl() to
    // https.
    sslSetup(certificate, key);
    tls_ = true;
    return start(port);
}

QString FakeApiServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? QStringLiteral("https") : QStringLiteral("http")).arg(port_);
}

void FakeApiServer::on(const QByteArray& method, const QString& path, Handler handler)
{
    // Escaping makes the path literal: the dot in "/a.json" matches a dot and nothing else.
    onPattern(method, QRegularExpression::escape(path), std::move(handler));
}

void FakeApiServer::onPattern(const QByteArray& method, const QString& pattern, Handler handler)
{
    routes_.push_back({method.toUpper(), QRegularExpression(QRegularExpression::anchoredPattern(pattern)),
                       std::move(handler)});
}

void FakeApiServer::onJson(const QByteArray& method, const QString& path, int status, const QJsonValue& body)
{
    on(method, path, [status, body](const RecordedRequest&) { return FakeResponse::json(status, body); });
}

QList<RecordedRequest> FakeApiServer::requestsTo(const QString& path) const
{
    QList<RecordedRequest> result;
    for (const auto& request : log_) {
        if (request.path == path)
            result << request;
    }
    return result;
}

// The method is compared as given, and the log holds upper-case names, so "post" counts nothing.
int FakeApiServer::countOf(const QByteArray& method, const QString& path) const
{
    int count = 0;
    for (const auto& request : log_) {
        if (request.method == method && request.path == path)
            ++count;
    }
    return count;
}

int FakeApiServer::releaseWithheld()
{
    // The list is taken over first, so a reply withheld from now on waits for the next call. A
    // delay set on a withheld reply is not applied.
    auto pending = std::move(withheld_);
    withheld_.clear();
    for (auto& entry : pending)
        answer(*entry);
    return int(pending.size());
}

bool FakeApiServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyEncoded);  // ids stay as sent
    recorded.query = request.query();
    for (const auto& [key, value] : request.headers())
        recorded.headers.append({key.toLower(), value});
    recorded.body = request.body();

    FakeResponse response = FakeResponse::json(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Not Found")}});
    // Searched from the newest route back, so a test can override an earlier route by adding
    // another for the same path.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (it->method != recorded.method)
            continue;
        auto match = it->pattern.match(recorded.path);
        if (match.hasMatch()) {
            // Set before the handler runs, which reads its path parameters from the match.
            recorded.match = match;
            response = it->handler(recorded);
            break;
        }
    }
    // Logged after the handler has run, so a handler that looks at the log does not find its own
    // request there. The signal still comes before any reply is written.
    log_.append(recorded);
    emit requestReceived(recorded);

    auto pending = std::make_shared<Pending>();
    pending->socket = socket;
    pending->responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
    pending->response = std::move(response);
    if (pending->response.withhold)
        withheld_.push_back(pending);
    else if (pending->response.delayMs > 0)
        answerLater(pending, pending->response.delayMs);
    else
        answer(*pending);
    return true;
}

void FakeApiServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

void FakeApiServer::answerLater(std::shared_ptr<Pending> pending, int delayMs)
{
    QTimer::singleShot(delayMs, this, [this, pending] { answer(*pending); });
}

void FakeApiServer::answer(Pending& pending)
{
    // The client may have gone during a delay. The responder is then released, not destroyed, for
    // the same reason as in the destructor.
    if (!pending.socket || !pending.responder) {
        (void)pending.responder.release();
        return;
    }
    if (pending.response.stream) {
        answerStreamed(pending);
        return;
    }
    auto& responder = *pending.responder;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(pending.response.status));
    responder.writeHeader("Content-Type", pending.response.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(pending.response.body.size()));
    for (const auto& [key, value] : pending.response.headers)
        responder.writeHeader(key, value);
    responder.writeBody(pending.response.body);
    pending.responder.reset();
}

FakeResponse FakeResponse::streamed(int status, QByteArray body, FakeStream how, const QByteArray& contentType)
{
    FakeResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = contentType;
    response.stream = std::move(how);
    return response;
}

namespace {

// Writes one streamed body onto its socket, piece by piece, then closes the
// connection (the reply says "Connection: close"). Lives as the socket's child.
class BodyStreamer : public QObject
{
public:
    BodyStreamer(QTcpSocket* socket, QByteArray body, FakeStream how)
        : QObject(socket), socket_(socket), body_(std::move(body)), how_(std::move(how))
    {
        // A generated body takes its length from totalBytes, where a negative value counts as 0;
        // otherwise the held body decides.
        total_ = how_.generate ? std::max<qint64>(how_.totalBytes, 0) : body_.size();
        // With a total of 1000 and cutAfter 300, end_ is 300: the reply still announces 1000 bytes
        // but closes after 300. A cut beyond the total changes nothing.
        end_ = how_.cutAfter >= 0 ? std::min(how_.cutAfter, total_) : total_;
        if (how_.chunkBytes <= 0)
            how_.chunkBytes = 16 * 1024;
        // Without a pause, the socket draining its buffer drives the next pieces. With one, only
        // the timer does, or pieces would follow each other too soon.
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
            if (how_.pauseMs == 0)
                pump();
        });
    }

    qint64 total() const { return total_; }

    void pump()
    {
        if (waiting_ || finished_)
            return;
        // Stops filling at 512 KiB of unsent data, so a huge generated body never sits in memory
        // whole.
        while (!finished_ && socket_->bytesToWrite() < 512 * 1024) {
            writeNext();
            if (how_.pauseMs > 0) {
                if (!finished_) {
                    waiting_ = true;
                    QTimer::singleShot(how_.pauseMs, this, [this] {
                        waiting_ = false;
                        pump();
                    });
                }
                return;
            }
        }
    }

private:
    void writeNext()
    {
        const qint64 size = std::min(how_.chunkBytes, end_ - offset_);
        if (size > 0) {
            // The offset moves on by the size asked for, so generate must return exactly that many
            // bytes.
            const QByteArray piece = how_.generate ? how_.generate(offset_, size) : body_.mid(offset_, size);
            // With a Content-Length the bytes go out bare; otherwise each piece is framed as a
            // chunk with its size in hex, 16384 as "4000".
            if (how_.announceLength)
                socket_->write(piece);
            else
                socket_->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            offset_ += size;
        }
        // Also true at once for an empty body, which writes no piece and just ends.
        if (offset_ >= end_) {
            finished_ = true;
            // The closing zero chunk is left out after a cut, so the client can tell that the body
            // is incomplete.
            if (end_ == total_ && !how_.announceLength)
                socket_->write("0\r\n\r\n");
            socket_->disconnectFromHost();
        }
    }

    QTcpSocket* socket_;
    QByteArray body_;
    FakeStream how_;
    qint64 total_ = 0;
    qint64 end_ = 0;
    qint64 offset_ = 0;
    bool waiting_ = false;
    bool finished_ = false;
};

} // namespace

void FakeApiServer::answerStreamed(Pending& pending)
{
    auto& responder = *pending.responder;
    // The body is moved but the stream settings are copied, since announceLength is read again
    // below. As a child of the socket the streamer, with its timer, ends when the socket does.
    auto* streamer = new BodyStreamer(pending.socket, std::move(pending.response.body), *pending.response.stream);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(pending.response.status));
    responder.writeHeader("Content-Type", pending.response.contentType);
    responder.writeHeader("Connection", "close");
    if (pending.response.stream->announceLength)
        responder.writeHeader("Content-Length", QByteArray::number(streamer->total()));
    else
        responder.writeHeader("Transfer-Encoding", "chunked");
    for (const auto& [key, value] : pending.response.headers)
        responder.writeHeader(key, value);
    // The responder writes only the status line and the headers here, so the blank line that ends
    // them goes straight to the socket, before the first piece.
    pending.socket->write("\r\n");
    pending.responder.reset();
    streamer->pump();
}

FakeResponse FakeResponse::withheld()
{
    return withheld(FakeResponse{});
}
