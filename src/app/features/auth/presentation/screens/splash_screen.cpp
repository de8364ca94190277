/*
 * Shows the start page and decides which page comes next. initState() launches two independent
 * coroutines, one for the version text and one for the routing. The routing first settles updates:
 * a forced one ends it, an optional one pauses it until optionalDialogClosed() is called. It then
 * checks the stored session, asks the server about it, and replaces this page with the password,
 * login or dashboard page.
 */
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
#include "core/utils/signal_wait.h"
#include "core/widgets/version_gate.h"
#include "features/auth/data/services/auth_token_storage.h"

using namespace Qt::StringLiterals;

namespace splash_screen {

QColor splashNameColor(const ThemeData& theme)
{
    // Forwards to the overload below, so C++ callers with a theme and QML callers with plain
    // values get the same colour.
    return splashNameColor(theme.brightness() == Brightness::Dark, theme.brand.gold);
}

QColor splashNameColor(bool dark, const QColor& gold)
{
    // On a light theme a channel of 0.8 becomes 0.36, which darkens the gold.
    if (dark)
        return gold;
    // Mixing 55 % toward black keeps 45 % of each channel.
    return QColor::fromRgbF(float(gold.redF() * 0.45), float(gold.greenF() * 0.45), float(gold.blueF() * 0.45), 1.0f);
}

} // namespace splash_screen

SplashScreenState::SplashScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                     QObject* parent)
    : ScreenState(container, navigator, notices, parent)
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
        // Trimming serves only to detect a blank value, which falls through to the default; a
        // usable value is returned with its spaces intact.
        if (auto value = AppEnv::get(key); value && !value->trimmed().isEmpty())
            return *value;
    }
    return AppEnv::defaultValue(key);
}

QCoro::Task<> SplashScreenState::readVersion()
{
    auto read = AppVersionService::currentVersion(container());
    const QString version = co_await guarded(read);
    versionText_ = u"v"_s + version;
    emit versionTextChanged();
}

void SplashScreenState::optionalDialogClosed()
{
    // Makes repeated calls harmless: the page and onDispose() may both report the closing, but
    // each opened dialog yields one emission.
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

QCoro::Task<> SplashScreenState::optionalDialog()
{
    // Waits for the next emission and misses an earlier one, so callers must first check that the
    // dialog is still open.
    co_await nextEmission(this, &SplashScreenState::optionalDialogFinished);
}

QCoro::Task<> SplashScreenState::navigateToLogin()
{
    auto& timers = container().services().require<TimerScheduler>();
    auto& storage = container().read(auth_token_storage::authTokenStorageProvider);
    auto& backend = container().read(auth_backend::authBackendProvider);

    // The check runs while the page waits its minimum time.
    auto check = backend.checkVersion();
    // Both tasks are already running when the first await begins, so the page stays for the longer
    // of the two and not for their sum.
    auto minimum = delay(timers, minimumDuration);
    co_await guarded(minimum);
    const std::optional<AppVersionStatus> status = co_await guarded(check);

    // Without a status the routing carries on as if no update existed, so a check with no result
    // does not block the start.
    if (status && status->forced) {
        navigator().replace(routes::to(UpdateRequiredArgs{*status}));
        co_return;
    }
    if (status && status->optional) {
        latestVersion_ = status->latestVersion;
        // Set before the signal because a handler may close the dialog during the emission. The
        // flag is then false again and the wait is skipped; waiting would never end, since the
        // closing signal has passed.
        dialogOpen_ = true;
        emit optionalUpdateRequested(status->latestVersion);
        if (dialogOpen_) {
            auto closed = optionalDialog();
            co_await guarded(closed);
        }
    }

    auto validity = storage.isSessionValid();
    bool valid = co_await guarded(validity);
    // The token is read even for an invalid session, as it later decides whether the user is told
    // of an expiry.
    auto tokenRead = storage.getToken();
    const std::optional<QString> stored = co_await guarded(tokenRead);
    const QString token = stored.value_or(QString());
    if (valid) {
        // A session without a token counts as invalid, and the server is not asked.
        if (token.isEmpty()) {
            valid = false;
        } else {
            auto serverCheck = backend.validateSession(token);
            valid = co_await guarded(serverCheck);
        }
    }

    // The flag matters only once the server has accepted the session. A missing name becomes an
    // empty one, which still counts as present on the password page and so gives it no way back.
    if (valid && backend.sessionMustChangePassword()) {
        auto nameRead = storage.getUserName();
        const std::optional<QString> name = co_await guarded(nameRead);
        auto phoneRead = storage.getUserPhone();
        const std::optional<QString> phone = co_await guarded(phoneRead);
        navigator().replace(routes::to(SetPasswordArgs{token, name.value_or(QString()), phone.value_or(QString())}));
        co_return;
    }

    if (!valid) {
        auto clearing = storage.clearToken();
        co_await guarded(clearing);
        // Fetched before the replacement, so the notice below need not go through a page that has
        // been replaced.
        NoticeArea& notices = this->notices();
        navigator().replace(routes::to(LoginArgs{}));
        // An empty token means there was no earlier sign-in to expire, so the login page opens
        // without the notice.
        if (!token.isEmpty())
            notices.show(auth_notices::sessionExpired());
        co_return;
    }

    navigator().replace(routes::to(DashboardArgs{}));
}
