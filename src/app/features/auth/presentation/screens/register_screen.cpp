/*
 * Registers an account by one of two ways, chosen by the verification method the backend reports.
 * submit() launches submitRegister(), which checks the input and then goes either through
 * account_start::verifyByMessage() or through submitRegisterOtp(). The account_start functions
 * take any ScreenState and a purpose, so they are not tied to this page. Loading means that busy_
 * or the backend's flag is set, and both are changed by comparing isLoading() before and after, so
 * the signal marks real flips only.
 */
#include "register_screen.h"

#include "wa_verify_screen.h"

#include "features/auth/data/auth_api_exception.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"
#include "core/utils/console.h"
#include "core/utils/phone_formatter.h"

using namespace Qt::StringLiterals;

namespace account_start {

// The texts are taken by value because a coroutine outlives the call expression: references to a
// caller's temporaries could dangle after the first suspension. The backend is a reference and
// must outlive the task.
QCoro::Task<StartedRequest> start(AuthBackend& backend, QString phone, WaVerifyPurpose purpose,
                                  std::optional<QString> name)
{
    try {
        auto starting = backend.start(std::move(phone), purpose, std::move(name));
        WaVerifyInfo info = co_await std::move(starting);
        co_return StartedRequest{std::move(info), std::nullopt};
    } catch (const AuthApiException& refusal) {
        co_return StartedRequest{std::nullopt, refusal.message()};
    } catch (const std::exception&) {
        // Only the log learns of this kind of failure; the empty result leaves the caller with
        // nothing to show.
        console::line(u"[Auth] starting a WhatsApp verification failed"_s);
        co_return StartedRequest{};
    }
}

QCoro::Task<> verifyByMessage(ScreenState& page, QString phone, WaVerifyPurpose purpose, std::optional<QString> name)
{
    auto& backend = page.container().read(auth_backend::authBackendProvider);
    // Resuming comes first, so a number that already has a usable request does not get a second
    // one.
    auto resuming = WaVerifyScreen::resumeIfAny(page, phone);
    if (co_await page.guarded(resuming))
        co_return;
    auto starting = start(backend, phone, purpose, std::move(name));
    const StartedRequest started = co_await page.guarded(starting);
    // Past this test info is known to hold a value, which the dereference below relies on.
    if (!started.info) {
        if (started.refusal)
            page.notices().show(auth_notices::error(page.container(), *started.refusal));
        co_return;
    }
    auto verification = WaVerifyScreen::open(page.navigator(), phone, *started.info);
    // Waiting for the opened page to leave keeps the caller suspended, and so keeps its busy flag
    // set until then.
    co_await page.guarded(verification);
}

} // namespace account_start

RegisterScreenState::RegisterScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                         std::optional<QString> phone, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      backend_(container.read(auth_backend::authBackendProvider)),
      phone_(phone.value_or(QString())),
      backendLoading_(backend_.state().isLoading)
{
    // The old value must be taken before the flag is overwritten. While busy_ is true, a backend
    // flip from false to true leaves isLoading() true on both sides and emits nothing.
    connect(&backend_, &AuthBackend::stateChanged, this, [this] {
        const bool before = isLoading();
        backendLoading_ = backend_.state().isLoading;
        if (isLoading() != before)
            emit isLoadingChanged();
    });
}

RegisterScreenState::~RegisterScreenState() = default;

void RegisterScreenState::setName(const QString& value)
{
    if (value == name_)
        return;
    name_ = value;
    emit nameChanged();
}

void RegisterScreenState::setPhone(const QString& value)
{
    if (value == phone_)
        return;
    phone_ = value;
    emit phoneChanged();
}

void RegisterScreenState::setBusy(bool busy)
{
    const bool before = isLoading();
    busy_ = busy;
    if (isLoading() != before)
        emit isLoadingChanged();
}

void RegisterScreenState::submit()
{
    if (!isLoading())
        launch(submitRegister());
}

void RegisterScreenState::goBack()
{
    navigator().maybePop();
}

QCoro::Task<> RegisterScreenState::submitRegister()
{
    ProviderContainer& container = this->container();
    // A name of blanks alone becomes empty here and is refused below. The trimmed and formatted
    // values are locals, so the fields keep what the user typed.
    const QString name = name_.trimmed();
    const QString phone = PhoneFormatter::format(phone_);
    if (name.isEmpty() || phone.isEmpty()) {
        notices().show(auth_notices::error(container, register_screen::fillBothText));
        co_return;
    }

    // From here submit() is refused, so a second press cannot start another run while the method
    // is being asked for.
    setBusy(true);
    auto methodQuery = backend_.verifyMethod();
    const QString method = co_await guarded(methodQuery);

    if (method == u"message"_s) {
        auto verifying = account_start::verifyByMessage(*this, phone, WaVerifyPurpose::Register, name);
        co_await guarded(verifying);
        // Not reached if the page closes during the wait, since guarded() ends the coroutine;
        // there is then no page left to update.
        setBusy(false);
        co_return;
    }

    // The page's own flag is dropped before the one-time-code way, where the backend's flag alone
    // decides the loading state.
    setBusy(false);
    auto registering = submitRegisterOtp(name, phone);
    co_await guarded(registering);
}

QCoro::Task<> RegisterScreenState::submitRegisterOtp(QString name, QString phone)
{
    ProviderContainer& container = this->container();
    auto registering = backend_.registerUser(name, phone);
    const bool ok = co_await guarded(registering);
    if (ok) {
        notices().show(auth_notices::success(container, register_screen::registeredText));
        // The code page receives the formatted number, the same one that was registered.
        navigator().replace(routes::to(OtpArgs{phone}));
        co_return;
    }
    // A missing error and an empty one are treated alike: the page stays open without a notice.
    const QString error = backend_.state().error.value_or(QString());
    if (!error.isEmpty())
        notices().show(auth_notices::error(container, error));
}
