#include "media_library.h"

#include "core/utils/library_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace media_library {

namespace {
constexpr auto kFileName = "libtavelin_media.so";

QFunctionPointer resolve(const char* symbol)
{
    const QString file = location();
    if (file.isEmpty())
        return nullptr;
    static QLibrary library(file);
    return library.resolve(symbol);
}
} // namespace

QString location()
{
    const QString path = library_folder::find(
        QString::fromLatin1(kFileName), {QCoreApplication::applicationDirPath(), QStringLiteral(TAVELIN_INSTALL_LIBDIR)});
    return QFileInfo(path).isFile() ? path : QString();
}

bool hasVideoInput()
{
    using Probe = bool (*)();
    const auto probe = reinterpret_cast<Probe>(resolve("tavelin_media_has_video_input"));
    return probe && probe();
}

} // namespace media_library
