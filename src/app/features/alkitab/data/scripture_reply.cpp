/*
 * Judges server replies and reads their JSON leniently or strictly, field by field. check sorts a
 * reply into passed, refused or unreadable; passedBody and checkDeleted turn the last two into the
 * exception of the given client through fail. Record decoders then use the field readers, which
 * throw ScriptureFormatException for a kind that cannot be read. orderedBody serves the other
 * direction and writes request bodies.
 */
#include "scripture_reply.h"

#include "alkitab_api_exception.h"

#include "core/network/http_reply.h"
#include "core/network/reply_envelope.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace scripture_reply {

namespace {

const QString kData = u"data"_s;
const QString kMeta = u"meta"_s;
const QString kStatus = u"status"_s;
const QString kMessage = u"message"_s;
const QString kErrors = u"errors"_s;
const QString kException = u"exception"_s;

// 5 and 5.0 pass; 5.5 and the text "5" do not.
bool isWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    return std::isfinite(d) && std::trunc(d) == d;
}

// The texts of an `errors` object, keys in the reply's own order (the
// parsed object keeps them sorted).
QStringList errorTexts(const HttpReply& reply, const QJsonObject& errors)
{
    // When the order cannot be read, or its count differs from the parsed object's, the sorted
    // keys are used, so that the lookups below follow the parsed members.
    QStringList keys = reply_envelope::memberOrder(reply.body, {kErrors}).value_or(QStringList());
    if (keys.size() != errors.size())
        keys = errors.keys();
    QStringList collected;
    for (const QString& key : keys) {
        const QJsonValue value = errors.value(key);
        if (value.isArray()) {
            for (const QJsonValue& element : value.toArray()) {
                if (auto line = reply_envelope::asText(element))
                    collected << *line;
            }
        } else if (auto line = reply_envelope::asText(value)) {
            collected << *line;
        }
    }
    return collected;
}

// byHttpStatus stays false unless the caller sets it; checkDeleted relies on this to tell a plain
// HTTP refusal from one stated in the body.
Check refused(QString message, bool byHttpStatus = false)
{
    return {.outcome = Check::Outcome::Refused, .message = std::move(message), .body = {}, .byHttpStatus = byHttpStatus};
}

} // namespace

// The order of the tests decides the result: first the ended session, then `errors` or
// `exception`, and only then a status. A body with `errors` is thus refused even under HTTP 200.
Check check(const HttpReply& reply, Client client)
{
    if (!reply.json.isObject())
        return refused(invalidReplyText);
    const QJsonObject body = reply.json.toObject();
    const QJsonValue message = body.value(kMessage);

    if (client == Client::Archive && message.isString() && message.toString() == unauthenticatedMessage)
        return refused(sessionEndedText);

    if (body.contains(kErrors) || body.contains(kException)) {
        QString text = reply_envelope::asText(message).value_or(requestFailedText);
        const QJsonValue errors = body.value(kErrors);
        if (errors.isObject()) {
            // The collected lines replace the general message: {"a":["x","y"],"b":"z"} gives three
            // lines, x, y and z. With no usable line the message stays.
            const QStringList lines = errorTexts(reply, errors.toObject());
            if (!lines.isEmpty())
                text = lines.join(u'\n');
        }
        return refused(text);
    }

    const QJsonValue metaValue = body.value(kMeta);
    const QJsonObject meta = metaValue.isObject() ? metaValue.toObject() : QJsonObject();
    const QJsonValue status = meta.value(kStatus);
    // A status in `meta` outranks the HTTP status: HTTP 200 with meta.status 422 is refused, and
    // HTTP 500 with meta.status 200 passes. Absent or null falls back to HTTP; another kind, such
    // as the text "200", is unreadable.
    const bool byHttpStatus = status.isUndefined() || status.isNull();
    double outcome = reply.status;
    if (isWholeNumber(status))
        outcome = status.toDouble();
    else if (!byHttpStatus)
        return {.outcome = Check::Outcome::Unreadable, .message = {}, .body = {}, .byHttpStatus = false};
    if (outcome >= 400) {
        std::optional<QString> text = reply_envelope::asText(meta.value(kMessage));
        // The top-level message is consulted only when the HTTP status decided; a refusal by
        // meta.status uses the message in `meta` or the general text.
        if (!text && byHttpStatus)
            text = reply_envelope::asText(message);
        return refused(text.value_or(requestFailedText), byHttpStatus);
    }
    return {.outcome = Check::Outcome::Passed, .message = {}, .body = body, .byHttpStatus = false};
}

// Leaves by an exception on both paths. The switches below depend on it, as their cases calling
// fail have no break.
void fail(Client client, const QString& message)
{
    if (client == Client::Archive)
        throw ArchiveApiException(message);
    throw AlkitabApiException(message);
}

