/*
 * Supplies the Linux side of the app's platform interfaces and hands it to a PluginRegistrar. The
 * classes in the unnamed namespace wrap Qt or answer with fixed values, and the register functions
 * put one or two services each into the registrar under their interface type. Features that need
 * only a yes or no with a reason go through provideCapability(). registerDeepLinks() reads the
 * primary InstanceChannel, so setPrimary() has to come before it.
 */
#include "linux_plugins.h"

#include "desktop_image_picker.h"
#include "instance_channel.h"
#include "media_library.h"
#include "secret_service_store.h"
#include "host_identity.h"

#include "app_build_info.h"
#include "core/platform/app_version_info.h"
#include "core/platform/capability.h"
#include "core/platform/deep_link_source.h"
#include "core/platform/device_info.h"
#include "core/platform/display_features.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/platform/push_messaging.h"
#include "core/platform/share_service.h"
#include "core/platform/url_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QProcess>
#include <QGuiApplication>
#include <QSettings>
#include <QSysInfo>

namespace {

// The link the app was started with (the first argument in the app's
// scheme), and the links later launches hand over through the instance channel.
class CommandLineDeepLinkSource final : public DeepLinkSource
{
public:
    // Reads the arguments once, so a QCoreApplication has to exist by now. A link found there is
    // kept for initialLink() and not signalled, while links from the channel arrive only as
    // linkReceived. With a null channel just the first kind works.
    CommandLineDeepLinkSource(QString scheme, std::shared_ptr<InstanceChannel> channel)
        : initial_(InstanceChannel::linkFromArguments(QCoreApplication::arguments(), scheme)), channel_(std::move(channel))
    {
        if (channel_)
            connect(channel_.get(), &InstanceChannel::linkReceived, this, &DeepLinkSource::linkReceived);
    }

    QString initialLink() const override { return initial_; }

private:
    QString initial_;
    std::shared_ptr<InstanceChannel> channel_;
};

// Describes the operating system, not the machine: on Linux QSysInfo takes these values from the
// distribution's own release files, so model() is the distribution's display name.
class SystemDeviceInfo final : public DeviceInfo
{
public:
    QString model() const override { return QSysInfo::prettyProductName(); }
    QString systemName() const override { return QSysInfo::productType(); }
    QString systemVersion() const override { return QSysInfo::productVersion(); }
};

// A desktop display has no folds or hinges: every fold state is flat.
class FlatDisplayFeatures final : public DisplayFeatures
{
public:
    QList<DisplayFeature> featuresFor(const QWindow*) const override { return {}; }
};

class BuildVersionInfo final : public AppVersionInfo
{
public:
    // QStringLiteral is built at compile time, so both macros must expand to string literals.
    QString version() const override { return QStringLiteral(TAVELIN_VERSION); }
    QString buildNumber() const override { return QStringLiteral(TAVELIN_BUILD_NUMBER); }
};

// Answers for a desktop without push: isSupported() is false, and token() finishes with an empty
// string without waiting for anything, so awaiting it neither hangs nor throws for lack of
// support.
class InactivePushMessaging final : public PushMessaging
{
public:
    bool isSupported() const override { return false; }
    QCoro::Task<QString> token() override { co_return QString(); }
};

class SystemClipboard final : public Clipboard
{
public:
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    QString text() const override { return QGuiApplication::clipboard()->text(); }
};

// This desktop has no share sheet: the text goes to the clipboard instead.
class ClipboardShareService final : public ShareService
{
public:
    explicit ClipboardShareService(std::shared_ptr<Clipboard> clipboard) : clipboard_(std::move(clipboard)) {}

