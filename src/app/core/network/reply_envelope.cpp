/*
 * Turns an HTTP reply into its envelope fields and decides whether the reply counts as a success
 * or a refusal. `read` first has `decode` collect the fields without judging them, then tests them
 * in a fixed order and either returns the envelope or ends in `refuse`, which throws. The
 * collecting rests on small readers that take a missing or wrongly typed value as none, so an
 * absent `meta` or `data` needs no special handling. The parsed JSON does not keep the order of an
 * object's keys, so where that order matters a scanner walks the raw body bytes again. Nothing is
 * shared between calls but constants.
 */
#include "reply_envelope.h"

#include "http_reply.h"

#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace reply_envelope {

namespace {

const QString kData = u"data"_s;
const QString kMeta = u"meta"_s;
const QString kStatus = u"status"_s;
const QString kMessage = u"message"_s;
const QString kErrorCode = u"error_code"_s;
const QString kErrors = u"errors"_s;
const QString kRetryAfter = u"retry_after_seconds"_s;

// The wait of a 429 wait refusal when the reply gives none.
constexpr int defaultWaitSeconds = 200;

// Compares before converting, because casting a double outside the int range is undefined
// behaviour. For example, -2.7 becomes -2 and 1e12 becomes the largest int.
int clampToInt(double value)
{
    const double truncated = std::trunc(value);
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(truncated);
}

// A substring test on the lower-cased header, so `application/json; charset=utf-8` and
// `application/problem+json` both count.
bool claimsJson(const HttpReply& reply)
{
    return reply.header("Content-Type").toLower().contains("json");
}

// Reads just enough JSON to list an object's keys in the text's order,
// walking the bytes once. Only keys of objects on the path are decoded.
// Safe on any input; right on any text the JSON parser accepts.
class KeyScanner
{
public:
    // Keeps pointers into `raw` and a reference to `path` without copying either, so both must
    // outlive the scanner.
    KeyScanner(QByteArrayView raw, const QStringList& path) : p_(raw.begin()), end_(raw.end()), path_(path) {}

    // None covers two cases: text that breaks off or has something after its top-level value, and
    // well-formed text where the path leads to no object. An empty object at the end of the path
    // gives an empty list instead.
    std::optional<QStringList> run()
    {
        if (!value(0, true))
            return std::nullopt;
        skipSpace();
        if (p_ != end_)
            return std::nullopt;
        return found_;
    }

private:
    // The parser's own nesting limit for objects and lists.
    static constexpr int maxDepth = 1024;

    void skipSpace()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A string token; decoded into `out` when given.
    bool string(QString* out)
    {
        if (p_ == end_ || *p_ != '"')
            return false;
        ++p_;
        // `run` marks the start of the unescaped bytes not yet copied. They are decoded as one
        // stretch, so a multi-byte UTF-8 character is never split; stepping by bytes is fine
        // because a quote or backslash byte never occurs inside such a character.
        const char* run = p_;
        auto flush = [&] {
            if (out && p_ != run)
                out->append(QString::fromUtf8(run, p_ - run));
        };
        while (p_ != end_ && *p_ != '"') {
            if (*p_ != '\\') {
                ++p_;
                continue;
            }
            flush();
            ++p_;
            if (p_ == end_)
                return false;
            char16_t unit = 0;
            switch (*p_) {
            case '"': unit = u'"'; break;
            case '\\': unit = u'\\'; break;
            case '/': unit = u'/'; break;
            case 'b': unit = u'\b'; break;
            case 'f': unit = u'\f'; break;
            case 'n': unit = u'\n'; break;
            case 'r': unit = u'\r'; break;
            case 't': unit = u'\t'; break;
            case 'u': {
                // `p_` stands on the `u`, so the letter and its four digits need five bytes; this
                // check keeps `p_[i]` inside the text.
                if (end_ - p_ < 5)
                    return false;
                int code = 0;
                for (int i = 1; i <= 4; ++i) {
                    const int digit = hexDigit(p_[i]);
                    if (digit < 0)
                        return false;
                    code = code * 16 + digit;
                }
                // Stops on the last digit; the shared `++p_` after the switch steps past it.
                p_ += 4;
                unit = char16_t(code);
                break;
            }
            default:
                // Any other escaped byte stands for itself, as the JSON
                // parser reads it.
                unit = char16_t(uchar(*p_));
                break;
            }
            if (out)
                out->append(QChar(unit));
            ++p_;
            run = p_;
        }
        if (p_ == end_)
            return false;
        flush();
        ++p_;
        return true;
    }

