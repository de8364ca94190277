#pragma once

class RouteTable;

namespace group_detail_routes {
// The group page ("GroupDetailScreen" with GroupDetailArgs).
void registerGroupDetailRoutes(RouteTable& table);
} // namespace group_detail_routes
