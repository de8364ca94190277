/*
 * Scales pictures into optional bounds and stores them as JPEG files. prepare() decodes a file and
 * passes the image to writeScaled(), which takes its target size from scaledSize(). A failure at
 * any step comes back as an empty optional.
 */
#include "image_picker.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryFile>

ImagePicker::~ImagePicker() = default;

namespace image_picking {

// The tighter bound wins: 4000x3000 with bounds 1000 and 600 gives factors 0.25 and 0.2, so
// 800x600. Missing, zero or negative bounds are ignored.
QSize scaledSize(QSize original, const ImagePickOptions& options)
{
    if (original.isEmpty())
        return original;
    double factor = 1.0;
    if (options.maxWidth && *options.maxWidth > 0 && original.width() > *options.maxWidth)
        factor = qMin(factor, double(*options.maxWidth) / original.width());
    if (options.maxHeight && *options.maxHeight > 0 && original.height() > *options.maxHeight)
        factor = qMin(factor, double(*options.maxHeight) / original.height());
    if (factor >= 1.0)
        return original;
    // A very flat picture could round to zero: 5000x2 at factor 0.2 has height 0.4, which is
    // raised to 1.
    return QSize(qMax(1, qRound(original.width() * factor)), qMax(1, qRound(original.height() * factor)));
}

std::optional<QString> writeScaled(const QImage& image, const ImagePickOptions& options, const QString& folder)
{
    if (image.isNull())
        return std::nullopt;
    const QSize size = scaledSize(image.size(), options);
    QImage scaled = size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.hasAlphaChannel()) {
        // JPEG has no transparency: transparent parts become white.
        QImage opaque(scaled.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, scaled);
        painter.end();
        scaled = opaque;
    }
    QDir().mkpath(folder);
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("image-XXXXXX.jpg")));
    // The file must outlive this object, so a failed save has to remove it explicitly below.
    file.setAutoRemove(false);
    if (!file.open())
        return std::nullopt;
    if (!scaled.save(&file, "JPEG", qBound(0, options.quality, 100))) {
        file.remove();
        return std::nullopt;
    }
    return file.fileName();
}

std::optional<QString> prepare(const QString& path, const ImagePickOptions& options, const QString& folder)
{
    QImageReader reader(path);
    // Must be set before read(), so that the bounds apply to the upright picture. A failed read
    // yields a null image, which writeScaled() turns into none.
    reader.setAutoTransform(true);
    return writeScaled(reader.read(), options, folder);
}

QString temporaryFolder()
{
    const QString name = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("tavelin")
                                                                       : QCoreApplication::applicationName();
    const QString folder = QDir(QDir::tempPath()).filePath(name + QStringLiteral("-images"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace image_picking
