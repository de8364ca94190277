#pragma once

#include <QString>

#include <functional>
#include <optional>

// A native service that the app only needs to know the presence of until a
// feature gives it a richer interface. Each service has its own tag type so
// that it has its own slot in PlatformServices.
template <typename Tag>
class Capability
{
public:
    Capability(bool available, QString detail) : available_(available), detail_(std::move(detail)) {}
    // Availability found out on first use (the probe may be slow to run at start).
    Capability(std::function<bool()> probe, QString detail) : probe_(std::move(probe)), detail_(std::move(detail)) {}

    bool isAvailable() const
    {
        if (!available_)
            available_ = probe_ ? probe_() : false;
        return *available_;
    }
    const QString& detail() const { return detail_; }

private:
    mutable std::optional<bool> available_;
    std::function<bool()> probe_;
    QString detail_;
};

namespace capability {
struct AudioSession;
struct EmojiPanel;
struct FileSelection;
struct PushCore;
struct Contacts;
struct LocalNotifications;
struct AudioPlayback;
struct CameraScanning;
struct PdfRendering;
struct Sqlite;
struct VideoPlayback;
struct WakeLock;
struct WebViews;
} // namespace capability

using AudioSessionService = Capability<capability::AudioSession>;
using EmojiPanelService = Capability<capability::EmojiPanel>;
using FileSelectionService = Capability<capability::FileSelection>;
using PushCoreService = Capability<capability::PushCore>;
using ContactsService = Capability<capability::Contacts>;
using LocalNotificationsService = Capability<capability::LocalNotifications>;
using AudioPlaybackService = Capability<capability::AudioPlayback>;
using CameraScanningService = Capability<capability::CameraScanning>;
using PdfRenderingService = Capability<capability::PdfRendering>;
using SqliteService = Capability<capability::Sqlite>;
using VideoPlaybackService = Capability<capability::VideoPlayback>;
using WakeLockService = Capability<capability::WakeLock>;
using WebViewsService = Capability<capability::WebViews>;
