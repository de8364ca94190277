/*
 * Forwards camera and QR calls to functions looked up by name in a separately loaded library. When
 * the library or a symbol cannot be resolved, callers get null or an empty list instead of an
 * error.
 */
#include "camera_features.h"

#include "core/utils/library_folder.h"

#include <QLibrary>

namespace camera_features {

namespace {
constexpr auto kFileName = "libtavelin_camera.so";

QFunctionPointer resolve(const char* symbol)
{
    // Static, so the path is searched once, on the first call, and that outcome holds for the rest
    // of the run.
    static QLibrary library(location());
    if (library.fileName().isEmpty())
        return nullptr;
    return library.resolve(symbol);
}
} // namespace

QString location()
{
    return library_folder::appLibrary(QString::fromLatin1(kFileName));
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
    // The compiler cannot check this cast: the signature must match the library's exported
    // function exactly.
    const auto decode = reinterpret_cast<Decode>(resolve("tavelin_qr_decode"));
    QStringList values;
    if (decode && !image.isNull())
        decode(&image, &values);
    return values;
}

} // namespace camera_features
