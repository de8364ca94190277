#pragma once

#include "fakes.h"
#include "in_memory_secure_store.h"
#include "scripted_image_picker.h"

#include "core/di/provider_container.h"
#include "core/platform/application_support.h"
#include "core/platform/platform_services.h"

#include <QTemporaryDir>

#include <memory>

// The application-support folder: a temporary folder of its own, removed
// with the platform.
class TemporaryApplicationSupport final : public ApplicationSupport
{
public:
    QString directory() const override { return folder.path(); }
    QTemporaryDir folder;
};

// Everything a screen or service needs from its surroundings, in memory:
// platform services, a container over them, a navigator and a notice area.
struct TestPlatform
{
    TestPlatform();
    ~TestPlatform();

    PlatformServices services;
    std::shared_ptr<InMemorySecureStore> secureStore = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeUrlLauncher> urlLauncher = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeDeepLinkSource> deepLinks = std::make_shared<FakeDeepLinkSource>();
    std::shared_ptr<FakeLifecycle> lifecycle = std::make_shared<FakeLifecycle>();
    std::shared_ptr<FixedVersionInfo> version = std::make_shared<FixedVersionInfo>();
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    std::shared_ptr<RecordingShareService> share = std::make_shared<RecordingShareService>();
    std::shared_ptr<ScriptedImagePicker> imagePicker = std::make_shared<ScriptedImagePicker>();
    std::shared_ptr<TemporaryApplicationSupport> appSupport = std::make_shared<TemporaryApplicationSupport>();

    RecordingNavigator navigator;
    RecordingNoticeArea notices;
    // Declared last: destroyed first, while the services still exist.
    std::unique_ptr<ProviderContainer> container;
};
