/*
 * Starts a password reset for the entered number along one of two paths, chosen by asking the
 * backend for its verification method. The answer "message" hands over to the shared message
 * verification; all other answers request a one-time code and open the code page. Loading combines
 * this page's own flag with the backend's, and the signal is sent only when the combination
 * changes.
 */
#include "forgot_password_screen.h"

#include "register_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/utils/phone_formatter.h"

using namespace Qt::StringLiterals;

// The backend's flag is read once here because stateChanged only reports later changes.
ForgotPasswordScreenState::ForgotPasswordScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      backend_(container.read(auth_backend::authBackendProvider)),
      backendLoading_(backend_.state().isLoading)
{
    connect(&backend_, &AuthBackend::stateChanged, this, [this] {
        // Compared as a whole: if busy_ is already true and the backend starts loading, isLoading
        // stays true and no signal is sent.
        const bool before = isLoading();
        backendLoading_ = backend_.state().isLoading;
        if (isLoading() != before)
            emit isLoadingChanged();
    });
}

ForgotPasswordScreenState::~ForgotPasswordScreenState() = default;

void ForgotPasswordScreenState::setPhone(const QString& value)
{
    if (value == phone_)
        return;
    phone_ = value;
    emit phoneChanged();
}

void ForgotPasswordScreenState::setBusy(bool busy)
{
    const bool before = isLoading();
    busy_ = busy;
    if (isLoading() != before)
        emit isLoadingChanged();
}

void ForgotPasswordScreenState::submit()
{
    if (!isLoading())
        launch(submitForgotPassword());
}

void ForgotPasswordScreenState::goBack()
{
    navigator().maybePop();
}

QCoro::Task<> ForgotPasswordScreenState::submitForgotPassword()
{
    ProviderContainer& container = this->container();
    // Emptiness is judged after formatting, and this formatted number is the one used on both
    // paths.
    const QString phone = PhoneFormatter::format(phone_);
    if (phone.isEmpty()) {
        notices().show(auth_notices::error(container, forgot_password_screen::phoneRequiredText));
        co_return;
    }

    // Covers the method query, and on the message path the whole verification too.
    setBusy(true);
    auto methodQuery = backend_.verifyMethod();
    const QString method = co_await guarded(methodQuery);

    if (method == u"message"_s) {
        auto verifying = account_start::verifyByMessage(*this, phone, WaVerifyPurpose::ResetPassword, std::nullopt);
        co_await guarded(verifying);
        setBusy(false);
        co_return;
    }

    // From here on, isLoading depends on the backend's own flag alone.
    setBusy(false);
    auto requesting = backend_.requestOtp(phone);
    const bool ok = co_await guarded(requesting);
    if (ok) {
        notices().show(auth_notices::success(container, forgot_password_screen::sentText));
        // The code page takes this page's place, so going back from it does not return here.
        navigator().replace(routes::to(OtpArgs{phone}));
        co_return;
    }
    // A missing error and an empty one are treated alike: no notice is shown.
    const QString error = backend_.state().error.value_or(QString());
    if (!error.isEmpty())
        notices().show(auth_notices::error(container, error));
}