QJsonObject passedBody(const HttpReply& reply, Client client, const QString& fixedText)
{
    Check outcome = check(reply, client);
    switch (outcome.outcome) {
    case Check::Outcome::Passed: break;
    case Check::Outcome::Refused: fail(client, outcome.message);
    case Check::Outcome::Unreadable: fail(client, fixedText);
    }
    // The move is written out because a member of a local object is not moved implicitly on
    // return.
    return std::move(outcome.body);
}

void checkDeleted(const HttpReply& reply, Client client, const QString& fixedText)
{
    const Check outcome = check(reply, client);
    switch (outcome.outcome) {
    case Check::Outcome::Passed: return;
    case Check::Outcome::Refused:
        // Something already gone counts as deleted, but only when the HTTP status alone gave the
        // refusal. A 404 whose body has `errors`, or which comes from meta.status, still fails.
        if (outcome.byHttpStatus && reply.status == 404)
            return;
        fail(client, outcome.message);
    case Check::Outcome::Unreadable: fail(client, fixedText);
    }
}

QStringList chaptersOf(const HttpReply& reply, const QString& fixedText)
{
    QStringList chapters;
    // An element without a text form becomes an empty text, so the result keeps the length and
    // positions of the list.
    for (const QJsonValue& element : dataList(passedBody(reply, Client::Scripture, fixedText)))
        chapters << reply_envelope::asText(element).value_or(QString());
    return chapters;
}

QJsonArray dataArray(const QJsonObject& body)
{
    const QJsonValue data = body.value(kData);
    return data.isArray() ? data.toArray() : QJsonArray();
}

QList<QJsonValue> dataList(const QJsonObject& body)
{
    // `data` that is absent or not a list gives an empty result, not a failure.
    const QJsonValue data = body.value(kData);
    if (!data.isArray())
        return {};
    const QJsonArray list = data.toArray();
    QList<QJsonValue> values;
    values.reserve(list.size());
    for (const QJsonValue& value : list)
        values << value;
    return values;
}

QString text(const QJsonObject& object, QLatin1StringView key)
{
    // A text member is read in place; only other kinds go through asText.
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return {};
    if (found->isString())
        return found->toString();
    return reply_envelope::asText(*found).value_or(QString());
}

// Differs from text in keeping an absent member apart from an empty text: the first is none, the
// second a present "".
std::optional<QString> optionalText(const QJsonObject& object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return std::nullopt;
    if (found->isString())
        return found->toString();
    return reply_envelope::asText(*found);
}

int integer(const QJsonObject& object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd() || found->isNull())
        return 0;
    const QJsonValue value = *found;
    if (!isWholeNumber(value))
        throw ScriptureFormatException(QString(key) + u" is not a whole number"_s);
    const double d = value.toDouble();
    // The range must be checked before the cast, since converting a double outside int is
    // undefined behaviour. 2147483647 passes and 2147483648 throws.
    if (d > double(std::numeric_limits<int>::max()) || d < double(std::numeric_limits<int>::min()))
        throw ScriptureFormatException(QString(key) + u" is out of range"_s);
    return int(d);
}

QStringList texts(const QJsonObject& object, QLatin1StringView key)
{
    // Strict about the list, lenient about its elements: a text in place of the list throws, while
    // an element without a text form becomes an empty text.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ScriptureFormatException(QString(key) + u" is not a list"_s);
    QStringList result;
    for (const QJsonValue& element : value.toArray())
        result << reply_envelope::asText(element).value_or(QString());
    return result;
}

QJsonObject nestedObject(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    // Only absent and null count as no object; a list or a text here fails the whole record.
    if (!value.isObject())
        throw ScriptureFormatException(QString(key) + u" is not an object"_s);
    return value.toObject();
}

// Never throws: 2, "true" and null are simply false.
bool flag(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() == 1.0;
    if (value.isString())
        return value.toString() == u"1"_s;
    return false;
}

QJsonObject elementObject(const QJsonValue& element)
{
    if (!element.isObject())
        throw ScriptureFormatException(u"a list element is not an object"_s);
    return element.toObject();
}

// Writes the members by hand because QJsonObject would sort them by key. Names are not compared,
// so a repeated one is written twice.
QByteArray orderedBody(const QList<QPair<QString, QJsonValue>>& members)
{
    QByteArray out = "{";
    for (const auto& [key, value] : members) {
        // A size above 1 means that a member already follows the opening brace, so the first gets
        // no comma and an empty list gives {}.
        if (out.size() > 1)
            out += ',';
        // A one-element list writes any value, a text or a number included,
        // as compact JSON; its brackets are cut off.
        const QByteArray keyText = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
        // The value "3" is written as ["3"] and cut to "3"; a list of verses becomes [["16","17"]]
        // and loses only its outer brackets. Going through QJsonDocument also escapes quotes and
        // control characters.
        const QByteArray valueText = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        out += keyText.mid(1, keyText.size() - 2);
        out += ':';
        out += valueText.mid(1, valueText.size() - 2);
    }
    out += '}';
    return out;
}

} // namespace scripture_reply
