#pragma once

class RouteTable;

namespace app_routes {
// Every page of the app. Screens not built yet show a placeholder page with
// their name; each feature replaces its own lines with its screen.
void registerAppRoutes(RouteTable& table);
} // namespace app_routes
