#pragma once

class RouteTable;

namespace dashboard_routes {
// The home page, "DashboardScreen" (the destination "/dashboard").
void registerDashboardRoutes(RouteTable& table);
} // namespace dashboard_routes
