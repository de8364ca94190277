#include "camera_features.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace camera_features {

namespace {
constexpr auto kFileName = "libtavelin_camera.so";

QFunctionPointer resolve(const char* symbol)
{
    static QLibrary library(location());
    if (library.fileName().isEmpty())
        return nullptr;
    return library.resolve(symbol);
}

// The folder of the library this code is linked into.
QString ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}
} // namespace

QString location()
{
    const QString name = QString::fromLatin1(kFileName);
    for (const QString& folder : {ownFolder(), QStringLiteral(TAVELIN_INSTALL_LIBDIR)}) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        if (!folder.isEmpty() && file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

QObject* openCamera(QObject* videoSink)
{
    using Open = QObject* (*)(QObject*);
    const auto open = reinterpret_cast<Open>(resolve("tavelin_camera_open"));
    return open ? open(videoSink) : nullptr;
}

QStringList decodeQr(const QImage& image)
{
    using Decode = void (*)(const QImage*, QStringList*);
    const auto decode = reinterpret_cast<Decode>(resolve("tavelin_qr_decode"));
    QStringList values;
    if (decode && !image.isNull())
        decode(&image, &values);
    return values;
}

} // namespace camera_features
