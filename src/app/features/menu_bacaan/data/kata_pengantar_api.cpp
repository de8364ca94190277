/*
 * Builds the requests for the introductions of one menu and reads the records out of a list reply.
 * Each call prepares its path and body here and passes them to menu_reading_api::send, whose task
 * it returns directly.
 */
#include "kata_pengantar_api.h"

#include "features/menu_bacaan/data/menu_reading_api.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace kata_pengantar_api {

namespace {

// Shared by add and update. The "icon" key is sent even without an icon, as an explicit null.
QJsonObject bodyOf(const Fields& fields)
{
    return QJsonObject{{u"title"_s, fields.title},
                       {u"days_before"_s, fields.daysBefore},
                       {u"content"_s, fields.content},
                       {u"icon"_s, fields.icon ? QJsonValue(*fields.icon) : QJsonValue(QJsonValue::Null)}};
}

} // namespace

QString itemPath(const QVariant& id)
{
    return listPath + u'/' + pathSegment(id.toString());
}

QCoro::Task<HttpReply> fetch(ProviderContainer& container)
{
    return menu_reading_api::send(container, QByteArrayLiteral("GET"), listPath, {},
                                  {{u"menu_id"_s, QString::number(menuId)}});
}

QCoro::Task<HttpReply> add(ProviderContainer& container, Fields fields)
{
    // The menu is added here and not in bodyOf, because update sends the same fields without it.
    QJsonObject body = bodyOf(fields);
    body.insert(u"menu_id"_s, menuId);
    return menu_reading_api::send(container, QByteArrayLiteral("POST"), listPath, HttpBody::json(body));
}

QCoro::Task<HttpReply> update(ProviderContainer& container, QVariant id, Fields fields)
{
    return menu_reading_api::send(container, QByteArrayLiteral("PUT"), itemPath(id), HttpBody::json(bodyOf(fields)));
}

QCoro::Task<HttpReply> remove(ProviderContainer& container, QVariant id)
{
    return menu_reading_api::send(container, QByteArrayLiteral("DELETE"), itemPath(id));
}

QList<QVariantMap> itemsOf(const HttpReply& reply)
{
    QList<QVariantMap> items;
    // A "data" that isn't an array gives an empty list; an element that isn't an object still
    // gives an empty map.
    for (const QJsonValue& element : reply.json.toObject().value(u"data"_s).toArray())
        items << element.toObject().toVariantMap();
    return items;
}

} // namespace kata_pengantar_api
