/*
 * Keeps the sign-in state of the process in memory and derives the user's role from it. Operations
 * that check their input answer a bad one with an error text and false; the repository call itself
 * goes through run(), which wraps it in state updates. State writes pass through setState(), so
 * stateChanged follows them, and CurrentUserRole listens there to read again when the signed-in
 * role differs. Both objects also react to the end of a session. Coroutines that touch their
 * object after a suspension watch it through a QPointer, because it can be destroyed while they
 * wait.
 */
#include "auth_provider.h"

#include "core/session/session_manager.h"
#include "core/utils/signal_wait.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/datasources/auth_remote_data_source.h"
#include "features/auth/data/repositories/auth_repository.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QPointer>

using namespace auth_provider;

AuthNotifier::AuthNotifier(std::shared_ptr<AuthRepository> repository, SessionManager* sessionEvents, QObject* parent)
    : QObject(parent), repository_(std::move(repository))
{
    if (sessionEvents) {
        // The store is already cleared when this arrives: the user of the
        // ended session must not outlive it.
        connect(sessionEvents, &SessionManager::sessionEnded, this, [this] {
            // Without a signed-in user there is nothing to empty, so listeners get no
            // stateChanged. The other fields, such as a running request's busy flag, stay as they
            // are.
            if (state_.lastVerifyResult)
                setState(state_.withoutSignedInUser());
        });
    }
}

AuthNotifier::~AuthNotifier() = default;

void AuthNotifier::setState(AuthState state)
{
    // The new state is stored before the signal, so a slot that calls state() sees it. The signal
    // is emitted even when the new state equals the old one.
    state_ = std::move(state);
    emit stateChanged();
}

void AuthNotifier::update(const AuthState::Changes& changes)
{
    setState(state_.copyWith(changes));
}

// Both parameters are taken by value, so they live in the coroutine frame and stay valid after a
// suspension even when the notifier is gone. The result tells whether the repository call
// succeeded, also when no notifier was left to record it.
template <class Call>
QCoro::Task<bool> AuthNotifier::run(Tracking tracking, Call call)
{
    // Only the details this operation tracks are emptied. A login() after a refused requestOtp()
    // clears error and errorCode but leaves retryAfterSeconds standing.
    update({.isLoading = true, .clearError = true, .clearErrorCode = tracking.errorCode,
            .clearRetryAfter = tracking.retryAfter});
    QPointer<AuthNotifier> self(this);
    // This copy keeps the repository alive until the call has finished, even if the notifier and
    // its own pointer go first.
    auto repository = repository_;
    try {
        auto task = call(*repository);
        using Result = typename decltype(task)::value_type;
        // The failure fields are cleared again on success because the state can change during the
        // await: another operation that fails its input check meanwhile writes its own error.
        AuthState::Changes done{.isLoading = false, .clearError = true, .clearErrorCode = tracking.errorCode};
        if constexpr (std::is_void_v<Result>) {
            co_await std::move(task);
        } else {
            // A call that yields a value replaces the signed-in user; a void call leaves
            // lastVerifyResult unset here, which keeps the present one.
            done.lastVerifyResult = co_await std::move(task);
        }
        if (self)
            update(done);
        co_return true;
    } catch (const AuthApiException& e) {
        // An untracked detail is passed as none, which copyWith() takes as "keep", not "empty". If
        // login() fails with a code and a wait of 30 seconds, the code is stored and
        // retryAfterSeconds stays unchanged.
        if (self)
            update({.isLoading = false, .error = e.message(),
                    .errorCode = tracking.errorCode ? e.errorCode() : std::nullopt,
                    .retryAfterSeconds = tracking.retryAfter ? e.retryAfterSeconds() : std::nullopt});
    } catch (const std::exception&) {
        // Any other failure (storage, format) shows the operation's own text.
        if (self)
            update({.isLoading = false, .error = tracking.otherFailureText, .clearErrorCode = tracking.errorCode});
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::requestOtp(QString phone)
{
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty()) {
        // A blank number never reaches the repository, and a wait time already in the state is
        // kept.
        update({.isLoading = false, .error = phoneRequiredText});
        co_return false;
    }
    auto task = run({.retryAfter = true, .otherFailureText = genericText},
                    [trimmed](AuthRepository& repository) { return repository.requestOtp(trimmed); });
    co_return co_await std::move(task);
}

QCoro::Task<bool> AuthNotifier::login(QString phone, QString password)
{
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty()) {
        // The old server code is cleared with the new text, or it would stand beside a message it
        // does not belong to.
        update({.isLoading = false, .error = phoneRequiredText, .clearErrorCode = true});
        co_return false;
    }
    // The password is not trimmed, so one made of spaces passes this check and is sent as typed.
    if (password.isEmpty()) {
        update({.isLoading = false, .error = passwordRequiredText, .clearErrorCode = true});
        co_return false;
    }
    auto task = run({.errorCode = true, .otherFailureText = genericText},
                    [trimmed, password](AuthRepository& repository) { return repository.login(trimmed, password); });
    co_return co_await std::move(task);
}

