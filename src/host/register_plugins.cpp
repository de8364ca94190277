#include "register_plugins.h"

#include "linux/linux_plugins.h"
#include "core/platform/platform_services.h"

const std::array<PluginEntry, 22>& pluginTable()
{
    static const std::array<PluginEntry, 22> table{{
        {"DeepLinksPlugin", &linux_plugins::registerDeepLinks},
        {"AudioSessionPlugin", &linux_plugins::registerAudioSession},
        {"DeviceInfoPlugin", &linux_plugins::registerDeviceInfo},
        {"EmojiPanelPlugin", &linux_plugins::registerEmojiPanel},
        {"FileSelectorPlugin", &linux_plugins::registerFileSelector},
        {"PushCorePlugin", &linux_plugins::registerPushCore},
        {"PushMessagingPlugin", &linux_plugins::registerPushMessaging},
        {"ContactsPlugin", &linux_plugins::registerContacts},
        {"LocalNotificationsPlugin", &linux_plugins::registerLocalNotifications},
        {"SecureStoragePlugin", &linux_plugins::registerSecureStorage},
        {"AudioPlaybackPlugin", &linux_plugins::registerAudioPlayback},
        {"CameraScannerPlugin", &linux_plugins::registerCameraScanner},
        {"AppVersionPlugin", &linux_plugins::registerAppVersion},
        {"PdfPlugin", &linux_plugins::registerPdf},
        {"SharePlugin", &linux_plugins::registerShare},
        {"PreferencesPlugin", &linux_plugins::registerPreferences},
        {"SqlitePlugin", &linux_plugins::registerSqlite},
        {"SqliteNativeLibraryPlugin", nullptr},
        {"UrlLauncherPlugin", &linux_plugins::registerUrlLauncher},
        {"VideoPlaybackPlugin", &linux_plugins::registerVideoPlayback},
        {"WakeLockPlugin", &linux_plugins::registerWakeLock},
        {"WebViewPlugin", &linux_plugins::registerWebViews},
    }};
    return table;
}

void registerPlugins(PluginRegistry& registry)
{
    for (const auto& entry : pluginTable()) {
        auto& registrar = registry.registrarFor(QString::fromLatin1(entry.key));
        if (entry.registerWith)
            entry.registerWith(registrar);
    }
}
