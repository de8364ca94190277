#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct HttpReply;

// Reading the server's reply envelope: {"data": ..., "meta": {"status",
// "message", "error_code"}}, sometimes a top-level "message", and "errors"
// (field -> messages) on validation failures. A body that is not a JSON
// object carries none of these.
namespace reply_envelope {

// The body as an object (empty when it is not one).
QJsonObject object(const QJsonValue& body);

// `data`, or undefined when absent.
QJsonValue data(const QJsonValue& body);
QJsonValue data(const HttpReply& reply);

// `meta` when it is an object.
std::optional<QJsonObject> meta(const QJsonValue& body);
// `meta.status` as an integer (a number or a text of digits).
std::optional<int> metaStatus(const QJsonValue& body);
// `meta.message` as text, when `meta` is an object holding a message.
std::optional<QString> metaMessage(const QJsonValue& body);
// `meta.error_code` as text.
std::optional<QString> errorCode(const QJsonValue& body);
// The top-level `message` as text.
std::optional<QString> topLevelMessage(const QJsonValue& body);
// `errors`: a map from a field name to its messages.
QJsonObject errors(const QJsonValue& body);

// The message a client shows for a failed reply: `meta.message`, else the
// top-level `message`, else the client's own fixed text.
QString messageOr(const QJsonValue& body, const QString& fallback);
QString messageOr(const HttpReply& reply, const QString& fallback);

// A JSON value written as text: strings as they are, numbers and booleans in
// their JSON form; none for null and undefined.
std::optional<QString> asText(const QJsonValue& value);

} // namespace reply_envelope