QCoro::Task<bool> AuthNotifier::registerUser(QString name, QString phone)
{
    const QString trimmedName = name.trimmed();
    const QString trimmedPhone = phone.trimmed();
    // The name is checked first, so with both fields blank the user sees the text about the name.
    if (trimmedName.isEmpty()) {
        update({.isLoading = false, .error = nameRequiredText, .clearErrorCode = true});
        co_return false;
    }
    if (trimmedPhone.isEmpty()) {
        update({.isLoading = false, .error = registerPhoneRequiredText, .clearErrorCode = true});
        co_return false;
    }
    auto task = run({.errorCode = true, .otherFailureText = genericText},
                    [trimmedName, trimmedPhone](AuthRepository& repository) {
                        return repository.registerUser(trimmedName, trimmedPhone);
                    });
    co_return co_await std::move(task);
}

QCoro::Task<bool> AuthNotifier::verifyOtp(QString phone, QString code)
{
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty()) {
        update({.isLoading = false, .error = phoneMissingText});
        co_return false;
    }
    // The code is not trimmed and only its length is tested: "123" and "1234 " both stop here.
    if (code.size() != 4) {
        update({.isLoading = false, .error = otpLengthText});
        co_return false;
    }
    auto task = run({.otherFailureText = genericText},
                    [trimmed, code](AuthRepository& repository) { return repository.verifyOtp(trimmed, code); });
    co_return co_await std::move(task);
}

QCoro::Task<bool> AuthNotifier::setPassword(QString password, QString confirmation, QString token)
{
    // Length comes before equality: "abc" with a different confirmation reports the length, not
    // the mismatch.
    if (password.size() < 6) {
        update({.isLoading = false, .error = passwordLengthText, .clearErrorCode = true});
        co_return false;
    }
    if (password != confirmation) {
        update({.isLoading = false, .error = passwordMismatchText, .clearErrorCode = true});
        co_return false;
    }
    auto task = run({.errorCode = true, .otherFailureText = setPasswordFailedText},
                    [password, confirmation, token](AuthRepository& repository) {
                        return repository.setPassword(password, confirmation, token);
                    });
    co_return co_await std::move(task);
}

QCoro::Task<bool> AuthNotifier::deleteProfilePicture()
{
    auto task = run({.otherFailureText = deletePictureFailedText},
                    [](AuthRepository& repository) { return repository.deleteProfilePicture(); });
    co_return co_await std::move(task);
}

QCoro::Task<bool> AuthNotifier::uploadProfilePicture(QString path)
{
    auto task = run({.otherFailureText = uploadPictureFailedText},
                    [path](AuthRepository& repository) { return repository.uploadProfilePicture(path); });
    co_return co_await std::move(task);
}

void AuthNotifier::updateUserInfo(QString name, QString phone, std::optional<QString> profilePicture)
{
    if (!state_.lastVerifyResult)
        return;
    // Only the user is given, so the busy flag and the failure fields keep their values.
    // CurrentUserRole gets the signal too, but reads again only if the role differs.
    update({.lastVerifyResult = state_.lastVerifyResult->copyWith(std::move(name), std::move(phone),
                                                                  std::move(profilePicture))});
}

// --- CurrentUserRole ----------------------------------------------------------

