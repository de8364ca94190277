/*
 * Checks the two password texts locally, completes the verified request through WaVerifyApi and
 * replaces all pages with the dashboard. Expected failures travel as a value instead of an
 * exception, so the saving flag is cleared in one place before the outcome is examined. That flag
 * also drives the navigator's back block. The purpose given at construction only selects the
 * wording; the request is the same for a reset and a registration.
 */
#include "create_password_screen.h"

#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/wa_verify_api.h"
#include "features/auth/presentation/auth_notices.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The completion as a value: the signed-in user, or the failure's text when
// the server or the connection refused it, or neither for any other failure.
struct Completion
{
    // Assigned only after the await has finished without throwing, so at most one of the two
    // members holds a value.
    std::optional<VerifyOtpResult> user;
    std::optional<QString> error;
};

// The strings are taken by value so that the coroutine frame owns them. The api pointer is only
// borrowed and must outlive the call.
QCoro::Task<Completion> completionOf(WaVerifyApi* api, QString phone, QString password, QString confirmation)
{
    Completion completion;
    // Handlers are tried in order, so the one that keeps the message has to stand before the one
    // that drops it. Exceptions of other types still reach the awaiting caller.
    try {
        auto completing = api->complete(std::move(phone), std::move(password), std::move(confirmation));
        completion.user = co_await std::move(completing);
    } catch (const AuthApiException& failure) {
        completion.error = failure.message();
    } catch (const AppException&) {
        // A sign-in payload without token or user: the save just ends.
    }
    co_return completion;
}

} // namespace

CreatePasswordScreenState::CreatePasswordScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, QString phone, WaVerifyPurpose purpose,
                                                     QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      phone_(std::move(phone)),
      purpose_(purpose),
      api_(new WaVerifyApi(container, this))
{
}

CreatePasswordScreenState::~CreatePasswordScreenState() = default;

void CreatePasswordScreenState::setPassword(const QString& password)
{
    if (password == password_)
        return;
    password_ = password;
    emit passwordChanged();
}

void CreatePasswordScreenState::setConfirmation(const QString& confirmation)
{
    if (confirmation == confirmation_)
        return;
    confirmation_ = confirmation;
    emit confirmationChanged();
}

QString CreatePasswordScreenState::title() const
{
    // Each purpose other than ResetPassword gets the registration wording.
    return isReset() ? create_password_screen::resetTitle : create_password_screen::registerTitle;
}

QString CreatePasswordScreenState::verifiedText() const
{
    return u"Nomor "_s + phone_ + u" terverifikasi"_s;
}

QString CreatePasswordScreenState::subtitle() const
{
    return isReset() ? create_password_screen::resetSubtitle : create_password_screen::registerSubtitle;
}

void CreatePasswordScreenState::toggleObscure()
{
    obscure_ = !obscure_;
    emit obscureChanged();
}

void CreatePasswordScreenState::submit()
{
    if (!saving_)
        launch(save());
}

void CreatePasswordScreenState::goBack()
{
    if (mounted())
        navigator().maybePop();
}

void CreatePasswordScreenState::setSaving(bool saving)
{
    if (saving == saving_)
        return;
    saving_ = saving;
    // The block belongs to this page's id and changes together with the flag, so each
    // setSaving(true) needs its setSaving(false).
    navigator().setBackBlocked(pageId(), saving);
    emit savingChanged();
}

void CreatePasswordScreenState::setError(const QString& error)
{
    if (error == error_)
        return;
    error_ = error;
    emit errorChanged();
}

QCoro::Task<> CreatePasswordScreenState::save()
{
    // Repeated here because save() is public and can be started without submit().
    if (saving_ || !mounted())
        co_return;
    // Both texts as typed: spaces count.
    const QString password = password_;
    const QString confirmation = confirmation_;
    // Five characters stop here, six go on to the comparison; two empty fields therefore report
    // the length, not a mismatch.
    if (password.size() < create_password_screen::minimumLength) {
        setError(create_password_screen::tooShortText);
        co_return;
    }
    if (confirmation != password) {
        setError(create_password_screen::mismatchText);
        co_return;
    }
    // Removes the message of an earlier attempt, so it does not stay visible during the new
    // request.
    setError(QString());
    setSaving(true);

    auto completing = completionOf(api_, phone_, password, confirmation);
    const Completion completion = co_await guarded(completing);
    // Comes before both outcomes: the back block is lifted before the pages are replaced, and the
    // form works again after a failure.
    setSaving(false);
    if (completion.user) {
        const VerifyOtpResult& user = *completion.user;
        notices().show(auth_notices::success(
            container(), isReset() ? create_password_screen::resetDoneText : create_password_screen::registerDoneText));
        // Name and phone come from the server's reply, not from the number this page was opened
        // with.
        navigator().replaceAll(routes::to(DashboardArgs{user.name, user.phone}));
        co_return;
    }
    // Without a user or an error text the page just stays open with no message, ready for another
    // try.
    if (completion.error)
        setError(*completion.error);
}
