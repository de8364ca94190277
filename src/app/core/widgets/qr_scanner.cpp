/*
 * Runs a camera while the scanner is active and has a sink, and reports QR values as they come
 * into view. Setters that affect this end in update(), which opens or closes the camera; its
 * frames pass the rate limit in frameArrived, are decoded in handleImage and filtered by
 * QrSightings.
 */
#include "qr_scanner.h"

#include "camera_features.h"

namespace qr_decoding {

QStringList decode(const QImage& image)
{
    return camera_features::decodeQr(image);
}

} // namespace qr_decoding

QStringList QrSightings::newIn(const QStringList& frameValues)
{
    QStringList news;
    for (const QString& value : frameValues) {
        // The second test drops a value that occurs twice in the same frame.
        if (!inView_.contains(value) && !news.contains(value))
            news << value;
    }
    // Replaced, not merged, so values that left the view are forgotten: frames A, AB, B, A report
    // A, B, nothing, A.
    inView_ = frameValues;
    return news;
}

QrScanner::QrScanner(QObject* parent) : QObject(parent) {}

QrScanner::~QrScanner()
{
    stop();
}

QObject* QrScanner::videoSink() const
{
    return sink_;
}

void QrScanner::setVideoSink(QObject* sink)
{
    // Checked by class name at run time; an object of another type counts as no sink.
    QObject* videoSink = sink && sink->inherits("QVideoSink") ? sink : nullptr;
    if (videoSink == sink_)
        return;
    sink_ = videoSink;
    // An open camera is handed the new sink without being reopened; if the sink is now null,
    // update() closes it.
    if (camera_)
        QMetaObject::invokeMethod(camera_.get(), "setVideoSink", Q_ARG(QObject*, sink_.data()));
    emit videoSinkChanged();
    update();
}

void QrScanner::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    emit activeChanged();
    update();
}

void QrScanner::setFramesPerSecond(int frames)
{
    frames = std::max(1, frames);
    if (frames == framesPerSecond_)
        return;
    framesPerSecond_ = frames;
    emit framesPerSecondChanged();
}

void QrScanner::update()
{
    if (active_ && sink_)
        start();
    else
        stop();
}

void QrScanner::start()
{
    if (camera_)
        return;
    camera_.reset(camera_features::openCamera(sink_));
    if (!camera_)
        return;
    connect(camera_.get(), SIGNAL(frameArrived()), this, SLOT(frameArrived()));
    // A newly opened camera starts afresh: codes seen before are reported again, and the invalid
    // timer lets the first frame through at once.
    sightings_.reset();
    sinceDecode_.invalidate();
    emit runningChanged();
}

void QrScanner::stop()
{
    if (!camera_)
        return;
    camera_.reset();
    emit runningChanged();
}

void QrScanner::frameArrived()
{
    if (!camera_)
        return;
    // At 4 frames a second, frames less than 250 ms after the last decoded one are skipped.
    if (sinceDecode_.isValid() && sinceDecode_.elapsed() < 1000 / framesPerSecond_)
        return;
    sinceDecode_.start();
    QImage image;
    QMetaObject::invokeMethod(camera_.get(), "currentImage", Q_RETURN_ARG(QImage, image));
    handleImage(image);
}

void QrScanner::handleImage(const QImage& image)
{
    const QStringList news = sightings_.newIn(qr_decoding::decode(image));
    if (!news.isEmpty())
        emit detected(news);
}
