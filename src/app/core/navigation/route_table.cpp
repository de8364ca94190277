/*
 * Keeps route definitions in a hash for lookup by name, and the names in a separate list because a
 * QHash has no dependable order.
 */
#include "route_table.h"

void RouteTable::add(const QString& name, RouteDefinition definition)
{
    // Adding a known name again replaces its definition but keeps its first position, so names()
    // holds no duplicates.
    if (!routes_.contains(name))
        order_ << name;
    routes_.insert(name, std::move(definition));
}

const RouteDefinition* RouteTable::find(const QString& name) const
{
    auto it = routes_.constFind(name);
    return it == routes_.constEnd() ? nullptr : &it.value();
}

QStringList RouteTable::names() const
{
    return order_;
}

namespace route_table {

const Provider<RouteTable> routeTableProvider{"routeTableProvider",
                                              [](ProviderContainer&) { return std::make_shared<RouteTable>(); }};

QUrl moduleComponent(const QString& fileBaseName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/%1.qml").arg(fileBaseName));
}

} // namespace route_table
