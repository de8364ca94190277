#include "splash_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/config/app_env.h"
#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"
#include "core/platform/platform_services.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/version_gate.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QCoro/QCoroSignal>

using namespace Qt::StringLiterals;

namespace splash_screen {

QColor splashNameColor(const ThemeData& theme)
{
    return splashNameColor(theme.brightness() == Brightness::Dark, theme.brand.gold);
}

QColor splashNameColor(bool dark, const QColor& gold)
{
    if (dark)
        return gold;
    // Mixing 55 % toward black keeps 45 % of each channel.
    return QColor::fromRgbF(float(gold.redF() * 0.45), float(gold.greenF() * 0.45), float(gold.blueF() * 0.45), 1.0f);
}

} // namespace splash_screen

SplashScreenState::Checks SplashScreenState::defaultChecks(ProviderContainer& container)
{
    ProviderContainer* owner = &container;
    return {
        .versionCheck = [] { return AppVersionService::check(); },
        .validateSession = [owner](QString token) { return auth_backend::validateSession(*owner, std::move(token)); },
        .mustChangePassword = [owner] { return auth_backend::sessionMustChangePassword(*owner); },
    };
}

SplashScreenState::SplashScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                     QObject* parent)
    : ScreenState(container, navigator, notices, parent), checks_(defaultChecks(container))
{
}

SplashScreenState::~SplashScreenState() = default;

void SplashScreenState::initState()
{
    launch(readVersion());
    launch(navigateToLogin());
}

QString SplashScreenState::founderName() const
{
    static const QString key = u"SPLASH_FOUNDER_NAME"_s;
    if (AppEnv::isLoaded()) {
        if (auto value = AppEnv::get(key); value && !value->trimmed().isEmpty())
            return *value;
    }
    return AppEnv::defaultValue(key);
}

QCoro::Task<> SplashScreenState::readVersion()
{
    auto alive = guard();
    const QString version = co_await AppVersionService::currentVersion(container());
    if (!alive)
        co_return;
    versionText_ = u"v"_s + version;
    emit versionTextChanged();
}

void SplashScreenState::optionalDialogClosed()
{
    if (!dialogOpen_)
        return;
    dialogOpen_ = false;
    emit optionalDialogFinished();
}

QColor SplashScreenState::nameColor(bool dark, const QColor& gold) const
{
    return splash_screen::splashNameColor(dark, gold);
}

void SplashScreenState::openUpdate()
{
    version_gate::openUpdate(container());
}

void SplashScreenState::onDispose()
{
    // A routing that waits for the dialog resumes and stops at its check.
    optionalDialogClosed();
}

QCoro::Task<> SplashScreenState::navigateToLogin()
{
    auto alive = guard();
    auto& timers = container().services().require<TimerScheduler>();
    auto& storage = container().read(auth_token_storage::authTokenStorageProvider);

    // The check runs while the page waits its minimum time.
    auto check = checks_.versionCheck();
    co_await delay(timers, minimumDuration);
    if (!alive)
        co_return;
    const std::optional<AppVersionStatus> status = co_await std::move(check);
    if (!alive)
        co_return;

    if (status && status->forced) {
        navigator().replace(Route(version_gate::updateRequiredRoute, version_gate::toArguments(*status)));
        co_return;
    }
    if (status && status->optional) {
        dialogOpen_ = true;
        emit optionalUpdateRequested(status->latestVersion);
        if (dialogOpen_)
            co_await qCoro(this, &SplashScreenState::optionalDialogFinished);
        if (!alive)
            co_return;
    }

    bool valid = co_await storage.isSessionValid();
    if (!alive)
        co_return;
    if (valid) {
        const std::optional<QString> token = co_await storage.getToken();
        if (!alive)
            co_return;
        if (!token || token->isEmpty()) {
            valid = false;
        } else {
            valid = co_await checks_.validateSession(*token);
            if (!alive)
                co_return;
        }
    }

    if (valid && checks_.mustChangePassword()) {
        const QString token = (co_await storage.getToken()).value_or(QString());
        if (!alive)
            co_return;
        const QString name = (co_await storage.getUserName()).value_or(QString());
        if (!alive)
            co_return;
        const QString phone = (co_await storage.getUserPhone()).value_or(QString());
        if (!alive)
            co_return;
        navigator().replace(auth_routes::setPassword(token, name, phone));
        co_return;
    }

    if (!valid) {
        const std::optional<QString> stored = co_await storage.getToken();
        if (!alive)
            co_return;
        const bool hadToken = stored && !stored->isEmpty();
        co_await storage.clearToken();
        if (!alive)
            co_return;
        NoticeArea& notices = this->notices();
        navigator().replace(Route(routes::login));
        if (hadToken)
            notices.show(auth_notices::sessionExpired());
        co_return;
    }

    navigator().replace(Route(routes::dashboard));
}