    // Finds only where a number or literal ends and does not check its spelling. An empty run
    // fails, which is what refuses a missing value as in `[1,]`.
    bool scalar()
    {
        const char* start = p_;
        while (p_ != end_ && *p_ != ',' && *p_ != '}' && *p_ != ']' && *p_ != ' ' && *p_ != '\t' && *p_ != '\n'
               && *p_ != '\r' && *p_ != '{' && *p_ != '[' && *p_ != '"' && *p_ != ':')
            ++p_;
        return p_ != start;
    }

    // `onPath`: this value lies on the path followed so far (`level` keys);
    // when the whole path is followed and the value is an object, its keys
    // are the result.
    bool value(int level, bool onPath)
    {
        skipSpace();
        if (p_ == end_)
            return false;
        if (*p_ == '{' || *p_ == '[') {
            // Nesting is followed by recursion, so this limit also bounds the stack. Leaving
            // without lowering `depth_` does no harm, since a false result ends the whole scan.
            if (++depth_ > maxDepth)
                return false;
            const bool ok = *p_ == '{' ? object(level, onPath) : list(level);
            --depth_;
            return ok;
        }
        if (*p_ == '"')
            return string(nullptr);
        return scalar();
    }

    // Elements are always off the path: a path consists of object keys only, so objects inside a
    // list can never be the target.
    bool list(int level)
    {
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            if (!value(level, false))
                return false;
            skipSpace();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            return false;
        }
    }

    bool object(int level, bool onPath)
    {
        // `level` is the number of path keys already followed. With the path `meta`, `errors`, the
        // root object is level 0, the value of `meta` level 1 and the value of `errors` level 2,
        // which equals the path's size and makes it the target.
        const bool isTarget = onPath && level == path_.size();
        const bool decodeKeys = onPath;
        QStringList keys;
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            if (isTarget)
                found_ = keys;
            return true;
        }
        while (true) {
            skipSpace();
            QString key;
            // Keys are compared after decoding, so a key on the path matches even when the text
            // spells it with escapes. Off the path the string is only stepped over.
            if (!string(decodeKeys ? &key : nullptr))
                return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            if (isTarget && !keys.contains(key))
                keys << key;
            // If the later value is not an object, for instance `"errors": null` after an `errors`
            // object, nothing fills `found_` again and the result is none.
            const bool next = onPath && level < path_.size() && key == path_.at(level);
            if (next)
                found_.reset();  // a later occurrence of the key replaces an earlier one
            if (!value(level + 1, next))
                return false;
            skipSpace();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                break;
            }
            return false;
        }
        if (isTarget)
            found_ = keys;
        return true;
    }

    const char* p_;
    const char* end_;
    const QStringList& path_;
    int depth_ = 0;
    std::optional<QStringList> found_;
};

// The first message of the first field of `errors`, in the reply's order.
std::optional<QString> firstError(const HttpReply& reply, const QJsonObject& errors, const QStringList& path)
{
    if (errors.isEmpty())
        return std::nullopt;
    // QJsonObject sorts its keys, so `begin()` would give the alphabetically first field. For
    // `{"name": ["a"], "age": ["b"]}` that is `age`, while the scan gives `name`. The sorted order
    // serves only when the scan finds no keys.
    const auto order = memberOrder(reply.body, path);
    const QString first = order && !order->isEmpty() ? order->first() : errors.begin().key();
    const QJsonValue messages = errors.value(first);
    if (!messages.isArray() || messages.toArray().isEmpty())
        return std::nullopt;
    return asText(messages.toArray().first());
}

// `read` relies on this not returning: its checks carry on as if the refused case were gone, and
// its last statement is a call to it. The final throw keeps that promise when `raise` is empty or
// returns.
[[noreturn]] void refuse(const Rules& rules, Refusal refusal)
{
    if (rules.raise)
        rules.raise(refusal);
    throw AppException(refusal.message);
}

} // namespace

