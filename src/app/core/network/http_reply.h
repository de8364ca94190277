#pragma once

#include "core/utils/app_exception.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>

#include <optional>

// What a request gives back: the reply with its headers and its body parsed
// once, or the failure. Qt Core only, so that readers of replies build and
// fuzz without the network.

// Header lists keep the caller's order; names compare case-insensitively.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

namespace http_headers {
std::optional<QByteArray> find(const HttpHeaders& headers, const QByteArray& name);
// Replaces every entry of that name (or appends one).
void set(HttpHeaders& headers, const QByteArray& name, const QByteArray& value);
void remove(HttpHeaders& headers, const QByteArray& name);
} // namespace http_headers

// A reply that passed the client's status test: status, headers, raw body
// and the body parsed as JSON (undefined when it is not JSON).
struct HttpReply
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QJsonValue json = QJsonValue(QJsonValue::Undefined);

    QByteArray header(const QByteArray& name) const { return http_headers::find(headers, name).value_or(QByteArray()); }

    // A reply as the client makes it from the wire: the body is parsed here,
    // once, and every reader takes `json` from then on.
    static HttpReply received(int status, HttpHeaders headers, QByteArray body);
};

namespace http_reply {
// Any JSON text (an object, a list, a text, a number, true, false, null)
// as its value; undefined for an empty body and anything that is not JSON.
QJsonValue parseJson(const QByteArray& body);
} // namespace http_reply

enum class HttpFailureKind {
    Timeout,     // no connection or no data within the time-out
    Connection,  // refused, unreachable, closed, name not found ...
    Tls,         // the TLS handshake failed (certificate rejected ...)
    BadStatus,   // a reply whose status the client's status test refuses
    Cancelled,   // the owner went away or aborted its requests
    Other,
};

// A request that did not give a reply the caller accepts. `message()` is the
// client's own short description (it never holds headers or bodies).
class HttpException : public AppException
{
public:
    HttpException(HttpFailureKind kind, QString message, std::optional<HttpReply> reply = std::nullopt);
    ~HttpException() override;

    HttpFailureKind kind() const { return kind_; }
    // The reply of a BadStatus failure.
    const std::optional<HttpReply>& reply() const { return reply_; }
    // Its status, or 0 when there is no reply.
    int status() const { return reply_ ? reply_->status : 0; }
    bool isTransport() const { return kind_ != HttpFailureKind::BadStatus; }

private:
    HttpFailureKind kind_;
    std::optional<HttpReply> reply_;
};
