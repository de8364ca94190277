/*
 * Sorts a reply into success, refusal or unreadable by stepping down from the status to the body,
 * its meta and the message, stopping at the first level that settles it. The body of a 200 is not
 * examined.
 */
#include "invitation_reply.h"

#include "core/network/http_reply.h"

#include <QJsonObject>

namespace invitation_reply {

Outcome judge(const HttpReply& reply, const QString& refusalText)
{
    using Kind = Outcome::Kind;
    if (reply.status == 200)
        return {Kind::Success, {}};
    const Outcome refused{Kind::Refused, refusalText};
    const Outcome unreadable{Kind::Unreadable, unreadableReply};
    const QJsonValue& body = reply.json;
    // Undefined JSON with a non-blank body means the text did not parse, so it falls through to
    // unreadable.
    if (body.isNull() || (body.isUndefined() && reply.body.trimmed().isEmpty()))
        return refused;
    if (!body.isObject())
        return unreadable;
    const QJsonValue meta = body.toObject().value(QLatin1String("meta"));
    if (meta.isNull() || meta.isUndefined())
        return refused;
    if (!meta.isObject())
        return unreadable;
    const QJsonValue message = meta.toObject().value(QLatin1String("message"));
    if (message.isNull() || message.isUndefined())
        return refused;
    if (!message.isString())
        return unreadable;
    return {Kind::Refused, message.toString()};
}

} // namespace invitation_reply
