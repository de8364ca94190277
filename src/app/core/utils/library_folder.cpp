/*
 * Finds files by asking the dynamic loader where this code was loaded from, then testing candidate
 * folders in order until one has the entry.
 */
#include "library_folder.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace library_folder {

QString own()
{
    // The function's own address identifies the library that contains it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&own), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

QString find(const QString& relativePath, const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QFileInfo entry(folder + QLatin1Char('/') + relativePath);
        if (entry.exists())
            return entry.absoluteFilePath();
    }
    return {};
}

QString appLibrary(const QString& fileName)
{
    const QString path = find(fileName, {own(), QStringLiteral(TAVELIN_INSTALL_LIBDIR)});
    // find() also accepts directories; this check turns a directory, or the empty path of a failed
    // search, into an empty result.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace library_folder
