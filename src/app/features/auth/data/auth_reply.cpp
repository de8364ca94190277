#include "auth_reply.h"

#include "auth_api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace auth_reply {

namespace {

const QString kData = QStringLiteral("data");
const QString kMeta = QStringLiteral("meta");
const QString kStatus = QStringLiteral("status");
const QString kMessage = QStringLiteral("message");
const QString kErrorCode = QStringLiteral("error_code");
const QString kErrors = QStringLiteral("errors");
const QString kRetryAfter = QStringLiteral("retry_after_seconds");

int clampToInt(double value)
{
    const double truncated = std::trunc(value);
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(truncated);
}

QJsonObject metaOf(const QJsonObject& body)
{
    return asMap(body.value(kMeta)).value_or(QJsonObject());
}

std::optional<QString> nonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

// Reads just enough JSON to list an object's keys in the text's order. The
// body has normally been parsed already; this only has to be safe on any
// input and right on valid JSON.
class KeyScanner
{
public:
    KeyScanner(const QByteArray& raw, const QStringList& path)
        : p_(raw.constData()), end_(raw.constData() + raw.size()), path_(path)
    {
    }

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
    static constexpr int maxDepth = 256;

    void skipSpace()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    // A string token, its quotes included, decoded into `out`.
    bool string(QString* out)
    {
        if (p_ == end_ || *p_ != '"')
            return false;
        const char* start = p_++;
        while (p_ != end_ && *p_ != '"') {
            if (*p_ == '\\') {
                ++p_;
                if (p_ == end_)
                    return false;
            }
            ++p_;
        }
        if (p_ == end_)
            return false;
        ++p_;
        if (out) {
            QByteArray token = QByteArray(start, int(p_ - start));
            const QJsonDocument doc = QJsonDocument::fromJson('[' + token + ']');
            if (!doc.isArray() || doc.array().size() != 1 || !doc.array().at(0).isString())
                return false;
            *out = doc.array().at(0).toString();
        }
        return true;
    }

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
        if (++depth_ > maxDepth)
            return false;
        skipSpace();
        bool ok = false;
        if (p_ == end_) {
            ok = false;
        } else if (*p_ == '{') {
            ok = object(level, onPath);
        } else if (*p_ == '[') {
            ok = list(level);
        } else if (*p_ == '"') {
            ok = string(nullptr);
        } else {
            ok = scalar();
        }
        --depth_;
        return ok;
    }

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
        const bool isTarget = onPath && level == path_.size();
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
            if (!string(&key))
                return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            if (isTarget && !keys.contains(key))
                keys << key;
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

} // namespace

std::optional<QString> text(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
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

std::optional<QJsonObject> asMap(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    return std::nullopt;
}

std::optional<int> numberValue(const QJsonValue& value)
{
    if (value.type() != QJsonValue::Double)
        return std::nullopt;
    return clampToInt(value.toDouble());
}

int parseStatus(const QJsonValue& value)
{
    return numberValue(value).value_or(defaultStatus);
}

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
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        const QString s = value.toString();
        if (!digits.match(s).hasMatch())
            return std::nullopt;
        bool ok = false;
        const int n = s.toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

Body decode(const QByteArray& raw, const QByteArray& contentType)
{
    Body body;
    if (raw.trimmed().isEmpty())
        return body;
    // Wrapped in a list so that a bare value (a text, a number) parses too.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + raw + ']', &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1) {
        body.json = doc.array().at(0);
        return body;
    }
    if (contentType.toLower().contains("json")) {
        body.undecodable = true;
        return body;
    }
    body.json = QString::fromUtf8(raw);
    return body;
}

int envelopeStatus(const QJsonValue& body, int httpStatus)
{
    const QJsonObject meta = metaOf(body.toObject());
    return numberValue(meta.value(kStatus)).value_or(httpStatus);
}

