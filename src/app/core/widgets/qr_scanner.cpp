#include "qr_scanner.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/ReadBarcode.h>

namespace qr_decoding {

QStringList decode(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QStringList values;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            values << QString::fromStdString(result.text());
    }
    return values;
}

} // namespace qr_decoding

QStringList QrSightings::newIn(const QStringList& frameValues)
{
    QStringList news;
    for (const QString& value : frameValues) {
        if (!inView_.contains(value) && !news.contains(value))
            news << value;
    }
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
    auto* videoSink = qobject_cast<QVideoSink*>(sink);
    if (videoSink == sink_)
        return;
    if (sink_)
        disconnect(sink_, nullptr, this, nullptr);
    sink_ = videoSink;
    if (sink_)
        connect(sink_, &QVideoSink::videoFrameChanged, this, &QrScanner::frameArrived);
    if (session_)
        session_->setVideoSink(sink_);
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
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return;
    session_ = std::make_unique<QMediaCaptureSession>();
    camera_ = std::make_unique<QCamera>(device);
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_);
    sightings_.reset();
    sinceDecode_.invalidate();
    camera_->start();
    emit runningChanged();
}

void QrScanner::stop()
{
    if (!camera_)
        return;
    camera_->stop();
    session_->setVideoSink(nullptr);
    session_->setCamera(nullptr);
    camera_.reset();
    session_.reset();
    emit runningChanged();
}

void QrScanner::frameArrived(const QVideoFrame& frame)
{
    if (!camera_ || !frame.isValid())
        return;
    if (sinceDecode_.isValid() && sinceDecode_.elapsed() < 1000 / framesPerSecond_)
        return;
    sinceDecode_.start();
    handleImage(frame.toImage());
}

void QrScanner::handleImage(const QImage& image)
{
    const QStringList news = sightings_.newIn(qr_decoding::decode(image));
    if (!news.isEmpty())
        emit detected(news);
}
