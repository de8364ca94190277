#pragma once

#include "core/platform/image_picker.h"

#include <QDBusConnection>
#include <QUrl>

#include <optional>

// Picks images with the desktop's own file chooser (the XDG desktop
// portal's FileChooser on the session bus), or, where no portal answers,
// with Qt Quick's file dialog over the app's window; both start in the
// user's pictures folder. The chosen pictures are then scaled and
// re-encoded in C++ into the app's temporary folder (image_picking::prepare).
class DesktopImagePicker final : public ImagePicker
{
public:
    // `bus` and `portal`: where the portal is asked; the desktop portal on
    // the session bus by default.
    explicit DesktopImagePicker(std::optional<QDBusConnection> bus = std::nullopt,
                                QString portal = QStringLiteral("org.freedesktop.portal.Desktop"));

    QCoro::Task<QStringList> pickImages(ImagePickOptions options) override;

    // Asks the portal's file chooser: the chosen local files (empty when the
    // user cancelled), or none when there is no portal to ask.
    QCoro::Task<std::optional<QStringList>> pickWithPortal(bool multiple);
    // Qt Quick's file dialog over the app's window: the chosen local files.
    QCoro::Task<QStringList> pickWithDialog(bool multiple);

    // The QML of the dialog.
    static QByteArray dialogQml();
    // The folder the chooser starts in: the user's pictures, or home when
    // there is no pictures folder.
    static QUrl startFolder();

private:
    QDBusConnection bus_;
    QString portal_;
};
