/*
 * Writes the edited fields as JSON text piece by piece, because QJsonObject sorts its keys and so
 * toObject cannot keep the declared order.
 */
#include "admin_user_update.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// A JSON text value with its quotes.
QByteArray quoted(const QString& text)
{
    // Qt does the escaping inside a one-element array; cutting the first and last byte turns ["a"]
    // into "a".
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

} // namespace

QByteArray AdminUserUpdate::json() const
{
    return "{\"name\":" + quoted(name) + ",\"phone_number\":" + quoted(phoneNumber) + ",\"role\":" + quoted(role)
        + ",\"is_blocked\":" + (isBlocked ? "true" : "false") + ",\"block_reason\":" + quoted(blockReason) + "}";
}

QJsonObject AdminUserUpdate::toObject() const
{
    return QJsonObject{{u"name"_s, name},
                       {u"phone_number"_s, phoneNumber},
                       {u"role"_s, role},
                       {u"is_blocked"_s, isBlocked},
                       {u"block_reason"_s, blockReason}};
}
