#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace qr_decoding {
// The texts of the QR codes in `image`, in the order the decoder reports
// them; empty when there is none or the image is null.
QStringList decode(const QImage& image);
} // namespace qr_decoding

// Which values of a frame are news: a value is reported when it appears and
// not again while it stays in view; once a frame no longer holds it, its
// next appearance is reported again. So a code held before the camera gives
// one report, not one per frame.
class QrSightings
{
public:
    QStringList newIn(const QStringList& frameValues);
    void reset() { inView_.clear(); }

private:
    QStringList inView_;
};

// The camera QR scanner: while `active`, the default camera's frames go to
// `videoSink` (a VideoOutput's sink, which shows them) and a few of them a
// second are decoded; the values new to the view are reported by
// `detected`, in the decoder's order. The camera is released when the
// scanner goes or turns inactive. Without a camera nothing is shown and
// nothing is reported. The camera and the decoder live in a library loaded
// on first use (camera_features.h).
class QrScanner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int framesPerSecond READ framesPerSecond WRITE setFramesPerSecond NOTIFY framesPerSecondChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    explicit QrScanner(QObject* parent = nullptr);
    ~QrScanner() override;

    QObject* videoSink() const;
    void setVideoSink(QObject* sink);
    bool isActive() const { return active_; }
    void setActive(bool active);
    int framesPerSecond() const { return framesPerSecond_; }
    void setFramesPerSecond(int frames);
    // Whether a camera is open now.
    bool isRunning() const { return bool(camera_); }

    // Decodes one picture and reports what is new in view (the camera's
    // frames come through here).
    void handleImage(const QImage& image);

signals:
    void detected(const QStringList& values);
    void videoSinkChanged();
    void activeChanged();
    void framesPerSecondChanged();
    void runningChanged();

private:
    void update();
    void start();
    void stop();
    Q_SLOT void frameArrived();

    QPointer<QObject> sink_;
    bool active_ = false;
    int framesPerSecond_ = 4;
    std::unique_ptr<QObject> camera_;
    QElapsedTimer sinceDecode_;
    QrSightings sightings_;
};
