#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What the caller asks of picked images: one or several, bounds to scale
// them into (never up, proportions kept) and the JPEG quality they are
// written with.
struct ImagePickOptions
{
    bool multiple = false;
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;
    int quality = 100;  // 0..100
};

// Images from the user's pictures. The chosen images arrive scaled and
// re-encoded as JPEG files in the app's temporary folder, in the order
// chosen; an empty list means the user cancelled (or nothing could be read).
class ImagePicker
{
public:
    virtual ~ImagePicker();
    virtual QCoro::Task<QStringList> pickImages(ImagePickOptions options) = 0;
};

namespace image_picking {

// The size a picture of `original` takes within the options' bounds.
QSize scaledSize(QSize original, const ImagePickOptions& options);

// The picture of `image` scaled into the bounds and written as a JPEG of the
// options' quality into `folder` (a new file there). None when it cannot
// be written.
std::optional<QString> writeScaled(const QImage& image, const ImagePickOptions& options, const QString& folder);

// Reads the picture at `path` (its orientation applied) and writes it as
// above; none when it cannot be read.
std::optional<QString> prepare(const QString& path, const ImagePickOptions& options, const QString& folder);

// The folder picked images are written to, made when missing:
// "<temporary folder>/<application name>-images".
QString temporaryFolder();

} // namespace image_picking
