/*
 * Builds the update messages, opens the update address and registers the blocking update page. The
 * version status travels as UpdateRequiredArgs, which converts to and from a plain map, and ends
 * up in the screen state, whose texts are derived from it.
 */
#include "version_gate.h"

#include "core/config/app_env.h"
#include "core/di/provider_container.h"
#include "core/platform/platform_services.h"
#include "core/platform/url_launcher.h"

namespace version_gate {

QString optionalText(const QString& latestVersion)
{
    return QStringLiteral("Tavelin versi ") + latestVersion +
           QStringLiteral(" sudah tersedia. Perbarui untuk mendapatkan fitur dan perbaikan terbaru.");
}

QString requiredText(const QString& latestVersion)
{
    return QStringLiteral("Versi aplikasi Anda sudah tidak didukung. Silakan perbarui ke versi ") + latestVersion +
           QStringLiteral(" di ") + storeName + QStringLiteral(" untuk melanjutkan.");
}

void openUpdate(ProviderContainer& container)
{
    auto* launcher = container.services().find<UrlLauncher>();
    // Does nothing without a launcher, and the base address is read only once the environment is
    // loaded.
    if (!launcher || !AppEnv::isLoaded())
        return;
    const QUrl url(AppEnv::webBaseUrl());
    // Only web addresses reach the launcher; one with another scheme, such as file, is dropped
    // silently.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        launcher->open(url);
}

void registerRoute(RouteTable& table)
{
    table.add<UpdateRequiredArgs>(route_table::moduleComponent(QStringLiteral("UpdateRequiredScreen")),
                                  [](const PageContext& context, const UpdateRequiredArgs& args) -> ScreenState* {
                                      // Blocks back for this page while its state is being made,
                                      // so the page does not depend on its QML for that.
                                      context.navigator.setBackBlocked(context.page, true);
                                      return new UpdateRequiredScreenState(context.container, context.navigator,
                                                                           context.notices, args.status);
                                  });
}

} // namespace version_gate

QVariantMap UpdateRequiredArgs::toArguments() const
{
    // The keys must match those in fromArguments; a renamed key would not fail there but read as a
    // default.
    return {{QStringLiteral("forced"), status.forced},
            {QStringLiteral("optional"), status.optional},
            {QStringLiteral("latestVersion"), status.latestVersion}};
}

UpdateRequiredArgs UpdateRequiredArgs::fromArguments(const QVariantMap& arguments)
{
    // A missing entry gives false for the flags and an empty latestVersion, with no error
    // reported.
    UpdateRequiredArgs args;
    args.status.forced = arguments.value(QStringLiteral("forced")).toBool();
    args.status.optional = arguments.value(QStringLiteral("optional")).toBool();
    args.status.latestVersion = arguments.value(QStringLiteral("latestVersion")).toString();
    return args;
}

// The status is fixed from here on: the properties built from it are CONSTANT, so QML would not
// notice a later change.
UpdateRequiredScreenState::UpdateRequiredScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, AppVersionStatus status, QObject* parent)
    : ScreenState(container, navigator, notices, parent), status_(std::move(status))
{
}

UpdateRequiredScreenState::~UpdateRequiredScreenState() = default;

void UpdateRequiredScreenState::openStore()
{
    version_gate::openUpdate(container());
}
