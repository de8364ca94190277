#pragma once

class RouteTable;

namespace feedback_routes {
// The ticket list (destination "/feedback"), a ticket's page, the form and
// the picture viewer.
void registerFeedbackRoutes(RouteTable& table);
} // namespace feedback_routes
