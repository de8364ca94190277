#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Pictures from the web, shared by every network image of the run: one
// request per address at a time, the bytes decoded on the thread pool, the
// decoded images kept in memory up to a total size. Failures are not kept:
// a later image of the same address asks again. Lives on the GUI thread.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    static NetworkImageCache& shared();

    // Only http and https addresses with a host are ever requested.
    static bool isLoadable(const QUrl& url);

    // The decoded image, or a null one while it is not in memory.
    QImage cached(const QUrl& url) const;
    // Starts a load unless the image is in memory or already on its way;
    // `finished` follows (also for a refused address, at once).
    void request(const QUrl& url);
    // Forgets every image (tests; memory pressure).
    void clear();

signals:
    // The decoded image, or a null one when the address was refused or the
    // picture could not be fetched or decoded.
    void finished(const QUrl& url, const QImage& image);

private:
    explicit NetworkImageCache(QObject* parent = nullptr);
    void decoded(const QUrl& url, const QImage& image);

    QNetworkAccessManager network_;
    QCache<QUrl, QImage> images_;
    QHash<QUrl, bool> loading_;
};

// One picture from the web, drawn into the item's rectangle by `fillMode`.
// `status` is Loading while it is on its way and Error when the address is
// not http/https or the picture cannot be fetched or decoded; the QML
// wrapper (NetworkImage) shows its fallback then. Drawn as a texture, so it
// shows in every scene graph backend.
class NetworkImageItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY statusChanged)

public:
    enum class FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop };
    Q_ENUM(FillMode)
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit NetworkImageItem(QQuickItem* parent = nullptr);

    QString source() const { return source_; }
    void setSource(const QString& source);
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode);
    Status status() const { return status_; }
    QSize imageSize() const { return image_.size(); }
    QImage image() const { return image_; }

    // Where in the item a picture of `imageSize` is drawn and which part of
    // the picture shows (in the picture's pixels).
    struct Placement
    {
        QRectF target;
        QRectF sourceRect;
    };
    static Placement place(QSizeF item, QSizeF imageSize, FillMode mode);

signals:
    void sourceChanged();
    void fillModeChanged();
    void statusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    void onFinished(const QUrl& url, const QImage& image);
    void setStatus(Status status);

    QString source_;
    QUrl url_;
    FillMode fillMode_ = FillMode::PreserveAspectCrop;
    Status status_ = Status::Null;
    QImage image_;
    bool imageChanged_ = false;
    QMetaObject::Connection waiting_;
};