Envelope decode(const HttpReply& reply, const Rules& rules)
{
    Envelope envelope;
    envelope.status = reply.status;
    envelope.isObject = reply.json.isObject();
    // An empty or blank body is not undecodable, nor is an HTML page sent as `text/html`; `read`
    // handles those as replies that are merely not objects.
    envelope.undecodable = reply.json.isUndefined() && !reply.body.trimmed().isEmpty() && claimsJson(reply);
    if (!envelope.isObject)
        return envelope;

    const QJsonObject root = reply.json.toObject();
    const QJsonObject metaObject = meta(root).value_or(QJsonObject());
    // A `meta.status` of 422 under HTTP 200 makes the outcome 422. The text "422" is not a JSON
    // number and leaves the HTTP status in place, although `metaStatus` would accept it.
    if (rules.statusFrom == StatusFrom::MetaThenHttp)
        envelope.status = numberValue(metaObject.value(kStatus)).value_or(reply.status);
    const QJsonValue dataValue = root.value(kData);
    if (dataValue.isObject())
        envelope.data = dataValue.toObject();
    envelope.metaMessage = asText(metaObject.value(kMessage));
    envelope.errorCode = asText(metaObject.value(kErrorCode));
    envelope.topLevelMessage = asText(root.value(kMessage));

    QJsonValue errorsValue = root.value(kErrors);
    // Only a missing or null `errors` gives way to `meta.errors`. One of another type, such as a
    // list, stays chosen and reads as an empty object.
    if (errorsValue.isUndefined() || errorsValue.isNull())
        errorsValue = metaObject.value(kErrors);
    envelope.errors = errorsValue.toObject();

    const QJsonValue retry = envelope.data.value_or(QJsonObject()).value(kRetryAfter);
    switch (rules.tooMany) {
    case TooMany::WaitRefusal:
        // Tests the outcome status, so a 429 given by `meta.status` counts under any HTTP status
        // when the rules read it.
        if (envelope.status == 429) {
            const int seconds = numberValue(retry).value_or(defaultWaitSeconds);
            if (seconds > 0)
                envelope.retryAfterSeconds = seconds;
        }
        break;
    case TooMany::AsAnyRefusal:
        // Filled for any status, successes included.
        envelope.retryAfterSeconds = wholeNumber(retry);
        break;
    }
    return envelope;
}

Envelope read(const HttpReply& reply, const Rules& rules)
{
    Envelope envelope = decode(reply, rules);
    // Must come before the next check: an undecodable reply is not an object either, and would
    // otherwise be refused with `malformedText` where that is set.
    if (envelope.undecodable)
        refuse(rules, {.status = envelope.status, .message = rules.undecodableText});
    // Runs before the status is looked at, so with `malformedText` set an HTML page under HTTP 500
    // is refused with that text, not with `fallbackText`. The refusal still carries the 500.
    if (!envelope.isObject && rules.malformedText)
        refuse(rules, {.status = envelope.status, .message = *rules.malformedText});

    const int status = envelope.status;
    // Leaves before the general wording below, so neither the top-level message nor the error code
    // reaches a wait refusal, whatever the other rules say.
    if (status == 429 && rules.tooMany == TooMany::WaitRefusal) {
        refuse(rules, {.status = status,
                       .message = envelope.metaMessage.value_or(rules.tooManyText),
                       .retryAfterSeconds = envelope.retryAfterSeconds});
    }
    if (status < 400) {
        if (envelope.data || !rules.malformedText)
            return envelope;
        // `envelope.data` is empty for a missing, a null and a wrongly typed `data` alike, so the
        // raw value is read again to tell them apart. With `allowNullData`, null passes but a list
        // is still refused.
        const QJsonValue dataValue = reply.json.toObject().value(kData);
        if ((dataValue.isUndefined() || dataValue.isNull()) && rules.allowNullData)
            return envelope;
        refuse(rules, {.status = status, .message = *rules.malformedText});
    }

    std::optional<QString> message = envelope.metaMessage;
    if (!message && rules.topLevelMessage)
        message = envelope.topLevelMessage;
    if (status == 422 && rules.firstErrorInReplyOrder && envelope.isObject) {
        // The path must follow the same choice between `errors` and `meta.errors` that `decode`
        // made; otherwise the key order would come from a different object than `envelope.errors`.
        const QJsonValue topErrors = reply.json.toObject().value(kErrors);
        const QStringList path = topErrors.isUndefined() || topErrors.isNull() ? QStringList{kMeta, kErrors}
                                                                               : QStringList{kErrors};
        // A field error takes precedence over the messages found above; when there is none, they
        // stay.
        if (auto first = firstError(reply, envelope.errors, path))
            message = first;
    }
    // A 429 gets here only under `AsAnyRefusal`, since wait refusals were thrown earlier.
    if (!message)
        message = status == 429 ? rules.tooManyText : rules.fallbackText;
    refuse(rules, {.status = status,
                   .message = *message,
                   .retryAfterSeconds = envelope.retryAfterSeconds,
                   .errorCode = envelope.errorCode});
}

