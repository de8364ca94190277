#pragma once

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "core/utils/app_exception.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

struct HttpReply;

namespace feedback_api {
inline const QString fallbackMessage = QStringLiteral("Terjadi kesalahan.");
} // namespace feedback_api

// A refused, unreachable or malformed feedback request; `message()` is the
// text the feedback pages show as it is.
class FeedbackException : public AppException
{
public:
    using AppException::AppException;
    ~FeedbackException() override;
};

// The feedback desk's client: tickets, their screenshots, their chat, and
// closing or reopening them. One per process, with a client of its own (no
// shared hooks, no pinning, no session handling: a 401 fails like any other
// refusal). The bearer token is read from the session store anew for every
// request, each screenshot upload included. Records stay string-keyed maps
// as the server sends them.
class FeedbackApi : public QObject
{
    Q_OBJECT
public:
    explicit FeedbackApi(ProviderContainer& container, QObject* parent = nullptr);
    // With other client options (tests shorten the time-outs).
    FeedbackApi(ProviderContainer& container, HttpOptions options, QObject* parent = nullptr);
    ~FeedbackApi() override;

    // The client's options: the screen recipe with a 60 s receive time-out
    // and "Accept: application/json" as the only default header.
    static HttpOptions clientOptions();

    // GET "/feedbacks?scope=<scope>": the tickets in the server's order.
    QCoro::Task<QList<QVariantMap>> list(QString scope);
    // GET "/feedbacks/<id>": one ticket with its images and messages.
    QCoro::Task<QVariantMap> detail(qint64 id);
    // POST "/feedbacks" {"title", "description"}, then each image, one at a
    // time, to "/feedbacks/<id>/images". The number of images that could not
    // be uploaded (an unreadable file, a refusal, no connection...); only a
    // failure of the ticket itself throws.
    QCoro::Task<int> create(QString title, QString description, QStringList imagePaths);
    // POST "/feedbacks/<id>/messages" as multipart: "content" when not
    // empty, the file "image" when a path is given.
    QCoro::Task<QVariantMap> sendMessage(qint64 id, QString content, std::optional<QString> imagePath);
    // POST "/feedbacks/<id>/close" or ".../reopen": the ticket after it.
    QCoro::Task<QVariantMap> setClosed(qint64 id, bool closed);

    // The `data` member of an accepted reply (2xx and a JSON object),
    // whatever it holds; otherwise throws FeedbackException with
    // `meta.message`, the top-level `message`, or "Terjadi kesalahan.".
    static QJsonValue data(const HttpReply& reply);
    // `data` that must be an object (else "Terjadi kesalahan."), copied.
    static QVariantMap objectData(const HttpReply& reply);
    // `data` that must be a list of objects (else "Terjadi kesalahan."),
    // each copied.
    static QList<QVariantMap> listData(const HttpReply& reply);

private:
    QCoro::Task<HttpRequestOptions> auth();
    QCoro::Task<HttpReply> send(QByteArray method, QString path, HttpBody body);
    QCoro::Task<bool> upload(qint64 id, QString path);

    ProviderContainer& container_;
    HttpClient http_;
};

namespace feedback_api {
extern const Provider<FeedbackApi> feedbackApiProvider;
} // namespace feedback_api
