#pragma once

#include "core/network/http_client.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

class ProviderContainer;

// The introductions ("kata pengantar") of the reading menu with id 1, on the
// per-request client of the reading-menu pages (menu_reading_api::send: 2xx
// only, no time-outs, a 401 not special).
namespace kata_pengantar_api {

inline const QString listPath = QStringLiteral("/admin/kata-pengantars");
// Every introduction belongs to this menu.
inline constexpr int menuId = 1;

// "/admin/kata-pengantars/<id>", the id as received, as one path segment.
QString itemPath(const QVariant& id);

// What the form sends: the trimmed title, the days, the content HTML and
// the icon (none: null).
struct Fields
{
    QString title;
    int daysBefore = 0;
    QString content;
    std::optional<QString> icon;
};

// GET "/admin/kata-pengantars?menu_id=1".
QCoro::Task<HttpReply> fetch(ProviderContainer& container);
// POST with "menu_id" 1 and the fields.
QCoro::Task<HttpReply> add(ProviderContainer& container, Fields fields);
// PUT "/admin/kata-pengantars/<id>" with the fields (no "menu_id").
QCoro::Task<HttpReply> update(ProviderContainer& container, QVariant id, Fields fields);
// DELETE "/admin/kata-pengantars/<id>".
QCoro::Task<HttpReply> remove(ProviderContainer& container, QVariant id);

// The records of a list reply's "data" (absent: none).
QList<QVariantMap> itemsOf(const HttpReply& reply);

} // namespace kata_pengantar_api
