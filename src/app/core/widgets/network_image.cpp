/*
 * Fetches pictures over HTTP, keeps them decoded in a shared cache and draws them in Qt Quick
 * items. A new source runs load(), which takes a picture from memory at once, or connects to the
 * cache's finished signal and then requests it. The cache decodes a successful reply on a pool
 * thread and returns to the GUI thread in decoded(), which stores the image and emits finished.
 * That signal reaches every waiting item, so an item compares the address with its own before it
 * takes the picture.
 */
#include "image_node.h"
#include "network_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>

namespace {
// In the unit of kilobytesOf(); beyond this total QCache drops the least recently used pictures.
constexpr int cacheKilobytes = 64 * 1024;
constexpr int transferTimeoutMs = 30'000;

int kilobytesOf(const QImage& image)
{
    // A 100 x 100 picture of four bytes a pixel has 40000 bytes and costs 39; one below 1024 bytes
    // costs 1 instead of nothing.
    return int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}
} // namespace

NetworkImageCache::NetworkImageCache(QObject* parent) : QObject(parent)
{
    images_.setMaxCost(cacheKilobytes);
    network_.setTransferTimeout(transferTimeoutMs);
}

NetworkImageCache& NetworkImageCache::shared()
{
    // The application object owns the cache, so it must exist before the first call.
    static auto* cache = new NetworkImageCache(qApp);
    return *cache;
}

bool NetworkImageCache::isLoadable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QImage NetworkImageCache::cached(const QUrl& url) const
{
    const QImage* image = images_.object(url);
    return image ? *image : QImage();
}

void NetworkImageCache::request(const QUrl& url)
{
    // Refused and cached addresses are answered inside this call, so a caller must be connected to
    // finished before it asks.
    if (!isLoadable(url)) {
        emit finished(url, QImage());
        return;
    }
    if (const QImage* image = images_.object(url)) {
        emit finished(url, *image);
        return;
    }
    // The load under way will emit finished for this caller too.
    if (loading_.contains(url))
        return;
    loading_.insert(url, true);
    QNetworkRequest request(url);
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        // Without an HTTP status this is 0, which counts as a failure below.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            // Cleared before the signal, so that a listener may ask for the address again from its
            // slot.
            loading_.remove(url);
            emit finished(url, QImage());
            return;
        }
        // Decoding takes long for large pictures: off the GUI thread.
        QPointer<NetworkImageCache> self(this);
        // The task owns the bytes and does not touch the cache; `self` is tested only back on the
        // GUI thread, where the cache lives.
        QThreadPool::globalInstance()->start([self, url, bytes = reply->readAll()]() mutable {
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            QMetaObject::invokeMethod(
                qApp,
                [self, url, image] {
                    if (self)
                        self->decoded(url, image);
                },
                Qt::QueuedConnection);
        });
    });
}

void NetworkImageCache::decoded(const QUrl& url, const QImage& image)
{
    loading_.remove(url);
    // QCache owns the new copy and deletes it at once if it costs more than the whole limit;
    // listeners still get `image` itself.
    if (!image.isNull())
        images_.insert(url, new QImage(image), kilobytesOf(image));
    emit finished(url, image);
}

void NetworkImageCache::clear()
{
    images_.clear();
}

NetworkImageItem::NetworkImageItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void NetworkImageItem::setSource(const QString& source)
{
    if (source == source_)
        return;
    source_ = source;
    emit sourceChanged();
    load();
}

void NetworkImageItem::setFillMode(FillMode mode)
{
    if (mode == fillMode_)
        return;
    fillMode_ = mode;
    emit fillModeChanged();
    update();
}

void NetworkImageItem::load()
{
    // Ends the wait for the former source, whose answer may still come.
    disconnect(waiting_);
    url_ = QUrl(source_);
    if (!image_.isNull()) {
        image_ = QImage();
        imageChanged_ = true;
        update();
    }
    if (source_.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    if (!NetworkImageCache::isLoadable(url_)) {
        setStatus(Status::Error);
        return;
    }
    auto& cache = NetworkImageCache::shared();
    if (const QImage image = cache.cached(url_); !image.isNull()) {
        onFinished(url_, image);
        return;
    }
    setStatus(Status::Loading);
    // Connected before the request, which may answer before it returns.
    waiting_ = connect(&cache, &NetworkImageCache::finished, this, &NetworkImageItem::onFinished);
    cache.request(url_);
}

void NetworkImageItem::onFinished(const QUrl& url, const QImage& image)
{
    if (url != url_)
        return;
    disconnect(waiting_);
    // Set before the status, because statusChanged also announces imageSize.
    image_ = image;
    imageChanged_ = true;
    setStatus(image_.isNull() ? Status::Error : Status::Ready);
    update();
}

void NetworkImageItem::setStatus(Status status)
{
    if (status == status_)
        return;
    status_ = status;
    emit statusChanged();
}

NetworkImageItem::Placement NetworkImageItem::place(QSizeF item, QSizeF imageSize, FillMode mode)
{
    const QRectF whole(QPointF(0, 0), imageSize);
    if (imageSize.isEmpty() || item.isEmpty() || mode == FillMode::Stretch)
        return {QRectF(QPointF(0, 0), item), whole};
    if (mode == FillMode::PreserveAspectFit) {
        // A 400 x 200 picture in a 200 x 200 item is drawn 200 x 100, starting 50 down.
        const QSizeF drawn = imageSize.scaled(item, Qt::KeepAspectRatio);
        return {QRectF(QPointF((item.width() - drawn.width()) / 2, (item.height() - drawn.height()) / 2), drawn), whole};
    }
    // Crop: the picture covers the item; the middle part of it shows.
    const QSizeF shown = item.scaled(imageSize, Qt::KeepAspectRatio);
    // The item's shape is fitted into the picture: for a 200 x 100 item and a 400 x 400 picture
    // the part is 400 x 200, starting 100 down.
    return {QRectF(QPointF(0, 0), item),
            QRectF(QPointF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2), shown)};
}

QSGNode* NetworkImageItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (image_.isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    QSGImageNode* node = imageNodeFor(window(), old, image_, imageChanged_);
    const Placement placement = place(size(), image_.size(), fillMode_);
    node->setRect(placement.target);
    node->setSourceRect(placement.sourceRect);
    return node;
}

void NetworkImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The placement depends on the item's size, so a resize needs a new paint pass.
    update();
}
