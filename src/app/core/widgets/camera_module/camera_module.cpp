// The QR scanner's camera and decoder, in a library of their own: App loads
// it on first use (camera_features.h), so the start of the app does not load
// Qt Multimedia, the audio stack under it and the barcode reader.
#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/ReadBarcode.h>

#include <memory>

namespace {

// The default camera shown in a video sink. Signals each frame the sink
// receives; the image of the latest one is read on demand, so frames nobody
// decodes are never converted.
class CameraFeed : public QObject
{
    Q_OBJECT
public:
    CameraFeed(const QCameraDevice& device, QVideoSink* sink) : camera_(device)
    {
        session_.setCamera(&camera_);
        setVideoSink(sink);
        camera_.start();
    }

    ~CameraFeed() override
    {
        camera_.stop();
        session_.setVideoSink(nullptr);
        session_.setCamera(nullptr);
    }

    Q_INVOKABLE void setVideoSink(QObject* sink)
    {
        if (sink_)
            disconnect(sink_, nullptr, this, nullptr);
        sink_ = qobject_cast<QVideoSink*>(sink);
        if (sink_) {
            connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
                if (frame.isValid())
                    emit frameArrived();
            });
        }
        session_.setVideoSink(sink_);
    }

    Q_INVOKABLE QImage currentImage() const { return sink_ ? sink_->videoFrame().toImage() : QImage(); }

signals:
    void frameArrived();

private:
    QMediaCaptureSession session_;
    QCamera camera_;
    QPointer<QVideoSink> sink_;
};

} // namespace

extern "C" Q_DECL_EXPORT QObject* tavelin_camera_open(QObject* videoSink)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    return new CameraFeed(device, qobject_cast<QVideoSink*>(videoSink));
}

extern "C" Q_DECL_EXPORT void tavelin_qr_decode(const QImage* image, QStringList* values)
{
    const QImage grey = image->convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            *values << QString::fromStdString(result.text());
    }
}

#include "camera_module.moc"
