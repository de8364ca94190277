#include "app_fonts.h"

#include "core/utils/library_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <utility>

namespace app_fonts {

namespace {
// A bundled file's name starts with its family's name without blanks
// ("PlayfairDisplay_700Bold.ttf", "Lato-Bold.ttf").
QString filePrefixOf(const QString& family)
{
    QString prefix = family;
    return prefix.remove(QLatin1Char(' '));
}

// The folder of the bundled files: beside the App library, else in the
// install folder. They are files rather than resources of the library: the
// font engine maps a file and pages in only the tables and glyphs it draws,
// while as resources they made the library 8 MB bigger, a stretch the
// kernel may map in 2 MB pages, resident whether the faces are drawn or not.
QString bundleFolder()
{
    return library_folder::find(QStringLiteral("tavelin-fonts"),
                                {library_folder::own(), QStringLiteral(TAVELIN_INSTALL_DATADIR)});
}

// Every bundled file, by path.
QStringList bundledFiles()
{
    const QString bundle = bundleFolder();
    if (bundle.isEmpty())
        return {};
    const QDir folder(bundle);
    QStringList files;
    for (const auto& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

// The files of `files` that belong to `family`.
QStringList filesOf(const QString& family, const QStringList& files)
{
    const QString prefix = filePrefixOf(family);
    QStringList owned;
    for (const auto& file : files) {
        const QString name = QFileInfo(file).fileName();
        if (name.startsWith(prefix) && name.size() > prefix.size() && !name.at(prefix.size()).isLetter())
            owned << file;
    }
    return owned;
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
    return filesOf(family, bundledFiles());
}

QStringList registerBundledFonts()
{
    static const QStringList families = [] {
        const QStringList all = QStringList{displayFamily(), bodyFamily(), readerFamily()} + readerChoiceFamilies();
        // Every added file makes the font database read the system's faces
        // again on its next question: ask about all faces first, then add
        // the missing ones' files, then ask again.
        QStringList missing;
        for (const auto& family : all) {
            if (!QFontDatabase::hasFamily(family))
                missing << family;
        }
        const QStringList files = missing.isEmpty() ? QStringList() : bundledFiles();
        for (const auto& family : std::as_const(missing)) {
            for (const auto& file : filesOf(family, files))
                QFontDatabase::addApplicationFont(file);
        }
        QStringList available;
        for (const auto& family : all) {
            if (!missing.contains(family) || QFontDatabase::hasFamily(family))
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