std::optional<QStringList> memberOrder(QByteArrayView raw, const QStringList& path)
{
    return KeyScanner(raw, path).run();
}

// Giving an empty object lets the field readers look up keys without a type check; each lookup
// then yields undefined.
QJsonObject object(const QJsonValue& body)
{
    return body.isObject() ? body.toObject() : QJsonObject();
}

// An explicit null comes back as null, so a caller can tell it from a missing `data`.
QJsonValue data(const QJsonValue& body)
{
    const auto root = object(body);
    return root.contains(kData) ? root.value(kData) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue data(const HttpReply& reply)
{
    return data(reply.json);
}

std::optional<QJsonObject> meta(const QJsonValue& body)
{
    const auto value = object(body).value(kMeta);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<int> metaStatus(const QJsonValue& body)
{
    const auto m = meta(body);
    if (!m)
        return std::nullopt;
    const auto value = m->value(kStatus);
    if (value.isDouble())
        return value.toInt();
    // Surrounding spaces are dropped, so " 422 " gives 422; text that is not an int gives none.
    if (value.isString()) {
        bool ok = false;
        const int status = value.toString().trimmed().toInt(&ok);
        if (ok)
            return status;
    }
    return std::nullopt;
}

std::optional<QString> asText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // The bound is 2^53, below which every whole number has an exact double, and it keeps the
        // cast to qint64 in range. So 42.0 is written "42", while 0.5 and 1e20 take the
        // shortest-form branch.
        if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<QString> metaMessage(const QJsonValue& body)
{
    const auto m = meta(body);
    if (!m)
        return std::nullopt;
    return asText(m->value(kMessage));
}

std::optional<QString> errorCode(const QJsonValue& body)
{
    const auto m = meta(body);
    if (!m)
        return std::nullopt;
    return asText(m->value(kErrorCode));
}

std::optional<QString> topLevelMessage(const QJsonValue& body)
{
    return asText(object(body).value(kMessage));
}

// Reads the top level only; the step to `meta.errors` is made in `decode`.
QJsonObject errors(const QJsonValue& body)
{
    const auto value = object(body).value(kErrors);
    return value.isObject() ? value.toObject() : QJsonObject();
}

// A null message falls through to the next choice, but an empty string counts as a message and is
// returned instead of the fallback.
QString messageOr(const QJsonValue& body, const QString& fallback)
{
    if (auto message = metaMessage(body))
        return *message;
    if (auto message = topLevelMessage(body))
        return *message;
    return fallback;
}

QString messageOr(const HttpReply& reply, const QString& fallback)
{
    return messageOr(reply.json, fallback);
}

std::optional<int> numberValue(const QJsonValue& value)
{
    if (value.type() != QJsonValue::Double)
        return std::nullopt;
    return clampToInt(value.toDouble());
}

// Unlike `numberValue`, this refuses rather than adjusts: 30.0 gives 30, but 30.5 and 3e9 give
// none instead of being truncated or clamped.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    if (value.type() == QJsonValue::Double) {
        const double d = value.toDouble();
        if (std::trunc(d) != d || d > double(std::numeric_limits<int>::max())
            || d < double(std::numeric_limits<int>::min()))
            return std::nullopt;
        return int(d);
    }
    if (value.type() == QJsonValue::String) {
        // The pattern is stricter than `toInt`, which would skip a leading space: " 30" gives
        // none, "+30" gives 30.
        static const QRegularExpression digits(u"^[+-]?[0-9]+$"_s);
        const QString s = value.toString();
        if (!digits.match(s).hasMatch())
            return std::nullopt;
        bool ok = false;
        // Digits alone do not ensure a fit; "99999999999" passes the pattern but overflows int, so
        // `ok` is false and the result is none.
        const int n = s.toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace reply_envelope
