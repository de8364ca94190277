/*
 * Signs the user in and picks the next page from the outcome. login() first asks for the
 * verification method, because under "message" an already verified request goes straight to its
 * own page without a sign-in. Otherwise it signs in and, on failure, works through the error code
 * in a fixed order: unregistered number, request to resume, unverified number, plain error. The
 * loading flag only mirrors the backend's.
 */
#include "login_screen.h"

#include "wa_verify_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/utils/phone_formatter.h"

using namespace Qt::StringLiterals;

LoginScreenState::LoginScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                   QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      backend_(container.read(auth_backend::authBackendProvider)),
      loading_(backend_.state().isLoading)
{
    connect(&backend_, &AuthBackend::stateChanged, this, [this] {
        // stateChanged also covers other parts of the state, so the signal is sent only when the
        // loading flag differs from the last one seen.
        if (backend_.state().isLoading != loading_) {
            loading_ = backend_.state().isLoading;
            emit isLoadingChanged();
        }
    });
}

LoginScreenState::~LoginScreenState() = default;

void LoginScreenState::setPhone(const QString& phone)
{
    if (phone == phone_)
        return;
    phone_ = phone;
    emit phoneChanged();
}

void LoginScreenState::setPassword(const QString& password)
{
    if (password == password_)
        return;
    password_ = password;
    emit passwordChanged();
}

bool LoginScreenState::isLoading() const
{
    return loading_;
}

void LoginScreenState::toggleObscurePassword()
{
    obscurePassword_ = !obscurePassword_;
    emit obscurePasswordChanged();
}

void LoginScreenState::submit()
{
    if (isLoading())
        return;
    launch(login());
}

namespace {
// Opens a page over the login and waits until it leaves.
QCoro::Task<> openOver(Navigator& navigator, Route route)
{
    // The page's result is dropped; neither opener needs it.
    auto opening = navigator.push(std::move(route));
    co_await std::move(opening);
}
} // namespace

void LoginScreenState::openForgotPassword()
{
    launch(openOver(navigator(), routes::to(ForgotPasswordArgs{})));
}

void LoginScreenState::openRegister()
{
    launch(openOver(navigator(), routes::to(RegisterArgs{})));
}

QCoro::Task<> LoginScreenState::login()
{
    // The phone is formatted but the password is kept as typed. Both are copied, so edits during
    // the awaits below do not matter.
    const QString phone = PhoneFormatter::format(phone_);
    const QString password = password_;
    ProviderContainer& container = this->container();
    NoticeArea& notices = this->notices();

    if (phone.isEmpty() || password.isEmpty()) {
        notices.show(auth_notices::error(container, login_screen::fillAllFieldsText));
        co_return;
    }

    auto methodQuery = backend_.verifyMethod();
    // Kept for the failure path, which branches on it again after the sign-in.
    const QString method = co_await guarded(methodQuery);

    if (method == u"message"_s) {
        // A request verified already skips the sign-in for the password page.
        auto requestQuery = WaVerifyScreen::requestOf(backend_, phone);
        const std::optional<WaVerifyInfo> info = co_await guarded(requestQuery);
        // No request, or one with another status, falls through to the normal sign-in and is
        // considered again only if that fails.
        if (info && info->status == u"verified"_s) {
            auto verification = WaVerifyScreen::open(navigator(), phone, *info, true);
            co_await guarded(verification);
            co_return;
        }
    }

    auto signingIn = backend_.login(phone, password);
    const bool signedIn = co_await guarded(signingIn);

    // A copy, since state() returns a reference to data the backend may change during the awaits
    // below.
    const AuthState state = backend_.state();
    if (signedIn) {
        const VerifyOtpResult user = state.lastVerifyResult.value_or(VerifyOtpResult());
        // Tested before the welcome: such a user gets no greeting, and replaceAll() leaves no
        // earlier page to return to.
        if (user.mustChangePassword) {
            navigator().replaceAll(routes::to(SetPasswordArgs{user.token, user.name, user.phone}));
            co_return;
        }
        notices.show(auth_notices::success(container, login_screen::welcomeBackPrefix + user.name + u"!"_s));
        navigator().replace(routes::to(DashboardArgs{user.name, user.phone}));
        co_return;
    }

    // Missing values become empty strings, so the comparisons below need no separate test for
    // absence.
    const QString error = state.error.value_or(QString());
    const QString code = state.errorCode.value_or(QString());
    if (code == login_screen::phoneNotRegisteredCode) {
        // The server's own text wins; the built-in one only fills in when there is none.
        notices.show(auth_notices::tertiary(container, error.isEmpty() ? login_screen::notRegisteredText : error));
        // Pushed, not replaced, so the login page is still underneath when registration closes.
        auto registering = navigator().push(routes::to(RegisterArgs{}));
        co_await guarded(registering);
        co_return;
    }
    if (method == u"message"_s) {
        auto resuming = WaVerifyScreen::resumeIfAny(*this, phone);
        // True means the resumed request has taken over; false leaves the error code to be handled
        // below.
        if (co_await guarded(resuming))
            co_return;
    }
    if (code == login_screen::phoneNotVerifiedCode) {
        if (method == u"message"_s) {
            // Carries the number over to the registration page, unlike the branch for an
            // unregistered number, which opens it empty.
            auto registering = navigator().push(routes::to(RegisterArgs{phone}));
            co_await guarded(registering);
        } else {
            notices.show(auth_notices::plain(error.isEmpty() ? login_screen::notVerifiedText : error));
            auto verifying = navigator().push(routes::to(OtpArgs{phone}));
            co_await guarded(verifying);
        }
        co_return;
    }
    // Reached for failures without a special code; one that has no text ends silently.
    if (!error.isEmpty())
        notices.show(auth_notices::error(container, error));
}
