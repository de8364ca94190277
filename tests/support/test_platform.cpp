/*
 * Registers each fake under the interface it implements, then builds the container over the
 * finished set.
 */
#include "test_platform.h"

TestPlatform::TestPlatform()
{
    services.provide<SecureStore>(secureStore);
    services.provide<PreferenceStore>(preferences);
    services.provide<Clock>(clock);
    // The same FakeClock object as above, so time and timers follow one clock.
    services.provide<TimerScheduler>(clock);
    services.provide<UrlLauncher>(urlLauncher);
    services.provide<DeepLinkSource>(deepLinks);
    services.provide<AppLifecycle>(lifecycle);
    services.provide<AppVersionInfo>(version);
    services.provide<Clipboard>(clipboard);
    services.provide<ShareService>(share);
    services.provide<ImagePicker>(imagePicker);
    services.provide<ApplicationSupport>(appSupport);
    container = std::make_unique<ProviderContainer>(&services);
}

TestPlatform::~TestPlatform()
{
    // Explicit, so the container still goes first if the member order changes.
    container.reset();
}
