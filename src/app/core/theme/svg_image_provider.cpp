/*
 * Renders SVG resources into images for Qt Quick. A request's id is checked, opened as a resource
 * path and drawn at the size worked out from the file's default size and the requested one;
 * failures along the way give a null image.
 */
#include "svg_image_provider.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace svg_image {

QString sourceFor(const QString& resourcePath)
{
    return u"image://"_s + providerId + u'/' + resourcePath;
}

QSize drawnSize(QSize natural, QSize requested)
{
    const int width = requested.width() > 0 ? requested.width() : 0;
    const int height = requested.height() > 0 ? requested.height() : 0;
    if (natural.isEmpty() || (width == 0 && height == 0))
        return natural;
    if (width > 0 && height > 0)
        return {width, height};
    // One given side sets the scale: 24 x 12 asked for at width 48 becomes 48 x 24. The lower
    // bound of 1 stops a very thin image from rounding to nothing.
    const qreal ratio = width > 0 ? qreal(width) / natural.width() : qreal(height) / natural.height();
    return {std::max(1, qRound(natural.width() * ratio)), std::max(1, qRound(natural.height() * ratio))};
}

} // namespace svg_image

SvgImageProvider::SvgImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SvgImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Resources only: ":" paths never reach the file system, and no part of
    // the path may lead out of the resource tree.
    if (id.isEmpty() || id.startsWith(u'/') || id.split(u'/').contains(u".."_s))
        return {};
    QSvgRenderer renderer(u":/"_s + id);
    if (!renderer.isValid())
        return {};
    const QSize natural = renderer.defaultSize();
    const QSize drawn = svg_image::drawnSize(natural, requestedSize);
    if (drawn.isEmpty())
        return {};
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
    painter.end();
    // The caller is told the natural size, not the drawn one.
    if (size)
        *size = natural;
    return image;
}
