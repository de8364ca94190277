/*
 * Runs an account change confirmed by a one-time code, as a walk through steps 0 to 2 held in
 * step_. A successful send moves the page to step 1, where a complete code starts verification by
 * itself. The mode then decides: a phone update sends its PUT request at once, while a password
 * reset only moves to step 2 and sends the code along with the new password. The public slots
 * launch coroutines, and loading_ lets only one request run at a time. Awaiting through guarded
 * ends a coroutine when the page closes, so the lines after it may use the page.
 */
#include "verification_otp_flow_screen.h"

#include "features/auth/data/account_page_reply.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "core/widgets/countdown.h"
#include "core/widgets/otp_code_input.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::StringLiterals;
namespace otp_texts = verification_otp_flow_screen;

VerificationOtpFlowScreenState::VerificationOtpFlowScreenState(ProviderContainer& container, Navigator& navigator,
                                                               NoticeArea& notices, VerificationOtpFlowArgs args,
                                                               QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      backend_(container.read(auth_backend::authBackendProvider)),
      args_(std::move(args)),
      http_(http_recipes::screenOptions()),
      cooldown_(new Countdown(container.services().require<TimerScheduler>(), this))
{
    // Forwards each tick as the page's own signal, which refreshes both cooldownSeconds and
    // resendText in QML.
    connect(cooldown_, &Countdown::remainingChanged, this, &VerificationOtpFlowScreenState::cooldownChanged);
}

VerificationOtpFlowScreenState::~VerificationOtpFlowScreenState() = default;

// Stops the countdown when the page closes, so that a closed page gets no more ticks.
void VerificationOtpFlowScreenState::onDispose()
{
    cooldown_->stop();
}

int VerificationOtpFlowScreenState::cooldownSeconds() const
{
    return cooldown_->remaining();
}

// Follows step_ and is re-read on stepChanged. The default branch serves step 2, the highest step
// that is set here.
QString VerificationOtpFlowScreenState::title() const
{
    switch (step_) {
    case 0: return otp_send::sendTitle;
    case 1: return otp_send::enterTitle;
    default: return otp_texts::newPasswordTitle;
    }
}

QString VerificationOtpFlowScreenState::line() const
{
    switch (step_) {
    case 0: return otp_send::sendLinePrefix + args_.phone;
    case 1: return otp_send::sentLinePrefix + args_.phone;
    default: return otp_texts::newPasswordLine;
    }
}

void VerificationOtpFlowScreenState::setStep(int step)
{
    if (step == step_)
        return;
    step_ = step;
    emit stepChanged();
}

// The flag is also the lock that send, verify and submit test, so every path that sets it must
// clear it before returning to the user.
void VerificationOtpFlowScreenState::setLoading(bool loading)
{
    if (loading == loading_)
        return;
    loading_ = loading;
    emit isLoadingChanged();
}

// Keeps only what otp_code::digits leaves of the input. An edit that leaves those digits unchanged
// returns early, so it neither signals nor verifies again.
void VerificationOtpFlowScreenState::setCode(const QString& code)
{
    const QString digits = otp_code::digits(code);
    if (digits == code_)
        return;
    const QString before = code_;
    code_ = digits;
    emit codeChanged();
    // Compares the old digits with the new ones, so that verification starts on the edit that
    // completes the code. codeChanged has already gone out by then, and verify reads the new
    // code_.
    if (otp_code::completes(before, code_))
        verify();
}

void VerificationOtpFlowScreenState::setNewPassword(const QString& value)
{
    if (value == newPassword_)
        return;
    newPassword_ = value;
    emit newPasswordChanged();
}

void VerificationOtpFlowScreenState::setConfirmation(const QString& value)
{
    if (value == confirmation_)
        return;
    confirmation_ = value;
    emit confirmationChanged();
}

void VerificationOtpFlowScreenState::toggleObscureNew()
{
    obscureNew_ = !obscureNew_;
    emit obscureChanged();
}

void VerificationOtpFlowScreenState::toggleObscureConfirm()
{
    obscureConfirm_ = !obscureConfirm_;
    emit obscureChanged();
}

void VerificationOtpFlowScreenState::goBack()
{
    navigator().maybePop();
}

// A QCoro task runs at once up to its first suspension, so sendOtp has set loading_ before this
// returns and a second tap is ignored.
void VerificationOtpFlowScreenState::send()
{
    if (!loading_)
        launch(sendOtp());
}

void VerificationOtpFlowScreenState::verify()
{
    if (!loading_)
        launch(verifyOtp());
}

void VerificationOtpFlowScreenState::submit()
{
    if (!loading_)
        launch(submitNewPassword());
}

// Asks for a code unless the countdown is still running; in that case it returns without a notice.
// Success and refusal can both start a new countdown.
QCoro::Task<> VerificationOtpFlowScreenState::sendOtp()
{
    if (cooldown_->running())
        co_return;
    ProviderContainer& container = this->container();
    setLoading(true);
    auto requesting = backend_.requestOtp(args_.phone);
    const bool ok = co_await guarded(requesting);
    setLoading(false);

    if (ok) {
        // Never moves backwards: a first send goes from 0 to 1, and a resend on step 1 stays
        // there.
        setStep(std::max(step_, 1));
        // The wait is chosen from the number of earlier successful sends: 0 for the first, 1 for
        // the second. The counter therefore goes up after this line, and a failed send leaves it
        // alone.
        cooldown_->start(otp_send::cooldownAfter(sendCount_));
        ++sendCount_;
        notices().show(auth_notices::success(container, otp_send::sentText));
        co_return;
    }
    const AuthState& state = backend_.state();
    // A wait demanded by the backend replaces the usual one: 30 starts a countdown of 30, while
    // none or 0 leaves the button usable for another try.
    if (state.retryAfterSeconds.value_or(0) > 0)
        cooldown_->start(*state.retryAfterSeconds);
    notices().show(auth_notices::error(container, state.error.value_or(otp_texts::sendFailedText)));
}

// Checks the length locally, so an incomplete code costs no request. It can be reached with one
// because verify may also be called from QML directly.
QCoro::Task<> VerificationOtpFlowScreenState::verifyOtp()
{
    if (code_.size() != otp_code::length) {
        notices().show(auth_notices::error(container(), otp_send::codeLengthText));
        co_return;
    }
    if (args_.mode == VerificationOtpFlowArgs::phoneUpdate) {
        auto updating = updatePhoneAndProfile();
        co_await guarded(updating);
    } else if (args_.mode == VerificationOtpFlowArgs::passwordReset) {
        // No request is made here. The code stays in code_ and goes to the server with the new
        // password, so a wrong one shows up only after submitNewPassword.
        setStep(2);
    }
}

// The stored token as the request's "Authorization" header.
QCoro::Task<HttpRequestOptions> VerificationOtpFlowScreenState::authorised()
{
    // A missing token is passed on as an empty string, so the request still goes out and the
    // server's reply decides what the user sees.
    auto reading = container().read(auth_token_storage::authTokenStorageProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);
    co_return HttpRequestOptions{bearer(token.value_or(QString())), {}};
}

// Saves name, number and code in one request, then brings the stored user and the backend's user
// into line with the reply, not with what was typed.
QCoro::Task<> VerificationOtpFlowScreenState::updatePhoneAndProfile()
{
    ProviderContainer& container = this->container();
    setLoading(true);
    auto authorising = authorised();
    HttpRequestOptions options = co_await guarded(authorising);
    // Name and number are trimmed, so " Budi " is sent as "Budi"; a missing name is sent as an
    // empty string.
    const QJsonObject body{{u"name"_s, args_.name.value_or(QString()).trimmed()},
                           {u"phone_number"_s, args_.phone.trimmed()},
                           {u"otp_code"_s, code_}};
    auto request = account_page_reply::send(http_, "PUT", u"/user/profile"_s, HttpBody::json(body),
                                            std::move(options), otp_texts::verifyFailedText);
    account_page_reply::Result result = co_await guarded(request);
    setLoading(false);

    // The values stored below come from the reply's "user" object, so a success without one is
    // first turned into an unreadable result.
    if (result.succeeded()) {
        const QJsonValue user = reply_envelope::data(result.body).toObject().value(u"user"_s);
        if (!user.isObject())
            result = account_page_reply::unreadable(result);
    }
    if (!result.succeeded()) {
        notices().show(auth_notices::error(container, result.message));
        co_return;
    }

    // Missing name or phone becomes an empty string and a missing role becomes "member", while a
    // missing picture stays none.
    const QJsonObject user = reply_envelope::data(result.body).toObject().value(u"user"_s).toObject();
    const QString name = reply_envelope::asText(user.value(u"name"_s)).value_or(QString());
    const QString phone = reply_envelope::asText(user.value(u"phone"_s)).value_or(QString());
    const std::optional<QString> picture = reply_envelope::asText(user.value(u"profile_picture"_s));
    const QString role = reply_envelope::asText(user.value(u"role"_s)).value_or(u"member"_s);
    // The change is saved on the server: it is stored even when the page
    // closes meanwhile, so only the notice and the pop depend on the page.
    AuthBackend& backend = backend_;
    // Awaited without guarded, which would end the coroutine on closing. The page may thus be
    // destroyed during the wait, so until self is tested only locals are used, including the
    // backend reference taken above.
    const QPointer<VerificationOtpFlowScreenState> self(this);
    auto storing = container.read(auth_token_storage::authTokenStorageProvider).saveUser(name, phone, picture, role);
    co_await std::move(storing);
    backend.updateUserInfo(name, phone, picture);
    if (!self || !self->mounted())
        co_return;
    notices().show(auth_notices::success(container, otp_texts::profileSavedText));
    navigator().pop(QVariant(true));
}

// Tests length first and equality second, so one notice appears at a time: "12345" is refused for
// its length even if both fields match. A failed request leaves the page on step 2 with its
// entries kept.
QCoro::Task<> VerificationOtpFlowScreenState::submitNewPassword()
{
    ProviderContainer& container = this->container();
    if (newPassword_.size() < 6) {
        notices().show(auth_notices::error(container, otp_texts::passwordLengthText));
        co_return;
    }
    if (confirmation_ != newPassword_) {
        notices().show(auth_notices::error(container, otp_texts::passwordMismatchText));
        co_return;
    }

    setLoading(true);
    auto authorising = authorised();
    HttpRequestOptions options = co_await guarded(authorising);
    // The passwords go out exactly as typed, without trimming, together with the code entered on
    // step 1.
    const QJsonObject body{{u"password"_s, newPassword_},
                           {u"password_confirmation"_s, confirmation_},
                           {u"otp_code"_s, code_}};
    auto request = account_page_reply::send(http_, "POST", u"/user/password/change"_s, HttpBody::json(body),
                                            std::move(options), otp_texts::changeFailedText);
    const account_page_reply::Result result = co_await guarded(request);
    setLoading(false);

    if (!result.succeeded()) {
        notices().show(auth_notices::error(container, result.message));
        co_return;
    }
    notices().show(auth_notices::success(container, otp_texts::passwordChangedText));
    navigator().pop(QVariant(true));
}
