#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

// The camera and the QR decoder, from the library beside App that holds them
// (libtavelin_camera.so), loaded on first use. Without that library there is
// no camera and nothing decodes.
namespace camera_features {
// The library's path: beside the App library, else in the install folder;
// empty when it is in neither.
QString location();
// The default camera shown in `videoSink` (a QVideoSink), or null without a
// camera. The object signals `frameArrived()` for each frame and gives the
// latest as `currentImage()`; `setVideoSink(QObject*)` moves the picture.
// Deleting it releases the camera.
QObject* openCamera(QObject* videoSink);
// The texts of the QR codes in `image`, in the decoder's order.
QStringList decodeQr(const QImage& image);
} // namespace camera_features
