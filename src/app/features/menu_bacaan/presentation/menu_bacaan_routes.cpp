#include "menu_bacaan_routes.h"

#include "screens/menu_bacaan_page.h"
#include "screens/pengaturan_tampilan_page.h"
#include "screens/ubah_menu_bacaan_page.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

using namespace Qt::StringLiterals;

namespace menu_bacaan_routes {

void registerMenuBacaanRoutes(RouteTable& table)
{
    table.add<MenuBacaanArgs>(route_table::moduleComponent(u"MenuBacaanPage"_s),
                              [](const PageContext& c, const MenuBacaanArgs&) -> ScreenState* {
                                  return new MenuBacaanPageState(c.container, c.navigator, c.notices);
                              });
    table.add<UbahMenuBacaanArgs>(route_table::moduleComponent(u"UbahMenuBacaanPage"_s),
                                  [](const PageContext& c, const UbahMenuBacaanArgs& args) -> ScreenState* {
                                      return new UbahMenuBacaanPageState(c.container, c.navigator, c.notices,
                                                                         args.reading);
                                  });
    table.add<PengaturanTampilanArgs>(route_table::moduleComponent(u"PengaturanTampilanPage"_s),
                                      [](const PageContext& c, const PengaturanTampilanArgs&) -> ScreenState* {
                                          return new PengaturanTampilanPageState(c.container, c.navigator, c.notices);
                                      });
    const QUrl placeholder = route_table::moduleComponent(u"PlaceholderPage"_s);
    table.add<PrologBacaanArgs>(placeholder);
    table.add<KataPengantarArgs>(placeholder);
}

} // namespace menu_bacaan_routes
