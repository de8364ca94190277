#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QtQml/qqmlregistration.h>

namespace grey_scale {
// The luminance weights of red, green and blue.
inline constexpr double redWeight = 0.2126;
inline constexpr double greenWeight = 0.7152;
inline constexpr double blueWeight = 0.0722;

// Every pixel turned to its luminance (the weights above), alpha kept.
QImage apply(const QImage& image);
} // namespace grey_scale

// Shows `source`'s image in grey (grey_scale::apply), in the source's place:
// make the source a child of the filter and it is drawn only through it.
// The image is taken again when the source or its size changes and on
// `refresh()`. The filter runs on the image data and the result is drawn as
// a texture, so it shows in every scene graph backend.
class GreyScaleItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GreyScale)
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY imageChanged)

public:
    explicit GreyScaleItem(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return source_; }
    void setSource(QQuickItem* source);
    bool isReady() const { return !image_.isNull(); }
    QImage image() const { return image_; }

    Q_INVOKABLE void refresh();

signals:
    void sourceChanged();
    void imageChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void componentComplete() override;

private:
    void grabbed();

    QPointer<QQuickItem> source_;
    QSharedPointer<QQuickItemGrabResult> grab_;
    QImage image_;
    bool imageChanged_ = false;
    bool refreshQueued_ = false;
};
