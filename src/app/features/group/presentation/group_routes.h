#pragma once

class RouteTable;

namespace group_routes {
// The group pages built so far: the group list.
void registerGroupRoutes(RouteTable& table);
} // namespace group_routes
