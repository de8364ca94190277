// Out-of-line destructors: they anchor each interface's type information in
// the App library, so the host and the app agree on it.
#include "app_lifecycle.h"
#include "application_support.h"
#include "system_appearance.h"
#include "app_version_info.h"
#include "deep_link_source.h"
#include "device_info.h"
#include "preference_store.h"
#include "push_messaging.h"
#include "secure_store.h"
#include "share_service.h"
#include "url_launcher.h"

SecureStore::~SecureStore() = default;
PreferenceStore::~PreferenceStore() = default;
UrlLauncher::~UrlLauncher() = default;
DeepLinkSource::~DeepLinkSource() = default;
AppLifecycle::~AppLifecycle() = default;
SystemAppearance::~SystemAppearance() = default;
DeviceInfo::~DeviceInfo() = default;
AppVersionInfo::~AppVersionInfo() = default;
ShareService::~ShareService() = default;

QString ShareService::copiedNotice()
{
    return QStringLiteral("Berbagi tidak tersedia di sini; teks disalin ke clipboard.");
}
Clipboard::~Clipboard() = default;
PushMessaging::~PushMessaging() = default;
ApplicationSupport::~ApplicationSupport() = default;
