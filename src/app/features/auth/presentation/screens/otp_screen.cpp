/*
 * Sends a one-time code, times the wait before the next one and checks the code the user types.
 * send() and verify() refuse while the backend is loading and otherwise launch the coroutines,
 * which ask AuthBackend and turn its answer into a notice, a countdown or the next page. The
 * backend's loading flag is mirrored in loading_, so the page signals only real flips. A completed
 * code starts the check from setCode() without a button press.
 */
#include "otp_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"
#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "core/widgets/countdown.h"
#include "core/widgets/otp_code_input.h"

// The countdown is a child of this object and is deleted with it. loading_ is read from the
// backend at once, so a page opened during a running request starts out as loading.
OtpScreenState::OtpScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString phone,
                               QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      backend_(container.read(auth_backend::authBackendProvider)),
      cooldown_(new Countdown(container.services().require<TimerScheduler>(), this)),
      phone_(std::move(phone)),
      loading_(backend_.state().isLoading)
{
    connect(cooldown_, &Countdown::remainingChanged, this, &OtpScreenState::cooldownChanged);
    // stateChanged also reports changes other than loading, hence the comparison. Passing this as
    // context drops the connection when the page is destroyed.
    connect(&backend_, &AuthBackend::stateChanged, this, [this] {
        if (backend_.state().isLoading != loading_) {
            loading_ = backend_.state().isLoading;
            emit isLoadingChanged();
        }
    });
}

OtpScreenState::~OtpScreenState() = default;

void OtpScreenState::onDispose()
{
    cooldown_->stop();
}

int OtpScreenState::cooldownSeconds() const
{
    return cooldown_->remaining();
}

QString OtpScreenState::line() const
{
    if (phone_.isEmpty())
        return otp_screen::noPhoneLine;
    return (sent_ ? otp_send::sentLinePrefix : otp_send::sendLinePrefix) + phone_;
}

void OtpScreenState::setCode(const QString& code)
{
    // The comparison uses the reduced digits, so input that adds nothing but other characters
    // emits no change.
    const QString digits = otp_code::digits(code);
    if (digits == code_)
        return;
    const QString before = code_;
    code_ = digits;
    emit codeChanged();
    // The earlier value is needed to tell a code that has just become complete from one that
    // already was. During loading the automatic check is skipped, and the user has to start it by
    // button.
    if (otp_code::completes(before, code_) && !loading_)
        verify();
}

void OtpScreenState::send()
{
    if (!loading_)
        launch(sendOtp());
}

void OtpScreenState::goBack()
{
    navigator().maybePop();
}

void OtpScreenState::verify()
{
    if (!loading_)
        launch(verifyCode());
}

QCoro::Task<> OtpScreenState::sendOtp()
{
    // A running wait ends the call silently, before any other check, so no request goes out early.
    if (cooldown_->running())
        co_return;
    ProviderContainer& container = this->container();
    if (phone_.isEmpty()) {
        notices().show(auth_notices::error(container, otp_screen::phoneMissingText));
        co_return;
    }

    auto requesting = backend_.requestOtp(phone_);
    // guarded() ends this coroutine if the page closes during the wait, which is why the lines
    // after it may use members.
    const bool ok = co_await guarded(requesting);

    if (ok) {
        if (!sent_) {
            sent_ = true;
            emit sentChanged();
        }
        // The count is passed before it is raised: the first send gives 0 and 30 s, the second 1
        // and 60 s, the third 2 and 120 s.
        cooldown_->start(otp_send::cooldownAfter(sendCount_));
        ++sendCount_;
        notices().show(auth_notices::success(container, otp_send::sentText));
        co_return;
    }
    const AuthState& state = backend_.state();
    // A refusal's wait replaces the doubling one and leaves sendCount_ alone, so the next
    // successful send continues the series where it stood.
    if (state.retryAfterSeconds.value_or(0) > 0)
        cooldown_->start(*state.retryAfterSeconds);
    if (state.error)
        notices().show(auth_notices::error(container, *state.error));
}

QCoro::Task<> OtpScreenState::verifyCode()
{
    ProviderContainer& container = this->container();
    if (phone_.isEmpty()) {
        notices().show(auth_notices::error(container, otp_screen::phoneMissingText));
        co_return;
    }
    if (code_.size() != otp_code::length) {
        notices().show(auth_notices::error(container, otp_send::codeLengthText));
        co_return;
    }

    auto verifying = backend_.verifyOtp(phone_, code_);
    const bool ok = co_await guarded(verifying);

    const AuthState& state = backend_.state();
    if (!ok) {
        if (state.error)
            notices().show(auth_notices::error(container, *state.error));
        co_return;
    }
    notices().show(auth_notices::success(container, otp_screen::verifiedText));
    // The empty name tells the password page that it follows a one-time code. Without a verify
    // result there is no token to pass on, and this page stays open.
    if (state.lastVerifyResult)
        navigator().replace(routes::to(SetPasswordArgs{state.lastVerifyResult->token, std::nullopt, std::nullopt}));
}