    // The second argument is ignored. The outcome is fixed and tells the caller that the text went
    // to the clipboard, replacing what was there, and was not sent anywhere.
    Outcome shareText(const QString& text, const QString&) override
    {
        clipboard_->setText(text);
        return Outcome::CopiedToClipboard;
    }

private:
    std::shared_ptr<Clipboard> clipboard_;
};

class SettingsPreferenceStore final : public PreferenceStore
{
public:
    QVariant value(const QString& key, const QVariant& fallback) const override { return settings_.value(key, fallback); }
    bool contains(const QString& key) const override { return settings_.contains(key); }
    void setValue(const QString& key, const QVariant& value) override { settings_.setValue(key, value); }
    void remove(const QString& key) override { settings_.remove(key); }

private:
    // Default-constructed, so its location follows the organisation and application names set on
    // QCoreApplication before this object is made. Values reloaded from the file can come back as
    // strings: a stored true may read as "true", so convert the QVariant rather than test its
    // type.
    QSettings settings_;
};

class DesktopUrlLauncher final : public UrlLauncher
{
public:
    // The handler check comes last because it may start a process; "page.html", having no scheme,
    // is refused before that.
    bool canOpen(const QUrl& url) const override
    {
        return url.isValid() && !url.scheme().isEmpty() && hasHandler(url.scheme());
    }
    // Goes through canOpen() itself, so for a scheme outside the fixed list a caller that asked
    // first pays for a second query.
    bool open(const QUrl& url) override { return canOpen(url) && QDesktopServices::openUrl(url); }

private:
    // xdg-open reports success for any scheme, handled or not: a scheme
    // other than the web's, mail's and files' counts only when the desktop
    // names an application for it.
    static bool hasHandler(const QString& scheme)
    {
        static const QStringList alwaysHandled{QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("mailto"), QStringLiteral("file")};
        if (alwaysHandled.contains(scheme.toLower()))
            return true;
        // Blocks the calling thread for up to two seconds. The answer isn't cached, so a change of
        // the desktop's default application counts from the next call.
        QProcess query;
        query.start(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
        // A missing xdg-mime, a timeout, a crash and a nonzero exit all count as no handler.
        if (!query.waitForFinished(2000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
            return false;
        // The query can succeed and print nothing when no default is set, so the output decides:
        // for "tel", a desktop file name means yes and a blank line means no.
        return !query.readAllStandardOutput().trimmed().isEmpty();
    }
};

// Service must be constructible from a bool and a QString. The flag is settled at registration;
// registerCameraScanner() passes a function instead.
template <typename Service>
void provideCapability(PluginRegistrar& registrar, bool available, const char* detail)
{
    registrar.provide<Service>(std::make_shared<Service>(available, QString::fromLatin1(detail)));
}

} // namespace

namespace linux_plugins {

void registerDeepLinks(PluginRegistrar& registrar)
{
    registrar.provide<DeepLinkSource>(std::make_shared<CommandLineDeepLinkSource>(HostIdentity::get().urlScheme,
                                                                              InstanceChannel::primary()));
}

void registerAudioSession(PluginRegistrar& registrar)
{
    provideCapability<AudioSessionService>(registrar, false, "no audio session to configure on this desktop");
}

void registerDeviceInfo(PluginRegistrar& registrar)
{
    registrar.provide<DeviceInfo>(std::make_shared<SystemDeviceInfo>());
    registrar.provide<DisplayFeatures>(std::make_shared<FlatDisplayFeatures>());
}

void registerEmojiPanel(PluginRegistrar& registrar)
{
    provideCapability<EmojiPanelService>(registrar, true, "the app's own emoji panel");
}

// The picker is built with its defaults, so it asks the desktop portal on the session bus.
void registerFileSelector(PluginRegistrar& registrar)
{
    provideCapability<FileSelectionService>(registrar, true, "Qt Quick file dialogs");
    registrar.provide<ImagePicker>(std::make_shared<DesktopImagePicker>());
}

void registerPushCore(PluginRegistrar& registrar)
{
    provideCapability<PushCoreService>(registrar, false, "push messaging is inactive on this desktop");
}

// Separate from the flag in registerPushCore(): turning push on means changing both.
void registerPushMessaging(PluginRegistrar& registrar)
{
    registrar.provide<PushMessaging>(std::make_shared<InactivePushMessaging>());
}

void registerContacts(PluginRegistrar& registrar)
{
    provideCapability<ContactsService>(registrar, false, "no address book on this desktop");
}

void registerLocalNotifications(PluginRegistrar& registrar)
{
    provideCapability<LocalNotificationsService>(registrar, false, "local notifications are inactive on this desktop");
}

// The service name comes from HostIdentity, as the link scheme in registerDeepLinks() does, so
// neither is fixed here.
void registerSecureStorage(PluginRegistrar& registrar)
{
    registrar.provide<SecureStore>(std::make_shared<SecretServiceStore>(HostIdentity::get().keychainService));
}

void registerAudioPlayback(PluginRegistrar& registrar)
{
    provideCapability<AudioPlaybackService>(registrar, true, "Qt Multimedia");
}

void registerCameraScanner(PluginRegistrar& registrar)
{
    // Asking for cameras loads the media library and starts the multimedia
    // backend: only when first needed.
    registrar.provide<CameraScanningService>(std::make_shared<CameraScanningService>(
        std::function<bool()>([] { return media_library::hasVideoInput(); }),
        QStringLiteral("Qt Multimedia camera")));
}

void registerAppVersion(PluginRegistrar& registrar)
{
    registrar.provide<AppVersionInfo>(std::make_shared<BuildVersionInfo>());
}

void registerPdf(PluginRegistrar& registrar)
{
    provideCapability<PdfRenderingService>(registrar, true, "Qt PDF");
}

void registerShare(PluginRegistrar& registrar)
{
    // One clipboard object serves both services, and each holds a share in it, so shared text can
    // be read back through Clipboard.
    auto clipboard = std::make_shared<SystemClipboard>();
    registrar.provide<Clipboard>(clipboard);
    registrar.provide<ShareService>(std::make_shared<ClipboardShareService>(clipboard));
}

void registerPreferences(PluginRegistrar& registrar)
{
    registrar.provide<PreferenceStore>(std::make_shared<SettingsPreferenceStore>());
}

void registerSqlite(PluginRegistrar& registrar)
{
    provideCapability<SqliteService>(registrar, false, "the app keeps no local database");
}

void registerUrlLauncher(PluginRegistrar& registrar)
{
    registrar.provide<UrlLauncher>(std::make_shared<DesktopUrlLauncher>());
}

void registerVideoPlayback(PluginRegistrar& registrar)
{
    provideCapability<VideoPlaybackService>(registrar, true, "Qt Multimedia");
}

void registerWakeLock(PluginRegistrar& registrar)
{
    provideCapability<WakeLockService>(registrar, false, "keeping the display awake is not supported here");
}

void registerWebViews(PluginRegistrar& registrar)
{
    provideCapability<WebViewsService>(registrar, false, "no embedded web views on this desktop");
}

} // namespace linux_plugins
