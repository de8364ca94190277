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
    const QByteArray lower = name.toLower();
    for (const auto& [key, value] : headers) {
        if (key == lower)
            return value;
    }
    return {};
}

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
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (it->method != recorded.method)
            continue;
        auto match = it->pattern.match(recorded.path);
        if (match.hasMatch()) {
            recorded.match = match;
            response = it->handler(recorded);
            break;
        }
    }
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
    if (!pending.socket || !pending.responder) {
        (void)pending.responder.release();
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

FakeResponse FakeResponse::withheld()
{
    return withheld(FakeResponse{});
}
