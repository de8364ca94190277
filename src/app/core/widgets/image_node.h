#pragma once

#include <QImage>
#include <QQuickWindow>
#include <QSGImageNode>

// The scene-graph node that shows `image` in an item: made on the first call,
// its texture replaced when `imageChanged` is set (which it clears).
inline QSGImageNode* imageNodeFor(QQuickWindow* window, QSGNode* old, const QImage& image, bool& imageChanged)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node) {
        node = window->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        imageChanged = true;
    }
    if (imageChanged) {
        node->setTexture(window->createTextureFromImage(image));
        imageChanged = false;
    }
    return node;
}
