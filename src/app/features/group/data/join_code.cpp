/*
 * Turns the join-code replies into records and extracts a canonical code from free text, without
 * any networking. Both fromJson functions read their text fields through codeText, directly or by
 * way of textOr, so odd value types give a text instead of an error.
 */
#include "join_code_api.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QVariant>

JoinCodeException::~JoinCodeException() = default;

namespace {

// A value as text: a text as it is, anything else by its own text (a number
// by its decimal text); none when missing or null.
std::optional<QString> codeText(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return value.toVariant().toString();
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    // Lists and objects still produce a present text, so textOr does not replace them with its
    // fallback.
    return value.toVariant().toString();
}

QString textOr(const QJsonObject& object, QLatin1String key, const QString& fallback)
{
    return codeText(object, key).value_or(fallback);
}

} // namespace

JoinCodePreview JoinCodePreview::fromJson(const QJsonObject& data)
{
    JoinCodePreview preview;
    preview.code = textOr(data, QLatin1String("code"), {});
    // A reply without a status becomes "invalid", so isValid() is false for an empty object.
    preview.status = textOr(data, QLatin1String("status"), QStringLiteral("invalid"));
    preview.statusMessage = codeText(data, QLatin1String("status_message"));
    preview.groupId = textOr(data, QLatin1String("group_id"), {});
    preview.groupName = textOr(data, QLatin1String("group_name"), {});
    preview.description = codeText(data, QLatin1String("description"));
    preview.inviterName = codeText(data, QLatin1String("inviter_name"));
    return preview;
}

JoinCodeInfo JoinCodeInfo::fromJson(const QJsonObject& data)
{
    JoinCodeInfo info;
    info.displayCode = textOr(data, QLatin1String("display_code"), {});
    info.qrValue = textOr(data, QLatin1String("qr_value"), {});
    info.shareUrl = textOr(data, QLatin1String("share_url"), {});
    info.status = textOr(data, QLatin1String("status"), QStringLiteral("active"));
    // Only the JSON value true counts; a missing key, 1 or "true" gives false.
    info.singleUse = data.value(QLatin1String("single_use")) == QJsonValue(true);
    bool whole = false;
    // Going through text accepts both 3 and "3". A fraction such as 2.5, or a number too large for
    // int, fails the conversion and leaves 0.
    const int uses = textOr(data, QLatin1String("uses_count"), {}).toInt(&whole);
    info.usesCount = whole ? uses : 0;
    info.usedByName = codeText(data, QLatin1String("used_by_name"));
    return info;
}

std::optional<QString> JoinCodeApi::parse(const QString& text)
{
    // The tail allows eight characters, or nine to make room for a hyphen. Nine letters or digits
    // match here too, but the canonical check below rejects them.
    static const QRegularExpression linkTail(QStringLiteral("(?:join/|/j/)([A-Za-z0-9-]{8,9})\\s*$"));
    static const QRegularExpression notLetterOrDigit(QStringLiteral("[^A-Za-z0-9]"));
    static const QRegularExpression canonical(QStringLiteral("^[A-Z0-9]{8}$"));

    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = linkTail.match(trimmed);
    // "join/abcd-1234" captures "abcd-1234" and ends as "ABCD1234". Without a link tail the whole
    // text is cleaned, so a typed "abcd 1234" gives the same code.
    QString code = match.hasMatch() ? match.captured(1) : trimmed;
    // Stripping precedes upper-casing because upper-casing can create letters: "ß" would turn into
    // "SS" and count towards the eight.
    code.remove(notLetterOrDigit);
    code = code.toUpper();
    if (!canonical.match(code).hasMatch())
        return std::nullopt;
    return code;
}
