#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct HttpReply;

// Reading the server's reply envelope: {"data": ..., "meta": {"status",
// "message", "error_code"}}, sometimes a top-level "message", and "errors"
// (field -> messages) on validation failures. A body that is not a JSON
// object carries none of these.
//
// Clients read a reply once, from the JSON the HTTP client parsed, with
// `read(reply, rules)`: the rules say where the outcome status comes from,
// what a success must hold and how a refusal is worded; a refusal is thrown
// as the caller's own failure.
namespace reply_envelope {

// Where the outcome status of a reply comes from.
enum class StatusFrom {
    // `meta.status` when it is a JSON number (a fraction truncated), else the
    // HTTP status: a reply without `meta`, such as {"message":
    // "Unauthenticated."} under 401, is judged by its 401.
    MetaThenHttp,
    // The HTTP status alone; `meta.status` is not read.
    Http,
};

// How a 429 refusal reads.
enum class TooMany {
    // A wait refusal: its message and wait time only, no error code. The wait
    // is `data.retry_after_seconds` as a JSON number (truncated), 200 when it
    // is missing or not a number, none when not above 0. Other refusals
    // carry no wait.
    WaitRefusal,
    // Like any refusal. Every refusal carries `data.retry_after_seconds`
    // when it is a whole number (a JSON number or a text of digits), 0
    // included.
    AsAnyRefusal,
};

// A reply the rules refuse, as the caller's failure is made from it.
struct Refusal
{
    int status = 0;
    QString message = {};
    std::optional<int> retryAfterSeconds = std::nullopt;
    std::optional<QString> errorCode = std::nullopt;
};

struct Rules
{
    StatusFrom statusFrom = StatusFrom::MetaThenHttp;
    // A success without `data`, or with a null one, reads as no data.
    bool allowNullData = false;
    // A reply that is not a JSON object, or a success whose `data` is not an
    // object (nor allowed to be missing), is refused with this text. None:
    // such a reply reads as a success without data.
    std::optional<QString> malformedText = std::nullopt;
    // A refusal without `meta.message` takes the top-level `message`.
    bool topLevelMessage = false;
    // A 422 refusal takes the first message of the first field of `errors`
    // (or of `meta.errors` when there is none), in the reply's own order.
    bool firstErrorInReplyOrder = false;
    TooMany tooMany = TooMany::WaitRefusal;
    // The text of a refusal without a message, of a 429 refusal without
    // one, and of a reply whose Content-Type says JSON but whose body is not.
    QString fallbackText = {};
    QString tooManyText = {};
    QString undecodableText = {};
    // Throws the caller's failure. Without one, or when it returns, the
    // refusal is thrown as AppException with its message.
    std::function<void(const Refusal&)> raise = {};
};

// A reply as the envelope gives it.
struct Envelope
{
    // The outcome status, by the rules.
    int status = 0;
    // The body is a JSON object.
    bool isObject = false;
    // The Content-Type says JSON, the body is not empty, and it is not JSON.
    bool undecodable = false;
    // `data` when it is an object.
    std::optional<QJsonObject> data;
    std::optional<QString> metaMessage;
    std::optional<QString> errorCode;
    std::optional<QString> topLevelMessage;
    // `errors` when it is an object, else `meta.errors` when `errors` is
    // missing or null; empty otherwise.
    QJsonObject errors;
    // The wait time, by the rules' `tooMany`.
    std::optional<int> retryAfterSeconds;
};

// The envelope of a reply; never throws.
Envelope decode(const HttpReply& reply, const Rules& rules = {});
// The envelope of a reply the rules accept; throws the rules' failure for a
// refused one.
Envelope read(const HttpReply& reply, const Rules& rules);

// The keys of the object found by following `path` from the top-level
// object of the JSON text `raw`, in the order the text gives them (a
// repeated key keeps its first place; a repeated key on the path follows
// its last value, as the parsed object does). One pass over the bytes, no
// copy. None when the text is not JSON or nothing object-like is there.
std::optional<QStringList> memberOrder(QByteArrayView raw, const QStringList& path);

// --- Single fields of a parsed body -----------------------------------------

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

// A JSON value written as text: strings as they are, whole numbers without
// a fraction, other numbers in their shortest form, booleans as
// "true"/"false", objects and lists as compact JSON; none for null and
// undefined.
std::optional<QString> asText(const QJsonValue& value);
// A JSON number as an integer, a fraction truncated toward zero (clamped to
// the int range); none for anything else.
std::optional<int> numberValue(const QJsonValue& value);
// A whole number given as a JSON number or as a text of digits; none for
// fractions and anything else.
std::optional<int> wholeNumber(const QJsonValue& value);

} // namespace reply_envelope
