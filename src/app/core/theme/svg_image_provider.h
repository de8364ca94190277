#pragma once

#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// The app's vector images (icons and the logo, SVG files in the resources)
// drawn at the size an image asks for: "image://svg/icons/menu.svg" is
// ":/icons/menu.svg". Qt Quick's own loading of a resource file makes it read
// the capabilities of every image-format plugin first, which loads them all
// (the PDF one with Qt PDF); these images need none of them.
namespace svg_image {
inline const QString providerId = QStringLiteral("svg");

// "image://svg/<path>" for the resource ":/<path>".
QString sourceFor(const QString& resourcePath);
// The size an image of `natural` size is drawn at for a request of
// `requested` (in pixels): both sides given, exactly that; one side given,
// scaled to it with the aspect kept; none, the natural size.
QSize drawnSize(QSize natural, QSize requested);
} // namespace svg_image

class SvgImageProvider : public QQuickImageProvider
{
public:
    SvgImageProvider();

    // `id` is a path in the resources; a path that climbs out of them, or
    // that is not an SVG image there, gives a null image.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
