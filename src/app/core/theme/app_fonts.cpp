#include "app_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QStringList>

namespace app_fonts {

QString displayFamily()
{
    return QStringLiteral("Playfair Display");
}

QString bodyFamily()
{
    return QStringLiteral("Lato");
}

QStringList registerBundledFonts()
{
    static const QStringList families = [] {
        QStringList loaded;
        QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
        while (it.hasNext()) {
            const int id = QFontDatabase::addApplicationFont(it.next());
            for (const auto& family : QFontDatabase::applicationFontFamilies(id)) {
                if (!loaded.contains(family))
                    loaded << family;
            }
        }
        return loaded;
    }();
    return families;
}

} // namespace app_fonts
