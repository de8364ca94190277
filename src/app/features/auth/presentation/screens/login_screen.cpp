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

void LoginScreenState::openForgotPassword()
{
    launch([](Navigator& navigator) -> QCoro::Task<> {
        co_await navigator.push(Route(auth_routes::forgotPassword));
    }(navigator()));
}

void LoginScreenState::openRegister()
{
    launch([](Navigator& navigator) -> QCoro::Task<> {
        co_await navigator.push(auth_routes::registerScreen());
    }(navigator()));
}

QCoro::Task<> LoginScreenState::login()
{
    auto alive = guard();
    const QString phone = PhoneFormatter::format(phone_);
    const QString password = password_;
    ProviderContainer& container = this->container();
    NoticeArea& notices = this->notices();

    if (phone.isEmpty() || password.isEmpty()) {
        notices.show(auth_notices::error(container, login_screen::fillAllFieldsText));
        co_return;
    }

    const QString method = co_await backend_.verifyMethod();
    if (!alive)
        co_return;

    if (method == u"message"_s) {
        bool opened = false;
        try {
            const WaVerifyInfo info = co_await backend_.resume(phone);
            if (!alive)
                co_return;
            if (info.status == u"verified"_s) {
                opened = true;
                co_await WaVerifyScreen::open(navigator(), phone, info, true);
            }
        } catch (...) {
            // A failed resume leaves the sign-in to go on.
        }
        if (!alive || opened)
            co_return;
    }

    const bool signedIn = co_await backend_.login(phone, password);
    if (!alive)
        co_return;

    const AuthState state = backend_.state();
    if (signedIn) {
        const VerifyOtpResult user = state.lastVerifyResult.value_or(VerifyOtpResult());
        if (user.mustChangePassword) {
            navigator().replaceAll(auth_routes::setPassword(user.token, user.name, user.phone));
            co_return;
        }
        notices.show(auth_notices::success(container, login_screen::welcomeBackPrefix + user.name + u"!"_s));
        navigator().replace(auth_routes::dashboard(user.name, user.phone));
        co_return;
    }

    const QString error = state.error.value_or(QString());
    const QString code = state.errorCode.value_or(QString());
    if (code == login_screen::phoneNotRegisteredCode) {
        notices.show(auth_notices::tertiary(container, error.isEmpty() ? login_screen::notRegisteredText : error));
        co_await navigator().push(auth_routes::registerScreen());
        co_return;
    }
    if (method == u"message"_s) {
        const bool resumed = co_await WaVerifyScreen::resumeIfAny(*this, phone);
        if (!alive || resumed)
            co_return;
    }
    if (code == login_screen::phoneNotVerifiedCode) {
        if (method == u"message"_s) {
            co_await navigator().push(auth_routes::registerScreen(phone));
        } else {
            notices.show(auth_notices::plain(error.isEmpty() ? login_screen::notVerifiedText : error));
            co_await navigator().push(auth_routes::otpScreen(phone));
        }
        co_return;
    }
    if (!error.isEmpty())
        notices.show(auth_notices::error(container, error));
}
