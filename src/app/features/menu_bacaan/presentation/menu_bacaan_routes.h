#pragma once

class RouteTable;

namespace menu_bacaan_routes {
// The reading menu, the edit page of one day and the card-size setting; the
// prologue editor and the introductions are placeholders so far.
void registerMenuBacaanRoutes(RouteTable& table);
} // namespace menu_bacaan_routes
