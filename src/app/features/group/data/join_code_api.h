#pragma once

// The client of the join-code endpoints, its two records and its failure.
// This header and the parsing and record code (join_code.cpp) stay free of
// networking, so the parser builds alone (it is fuzzed).

#include "core/utils/app_exception.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class HttpClient;
struct HttpReply;

namespace QCoro {
template <typename T>
class Task;
} // namespace QCoro

// The only failure the join-code client raises itself; `message()` is ready
// to show.
class JoinCodeException : public AppException
{
public:
    using AppException::AppException;
    ~JoinCodeException() override;
};

namespace join_code_texts {
inline const QString connectionFailed = QStringLiteral("Tidak dapat terhubung ke server. Periksa koneksi internet.");
inline const QString requestFailed = QStringLiteral("Permintaan gagal.");
} // namespace join_code_texts

// What a code leads to (the `data` of the preview reply). Every value is read
// as text, a number by its decimal text.
struct JoinCodePreview
{
    QString code;
    QString status = QStringLiteral("invalid");
    std::optional<QString> statusMessage;
    QString groupId;
    QString groupName;
    std::optional<QString> description;
    std::optional<QString> inviterName;

    // "valid": the code can be accepted.
    bool isValid() const { return status == QLatin1String("valid"); }

    static JoinCodePreview fromJson(const QJsonObject& data);
    bool operator==(const JoinCodePreview&) const = default;
};

// A group's current code as shown for sharing (the `data` of the code reply).
struct JoinCodeInfo
{
    QString displayCode;
    QString qrValue;
    QString shareUrl;
    QString status = QStringLiteral("active");  // "active", or "used"
    bool singleUse = false;
    int usesCount = 0;
    std::optional<QString> usedByName;

    static JoinCodeInfo fromJson(const QJsonObject& data);
    bool operator==(const JoinCodeInfo&) const = default;
};

// Over the shared client (api_client::apiClientProvider), which adds the
// token, starts the session expiry on a 401 and fails for statuses of 500
// and more. Each operation sends one request and fails only with
// JoinCodeException.
class JoinCodeApi
{
public:
    explicit JoinCodeApi(HttpClient& client) : client_(client) {}

    HttpClient& client() const { return client_; }

    // GET "/join-codes/<code>".
    QCoro::Task<JoinCodePreview> preview(QString code);
    // POST "/join-codes/<code>/accept": the joined group's id ("" when the
    // reply has none).
    QCoro::Task<QString> accept(QString code);
    // GET "/groups/<id>/join-code".
    QCoro::Task<JoinCodeInfo> myCode(QString groupId);
    // POST "/groups/<id>/join-code/regenerate": the new code; the old one
    // stops working at once.
    QCoro::Task<JoinCodeInfo> regenerate(QString groupId);

    // The canonical code (eight of A-Z and 0-9) in a typed code, a scanned
    // value, a share link or a deep link; none when the text holds none.
    static std::optional<QString> parse(const QString& text);

private:
    // One request: the reply's `data` object (empty when it has none) for a
    // status below 400, else the server's message as JoinCodeException.
    QCoro::Task<QJsonObject> request(QCoro::Task<HttpReply> sending);

    HttpClient& client_;
};
