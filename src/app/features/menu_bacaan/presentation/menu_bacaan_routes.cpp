/*
 * Connects the argument type of each reading-menu screen with its QML component and with a factory
 * for its state object. Navigating with one of these argument types is thus what selects the page.
 */
#include "menu_bacaan_routes.h"

#include "screens/kata_pengantar_page.h"
#include "screens/menu_bacaan_page.h"
#include "screens/pengaturan_tampilan_page.h"
#include "screens/prolog_bacaan_page.h"
#include "screens/tambah_kata_pengantar_page.h"
#include "screens/ubah_menu_bacaan_page.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "screens/tambah_kata_pengantar_args.h"

using namespace Qt::StringLiterals;

namespace menu_bacaan_routes {

// The factories capture nothing and take all they need from the page context and the arguments, so
// the table can keep them after this function returns. Each names ScreenState* as its return type;
// left to deduction, every lambda would return a pointer to its own page class. The component
// names are plain strings that the compiler can't check, so renaming a page's QML component means
// changing its name here too.
void registerMenuBacaanRoutes(RouteTable& table)
{
    // The arguments are unnamed because this page takes no input from them; the type alone picks
    // the route.
    table.add<MenuBacaanArgs>(route_table::moduleComponent(u"MenuBacaanPage"_s),
                              [](const PageContext& c, const MenuBacaanArgs&) -> ScreenState* {
                                  return new MenuBacaanPageState(c.container, c.navigator, c.notices);
                              });
    table.add<UbahMenuBacaanArgs>(route_table::moduleComponent(u"UbahMenuBacaanPage"_s),
                                  [](const PageContext& c, const UbahMenuBacaanArgs& args) -> ScreenState* {
                                      // The record to edit travels in the arguments and is handed
                                      // to the state when it is created.
                                      return new UbahMenuBacaanPageState(c.container, c.navigator, c.notices,
                                                                         args.reading);
                                  });
    table.add<PengaturanTampilanArgs>(route_table::moduleComponent(u"PengaturanTampilanPage"_s),
                                      [](const PageContext& c, const PengaturanTampilanArgs&) -> ScreenState* {
                                          return new PengaturanTampilanPageState(c.container, c.navigator, c.notices);
                                      });
    table.add<PrologBacaanArgs>(route_table::moduleComponent(u"PrologBacaanPage"_s),
                                [](const PageContext& c, const PrologBacaanArgs& args) -> ScreenState* {
                                    // hasPrologue is passed beside the record as a separate value,
                                    // so whoever opens the page must set both.
                                    return new PrologBacaanPageState(c.container, c.navigator, c.notices,
                                                                     args.reading, args.hasPrologue);
                                });
    table.add<KataPengantarArgs>(route_table::moduleComponent(u"KataPengantarPage"_s),
                                 [](const PageContext& c, const KataPengantarArgs&) -> ScreenState* {
                                     return new KataPengantarPageState(c.container, c.navigator, c.notices);
                                 });
    table.add<TambahKataPengantarArgs>(
        route_table::moduleComponent(u"TambahKataPengantarPage"_s),
        [](const PageContext& c, const TambahKataPengantarArgs& args) -> ScreenState* {
            // The state object is created with new and no pointer to it is kept here, so whoever
            // calls the factory receives the sole reference this code gives out.
            return new TambahKataPengantarPageState(c.container, c.navigator, c.notices, args.item);
        });
}

} // namespace menu_bacaan_routes
