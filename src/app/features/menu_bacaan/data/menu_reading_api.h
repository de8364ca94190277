#pragma once

#include "core/network/http_client.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class ProviderContainer;

// The reading-menu editor's calls. Each request runs on a fresh client of
// its own (the recipe below), with the signed-in token; only statuses 200 to
// 299 come back as replies, anything else throws HttpException exactly like
// a network failure. A 401 is not special here.
namespace menu_reading_api {

inline const QString listPath = QStringLiteral("/admin/menu-readings");
inline const QString reorderPath = QStringLiteral("/admin/menu-readings/reorder");
inline const QString prologuePath = QStringLiteral("/admin/menu-readings/prologue");

// The per-request client of the editor's pages (prologues too): API base
// URL, no time-outs, "Accept: application/json", 2xx only.
HttpOptions requestOptions();

// "/admin/menu-readings/<id>/icon", the id as one path segment.
QString iconPath(const QString& id);

// One request on its own client, with "Authorization: Bearer <stored token>"
// and the given query.
QCoro::Task<HttpReply> send(ProviderContainer& container, QByteArray method, QString path, HttpBody body = {},
                            QList<QPair<QString, QString>> query = {});

// GET "/admin/menu-readings".
QCoro::Task<HttpReply> fetch(ProviderContainer& container);
// POST "/admin/menu-readings/reorder" with {"readings": [{"id", "day"}...]}
// in the given order.
QCoro::Task<HttpReply> reorder(ProviderContainer& container, QList<QPair<QVariant, QVariant>> idsAndDays);
// PUT "/admin/menu-readings/<id>/icon" with {"icon": emoji or null}.
QCoro::Task<HttpReply> putIcon(ProviderContainer& container, QString id, std::optional<QString> icon);

// A call's end as a value: the reply, or the failure's text.
struct Outcome
{
    std::optional<HttpReply> reply;
    QString failure;

    bool ok() const { return reply.has_value(); }
    int status() const { return reply ? reply->status : 0; }
};
// Awaits `request` and turns an HttpException into its text.
QCoro::Task<Outcome> outcomeOf(QCoro::Task<HttpReply> request);

// The list of a 200 reply: its "data" objects (an absent "data": none).
QList<QVariantMap> readingsOf(const HttpReply& reply);

} // namespace menu_reading_api
