#include "media_library.h"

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
    const QString name = QString::fromLatin1(kFileName);
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(TAVELIN_INSTALL_LIBDIR)}) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

bool hasVideoInput()
{
    using Probe = bool (*)();
    const auto probe = reinterpret_cast<Probe>(resolve("tavelin_media_has_video_input"));
    return probe && probe();
}

} // namespace media_library
