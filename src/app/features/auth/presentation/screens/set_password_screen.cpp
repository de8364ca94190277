/*
 * Saves a new password and leads on to the next page. submit() does nothing while the backend is
 * loading; otherwise it launches submitPassword(), which hands both typed values and the route's
 * token to AuthBackend as they are and shows the error if it refuses. Whether the route arguments
 * carry a name decides which page follows a success.
 */
#include "set_password_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"

SetPasswordScreenState::SetPasswordScreenState(ProviderContainer& container, Navigator& navigator,
                                               NoticeArea& notices, SetPasswordArgs args, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      backend_(container.read(auth_backend::authBackendProvider)),
      args_(std::move(args)),
      loading_(backend_.state().isLoading)
{
    // Loading is copied from the backend and signalled only when it differs, since stateChanged
    // covers other changes too.
    connect(&backend_, &AuthBackend::stateChanged, this, [this] {
        if (backend_.state().isLoading != loading_) {
            loading_ = backend_.state().isLoading;
            emit isLoadingChanged();
        }
    });
}

SetPasswordScreenState::~SetPasswordScreenState() = default;

void SetPasswordScreenState::setPassword(const QString& value)
{
    if (value == password_)
        return;
    password_ = value;
    emit passwordChanged();
}

void SetPasswordScreenState::setConfirmation(const QString& value)
{
    if (value == confirmation_)
        return;
    confirmation_ = value;
    emit confirmationChanged();
}

void SetPasswordScreenState::toggleObscurePassword()
{
    obscurePassword_ = !obscurePassword_;
    // Both hiding flags share this signal, so bindings to the other flag are re-read as well and
    // find it unchanged.
    emit obscureChanged();
}

void SetPasswordScreenState::toggleObscureConfirmation()
{
    obscureConfirmation_ = !obscureConfirmation_;
    emit obscureChanged();
}

void SetPasswordScreenState::submit()
{
    if (!loading_)
        launch(submitPassword());
}

void SetPasswordScreenState::goBack()
{
    navigator().maybePop();
}

QCoro::Task<> SetPasswordScreenState::submitPassword()
{
    ProviderContainer& container = this->container();
    auto saving = backend_.setPassword(password_, confirmation_, args_.token);
    // If the page closes meanwhile, guarded() ends the coroutine here, and neither a notice nor a
    // page change follows.
    const bool ok = co_await guarded(saving);

    if (!ok) {
        const auto& error = backend_.state().error;
        if (error)
            notices().show(auth_notices::error(container, *error));
        co_return;
    }
    // The test is for presence, not content: no name leads to the login page, while an empty name
    // leads to the dashboard.
    if (!args_.name) {
        notices().show(auth_notices::success(container, set_password_screen::savedText));
        navigator().replaceAll(routes::to(LoginArgs{}));
        co_return;
    }
    notices().show(auth_notices::success(container, set_password_screen::changedText));
    // A missing number is passed on as an empty string, whereas the name is known to be present
    // here.
    navigator().replaceAll(routes::to(DashboardArgs{*args_.name, args_.phone.value_or(QString())}));
}
