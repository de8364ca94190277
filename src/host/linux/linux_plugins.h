#pragma once

class PluginRegistrar;

// The native services of this desktop, one registration entry per plugin.
namespace linux_plugins {
void registerDeepLinks(PluginRegistrar& registrar);
void registerAudioSession(PluginRegistrar& registrar);
void registerDeviceInfo(PluginRegistrar& registrar);
void registerEmojiPanel(PluginRegistrar& registrar);
void registerFileSelector(PluginRegistrar& registrar);
void registerPushCore(PluginRegistrar& registrar);
void registerPushMessaging(PluginRegistrar& registrar);
void registerContacts(PluginRegistrar& registrar);
void registerLocalNotifications(PluginRegistrar& registrar);
void registerSecureStorage(PluginRegistrar& registrar);
void registerAudioPlayback(PluginRegistrar& registrar);
void registerCameraScanner(PluginRegistrar& registrar);
void registerAppVersion(PluginRegistrar& registrar);
void registerPdf(PluginRegistrar& registrar);
void registerShare(PluginRegistrar& registrar);
void registerPreferences(PluginRegistrar& registrar);
void registerSqlite(PluginRegistrar& registrar);
void registerUrlLauncher(PluginRegistrar& registrar);
void registerVideoPlayback(PluginRegistrar& registrar);
void registerWakeLock(PluginRegistrar& registrar);
void registerWebViews(PluginRegistrar& registrar);
} // namespace linux_plugins
