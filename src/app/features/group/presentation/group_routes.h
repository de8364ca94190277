#pragma once

class RouteTable;

namespace group_routes {
// The group pages: the group list, the join-code pages and the invitation
// (the group settings page stands in as a placeholder).
void registerGroupRoutes(RouteTable& table);
} // namespace group_routes