namespace {
std::optional<QString> signedInRole(const AuthNotifier& auth)
{
    if (const auto& user = auth.state().lastVerifyResult)
        return user->role;
    return std::nullopt;
}
} // namespace

// `auth` must not be null, as it is dereferenced during initialisation. watchedRole_ reads the
// member auth_, which is declared earlier and so already set; the parameter has been moved from by
// then.
CurrentUserRole::CurrentUserRole(std::shared_ptr<AuthNotifier> auth, std::shared_ptr<AuthTokenStorage> storage,
                                 SessionManager* sessionEvents, QObject* parent)
    : QObject(parent), auth_(std::move(auth)), storage_(std::move(storage)), watchedRole_(signedInRole(*auth_))
{
    connect(auth_.get(), &AuthNotifier::stateChanged, this, [this] {
        // stateChanged also fires for busy flags and errors. Comparing with the last seen role
        // keeps those from dropping a known value and reading the storage again.
        const auto role = signedInRole(*auth_);
        if (role != watchedRole_) {
            watchedRole_ = role;
            refresh();
        }
    });
    // Needed when the role came from the storage: no signed-in role changes then, so the
    // comparison above would not trigger a read.
    if (sessionEvents)
        connect(sessionEvents, &SessionManager::sessionEnded, this, &CurrentUserRole::refresh);
    refresh();
}

CurrentUserRole::~CurrentUserRole() = default;

void CurrentUserRole::refresh()
{
    // The value is dropped first, so isLoading() is true until read() sets a new one. With a
    // signed-in user read() finishes at once, before the signal below; otherwise that signal
    // announces the loading state.
    value_.reset();
    read(++generation_);
    emit changed();
}

// `generation` is the number this read was started with. If refresh() runs twice while the storage
// is slow, reads 1 and 2 are both pending and generation_ is 2: read 1 drops its result and read 2
// stores its own, whichever ends first.
QCoro::Task<> CurrentUserRole::read(int generation)
{
    QString role;
    if (const auto signedIn = signedInRole(*auth_)) {
        role = *signedIn;
    } else {
        // From here the object may vanish during the await, so the storage is held locally and no
        // member is touched before `self` is checked.
        QPointer<CurrentUserRole> self(this);
        auto storage = storage_;
        const auto stored = co_await storage->getUserRole();
        if (!self)
            co_return;
        role = stored.value_or(QStringLiteral("member"));
    }
    // A later read replaces this one.
    if (generation != generation_)
        co_return;
    value_ = role;
    emit changed();
}

QCoro::Task<QString> CurrentUserRole::role()
{
    QPointer<CurrentUserRole> self(this);
    // One emission is not enough: refresh() also emits changed while the value is still empty, so
    // the wait repeats until a value is there or the object is gone.
    while (self && !value_)
        co_await nextEmission(this, &CurrentUserRole::changed);
    co_return self ? *value_ : QStringLiteral("member");
}

namespace auth_provider {

// The lambda names its return type so that the implementation is handed out as the AuthRepository
// interface.
const Provider<AuthRepository> authRepositoryProvider{
    "authRepositoryProvider", [](ProviderContainer& container) -> std::shared_ptr<AuthRepository> {
        return std::make_shared<AuthRepositoryImpl>(
            container, container.readShared(auth_token_storage::authTokenStorageProvider));
    }};

const Provider<AuthNotifier> authProvider{"authProvider", [](ProviderContainer& container) {
                                              return std::make_shared<AuthNotifier>(
                                                  container.readShared(authRepositoryProvider),
                                                  &container.read(session_manager::sessionManagerProvider));
                                          }};

// Takes the notifier from authProvider, the same provider the rest of the app uses, so a sign-in
// recorded there reaches this role. The session manager is passed as a plain pointer and is not
// owned.
const Provider<CurrentUserRole> currentUserRoleProvider{
    "currentUserRoleProvider", [](ProviderContainer& container) {
        return std::make_shared<CurrentUserRole>(container.readShared(authProvider),
                                                 container.readShared(auth_token_storage::authTokenStorageProvider),
                                                 &container.read(session_manager::sessionManagerProvider));
    }};

} // namespace auth_provider
