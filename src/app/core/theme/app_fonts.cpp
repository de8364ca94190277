#include "app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace app_fonts {

namespace {
// A bundled file's name starts with its family's name without blanks
// ("PlayfairDisplay_700Bold.ttf", "Lato-Bold.ttf").
QString filePrefixOf(const QString& family)
{
    QString prefix = family;
    return prefix.remove(QLatin1Char(' '));
}

// Registers one bundled file. The resources are stored uncompressed in the
// library, so the font database is handed the bytes where they already lie
// instead of a copy: a copy of every face (about 4 MB) would stay in memory
// for as long as the app runs, and only the tables the text engine reads
// are ever paged in from the library.
void registerBundledFile(const QString& file)
{
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
        return;
    }
    QFontDatabase::addApplicationFont(file);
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
                    registerBundledFile(file);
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
