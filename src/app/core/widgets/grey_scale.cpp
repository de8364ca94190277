/*
 * Shows a grey copy of another item. refresh() queues one grab of the source; when the grab is
 * ready, grabbed() turns its pixels grey and keeps them in image_, and the following
 * updatePaintNode() hands them to the scene graph as a texture. imageChanged_ links the last two
 * steps: grabbed() sets it and imageNodeFor clears it once the texture is replaced.
 */
#include "image_node.h"
#include "grey_scale.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>

#include <cmath>

namespace grey_scale {

QImage apply(const QImage& image)
{
    // Premultiplied channels give the premultiplied grey: the same weights
    // apply, and alpha stays as it was.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const int luminance = int(std::lround(redWeight * qRed(pixel) + greenWeight * qGreen(pixel)
                                                  + blueWeight * qBlue(pixel)));
            // Premultiplied colour must not exceed alpha, so the cap holds that rule whatever the
            // rounding does. Pure red at alpha 128 is stored as 128, 0, 0 and gives 27.
            const int value = qMin(luminance, qAlpha(pixel));
            line[x] = qRgba(value, value, value, qAlpha(pixel));
        }
    }
    return grey;
}

} // namespace grey_scale

GreyScaleItem::GreyScaleItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void GreyScaleItem::setSource(QQuickItem* source)
{
    if (source == source_)
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &QQuickItem::widthChanged, this, &GreyScaleItem::refresh);
        connect(source_, &QQuickItem::heightChanged, this, &GreyScaleItem::refresh);
    }
    emit sourceChanged();
    refresh();
}

void GreyScaleItem::componentComplete()
{
    QQuickItem::componentComplete();
    refresh();
}

void GreyScaleItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window)
        refresh();
}

void GreyScaleItem::refresh()
{
    // Several changes in one turn of the event loop take one image.
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the early return, or one refresh without a usable source would block the
        // later ones.
        refreshQueued_ = false;
        if (!source_ || !source_->window() || source_->width() <= 0 || source_->height() <= 0)
            return;
        const qreal ratio = source_->window()->effectiveDevicePixelRatio();
        // The grab is sized in device pixels to stay sharp: 24 by 24 at ratio 1.5 asks for 36 by
        // 36.
        const QSize pixels = (source_->size() * ratio).toSize();
        grab_ = source_->grabToImage(pixels);
        if (grab_)
            connect(grab_.data(), &QQuickItemGrabResult::ready, this, &GreyScaleItem::grabbed);
    });
}

void GreyScaleItem::grabbed()
{
    // A newer refresh replaces grab_, so a late signal from an older grab is dropped here.
    if (!grab_ || sender() != grab_.data())
        return;
    image_ = grey_scale::apply(grab_->image());
    grab_.reset();
    imageChanged_ = true;
    emit imageChanged();
    update();
}

QSGNode* GreyScaleItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (image_.isNull() || !source_) {
        delete old;
        return nullptr;
    }
    QSGImageNode* node = imageNodeFor(window(), old, image_, imageChanged_);
    node->setRect(QRectF(source_->mapToItem(this, QPointF(0, 0)), source_->size()));
    return node;
}
