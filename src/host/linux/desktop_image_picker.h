#pragma once

#include "core/platform/image_picker.h"

#include <QUrl>

// Picks images with Qt Quick's file dialog over the app's window, starting
// in the user's pictures folder, then scales and re-encodes them in C++
// into the app's temporary folder (image_picking::prepare).
class DesktopImagePicker final : public ImagePicker
{
public:
    QCoro::Task<QStringList> pickImages(ImagePickOptions options) override;

    // The QML of the dialog.
    static QByteArray dialogQml();
    // The folder the dialog starts in.
    static QUrl startFolder();
};
