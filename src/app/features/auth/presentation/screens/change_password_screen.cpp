/*
 * Runs a two-step password page: each public action checks the flags and launches a coroutine,
 * which reads the stored token, posts to the server and turns the reply into a notice, a flag
 * change or a pop. The steps are ordered by currentVerified_: saving does nothing until the
 * current password was accepted. Both requests share loading_, which keeps a second one from being
 * launched while the first runs. The forgotten-password path leaves these requests aside and
 * relies on the result of another page.
 */
#include "change_password_screen.h"

#include "core/navigation/app_routes.h"

#include "features/auth/data/account_page_reply.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_notices.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/network/http_recipes.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

ChangePasswordScreenState::ChangePasswordScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, QString phone, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      phone_(std::move(phone)),
      http_(http_recipes::screenOptions())
{
}

ChangePasswordScreenState::~ChangePasswordScreenState() = default;

void ChangePasswordScreenState::setCurrentPassword(const QString& text)
{
    // An unchanged text stops here, so a two-way binding between the field and this property does
    // not keep signalling itself.
    if (text == current_)
        return;
    current_ = text;
    emit currentPasswordChanged();
}

void ChangePasswordScreenState::setNewPassword(const QString& text)
{
    if (text == new_)
        return;
    new_ = text;
    emit newPasswordChanged();
}

void ChangePasswordScreenState::setConfirmation(const QString& text)
{
    if (text == confirmation_)
        return;
    confirmation_ = text;
    emit confirmationChanged();
}

void ChangePasswordScreenState::toggleObscureCurrent()
{
    obscureCurrent_ = !obscureCurrent_;
    emit obscureChanged();
}

void ChangePasswordScreenState::toggleObscureNew()
{
    obscureNew_ = !obscureNew_;
    emit obscureChanged();
}

void ChangePasswordScreenState::toggleObscureConfirm()
{
    obscureConfirm_ = !obscureConfirm_;
    emit obscureChanged();
}

void ChangePasswordScreenState::verify()
{
    // Closed again once the first step has passed, so the current password is not checked twice.
    if (!loading_ && !currentVerified_)
        launch(verifyCurrentPassword());
}

void ChangePasswordScreenState::save()
{
    if (!loading_ && currentVerified_)
        launch(submitNewPassword());
}

void ChangePasswordScreenState::forgotPassword()
{
    if (!loading_ && !currentVerified_)
        launch(handleForgotPassword());
}

void ChangePasswordScreenState::goBack()
{
    // Runs directly instead of through launch(), and without a look at loading_, so the page can
    // be left during a request.
    if (mounted())
        navigator().pop();
}

void ChangePasswordScreenState::setLoading(bool loading)
{
    if (loading == loading_)
        return;
    loading_ = loading;
    emit loadingChanged();
}

QCoro::Task<> ChangePasswordScreenState::verifyCurrentPassword()
{
    // Copied before the first suspension, so typing during the token read cannot change what is
    // sent.
    const QString current = current_;  // as typed: one space is a password
    if (current.isEmpty()) {
        notices().show(auth_notices::error(container(), change_password_screen::emptyCurrentText));
        co_return;
    }
    // Set before the token is read, so a second tap is already refused while the storage answers.
    setLoading(true);
    // The task is a named local because it has to stay alive in the coroutine frame across the
    // suspension.
    auto reading = container().read(auth_token_storage::authTokenStorageProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);

    HttpRequestOptions options;
    // A missing token does not end the step: bearer() gets an empty string and the request still
    // goes out.
    options.headers = bearer(token.value_or(QString()));
    const HttpBody body = HttpBody::json(QJsonObject{{u"password"_s, current}});
    auto checking = account_page_reply::send(http_, "POST"_ba, u"/user/password/verify"_s, body, std::move(options),
                                             change_password_screen::wrongCurrentText);
    const account_page_reply::Result result = co_await guarded(checking);
    // Cleared before the outcome is looked at, so success and refusal both release the buttons.
    setLoading(false);
    if (result.succeeded()) {
        // Nothing in this class sets it back to false, so save() stays open for the rest of the
        // page's life.
        currentVerified_ = true;
        emit currentVerifiedChanged();
        co_return;
    }
    notices().show(auth_notices::error(container(), result.message));
}

QCoro::Task<> ChangePasswordScreenState::submitNewPassword()
{
    const QString password = new_;
    const QString confirmation = confirmation_;
    // Length comes first, so two empty fields are reported as too short instead of passing as
    // equal. size() counts UTF-16 units: "abcde" gives 5 and is refused, "abcdef" gives 6 and goes
    // on.
    if (password.size() < change_password_screen::minimumLength) {
        notices().show(auth_notices::error(container(), change_password_screen::tooShortText));
        co_return;
    }
    if (confirmation != password) {
        notices().show(auth_notices::error(container(), change_password_screen::mismatchText));
        co_return;
    }
    setLoading(true);
    auto reading = container().read(auth_token_storage::authTokenStorageProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);

    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    const HttpBody body = HttpBody::json(QJsonObject{{u"password"_s, password},
                                                     {u"password_confirmation"_s, confirmation},
                                                     {u"current_password"_s, current_}});
    auto changing = account_page_reply::send(http_, "POST"_ba, u"/user/password/change"_s, body, std::move(options),
                                             change_password_screen::changeFailedText);
    const account_page_reply::Result result = co_await guarded(changing);
    setLoading(false);
    if (result.succeeded()) {
        notices().show(auth_notices::success(container(), change_password_screen::changedText));
        // Hands true to whoever pushed this page; it comes last because nothing of the page is
        // needed afterwards.
        navigator().pop(true);
        co_return;
    }
    notices().show(auth_notices::error(container(), result.message));
}

QCoro::Task<> ChangePasswordScreenState::handleForgotPassword()
{
    // The code page resets the password by a code sent to the number.
    auto resetting =
        navigator().push(routes::to(VerificationOtpFlowArgs{phone_, std::nullopt, VerificationOtpFlowArgs::passwordReset}));
    const QVariant result = co_await guarded(resetting);
    // The type is tested as well as the value, because QVariant would also convert the string
    // "true" to true. Leaving the code page without a result keeps this page open.
    if (result.typeId() == QMetaType::Bool && result.toBool())
        navigator().pop(true);
}
