#include "app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace app_fonts {

namespace {
// A bundled file's name starts with its family's name without blanks
// ("PlayfairDisplay_700Bold.ttf", "Lato-Bold.ttf").
QString filePrefixOf(const QString& family)
{
    QString prefix = family;
    return prefix.remove(QLatin1Char(' '));
}
} // namespace

QString displayFamily()
{
    return QStringLiteral("Playfair Display");
}

QString bodyFamily()
{
    return QStringLiteral("Lato");
}

QString readerFamily()
{
    return QStringLiteral("Merriweather");
}

QStringList readerChoiceFamilies()
{
    return {QStringLiteral("Lora"), QStringLiteral("Open Sans"), QStringLiteral("Roboto")};
}

QStringList bundledFilesOf(const QString& family)
{
    const QString prefix = filePrefixOf(family);
    QStringList files;
    const QDir folder(QStringLiteral(":/fonts"));
    for (const auto& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        if (name.startsWith(prefix) && name.size() > prefix.size() && !name.at(prefix.size()).isLetter())
            files << folder.filePath(name);
    }
    return files;
}

QStringList registerBundledFonts()
{
    static const QStringList families = [] {
        QStringList available;
        for (const auto& family : QStringList{displayFamily(), bodyFamily(), readerFamily()} + readerChoiceFamilies()) {
            if (!QFontDatabase::hasFamily(family)) {
                for (const auto& file : bundledFilesOf(family))
                    QFontDatabase::addApplicationFont(file);
            }
            if (QFontDatabase::hasFamily(family))
                available << family;
        }
        // The body face is the application's default, so that popups,
        // which take the window's font rather than the page's, use it too.
        if (available.contains(bodyFamily())) {
            QFont font = QGuiApplication::font();
            font.setFamilies({bodyFamily()});
            QGuiApplication::setFont(font);
        }
        return available;
    }();
    return families;
}

} // namespace app_fonts