std::optional<QJsonObject> ensureSuccess(const QJsonValue& body, int httpStatus, bool allowNullData)
{
    if (!body.isObject())
        throw AuthApiException(invalidReplyText);
    const QJsonObject object = body.toObject();
    const QJsonObject meta = metaOf(object);
    const int status = envelopeStatus(body, httpStatus);

    if (status == 429) {
        const QJsonObject data = asMap(object.value(kData)).value_or(QJsonObject());
        const int seconds = parseStatus(data.value(kRetryAfter));
        throw AuthApiException(text(meta.value(kMessage)).value_or(otpTooOftenText),
                               seconds > 0 ? std::optional<int>(seconds) : std::nullopt);
    }
    if (status < 400) {
        const QJsonValue data = object.value(kData);
        if (data.isObject())
            return data.toObject();
        if ((data.isUndefined() || data.isNull()) && allowNullData)
            return std::nullopt;
        throw AuthApiException(invalidReplyText);
    }
    throw AuthApiException(text(meta.value(kMessage)).value_or(requestFailedText), std::nullopt,
                           text(meta.value(kErrorCode)));
}

QString extractMessage(TransportKind kind, const QJsonValue& failureBody)
{
    if (failureBody.isObject()) {
        const QJsonObject object = failureBody.toObject();
        if (auto message = nonEmpty(text(metaOf(object).value(kMessage))))
            return *message;
        if (auto message = nonEmpty(text(object.value(kMessage))))
            return *message;
    }
    switch (kind) {
    case TransportKind::Timeout:
        return timeoutText;
    case TransportKind::Connection:
        return connectionText;
    case TransportKind::Other:
        break;
    }
    return genericText;
}

SessionCheck sessionCheck(const QJsonValue& body, int httpStatus)
{
    SessionCheck check;
    if (!body.isObject())
        return check;
    const QJsonValue data = body.toObject().value(kData);
    const QJsonValue flag = data.toObject().value(QStringLiteral("must_change_password"));
    check.mustChangePassword = data.isObject() && flag.isBool() && flag.toBool();
    check.valid = envelopeStatus(body, httpStatus) == 200;
    return check;
}

QJsonObject waVerifyOutcome(int httpStatus, const QJsonValue& body, const QByteArray& raw)
{
    const QJsonObject object = asMap(body).value_or(QJsonObject());
    const QJsonObject meta = metaOf(object);
    if (httpStatus < 400)
        return asMap(object.value(kData)).value_or(QJsonObject());

    std::optional<QString> message = text(meta.value(kMessage));
    if (!message)
        message = text(object.value(kMessage));

    QJsonValue errors = object.value(kErrors);
    QStringList errorsPath{kErrors};
    if (errors.isUndefined() || errors.isNull()) {
        errors = meta.value(kErrors);
        errorsPath = {kMeta, kErrors};
    }
    if (httpStatus == 422 && errors.isObject() && !errors.toObject().isEmpty()) {
        const auto order = memberOrder(raw, errorsPath);
        const QString first = order && !order->isEmpty() ? order->first() : errors.toObject().begin().key();
        const QJsonValue messages = errors.toObject().value(first);
        if (messages.isArray() && !messages.toArray().isEmpty()) {
            if (auto firstMessage = text(messages.toArray().first()))
                message = firstMessage;
        }
    }

    std::optional<int> retry;
    if (const auto data = asMap(object.value(kData)))
        retry = wholeNumber(data->value(kRetryAfter));

    if (!message)
        message = httpStatus == 429 ? tooManyAttemptsText : requestFailedText;
    throw AuthApiException(*message, retry, text(meta.value(kErrorCode)));
}

QString waVerifyTransportMessage(TransportKind kind)
{
    return extractMessage(kind);
}

std::optional<QStringList> memberOrder(const QByteArray& raw, const QStringList& path)
{
    return KeyScanner(raw, path).run();
}

QByteArray orderedObject(const QList<QPair<QString, QString>>& members)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first)
            out += ',';
        first = false;
        // A one-element list writes the text with JSON escaping; drop the brackets.
        const QByteArray k = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
        const QByteArray v = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        out += k.mid(1, k.size() - 2);
        out += ':';
        out += v.mid(1, v.size() - 2);
    }
    out += '}';
    return out;
}

} // namespace auth_reply
