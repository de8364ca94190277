/*
 * Keeps one copy of the signed-in user in memory, filled by user() and dropped by reset(), which
 * the session manager's sessionEnded signal triggers. A generation counter ties the two together:
 * a read overtaken by a reset still returns its result to its caller but does not store it.
 */
#include "current_user.h"

#include "session_manager.h"
#include "session_store.h"

#include <QPointer>

CurrentUser::CurrentUser(ProviderContainer& container, QObject* parent) : QObject(parent), container_(container)
{
    // The slot takes no reason, so an expiry and a sign-out have the same effect.
    connect(&container.read(session_manager::sessionManagerProvider), &SessionManager::sessionEnded, this,
            &CurrentUser::reset);
}

CurrentUser::~CurrentUser() = default;

QCoro::Task<SessionUser> CurrentUser::user()
{
    if (held_)
        co_return SessionUser(*held_);

    QPointer<CurrentUser> self(this);
    // If a read starts at generation 0 and a reset during an await makes it 1, the two differ at
    // the end and the result is not held.
    const int generation = generation_;
    SessionUser user;
    bool signedIn = true;
    const auto& signedInUser = container_.read(current_user::signedInUserProvider);
    // A user of this run wins over the stored fields and counts as signed in without a token
    // check.
    if (auto thisRun = signedInUser ? signedInUser() : std::nullopt) {
        user = *thisRun;
    } else {
        auto store = container_.readShared(session_store::sessionStoreProvider);
        auto token = store->getToken();
        signedIn = (co_await std::move(token)).has_value();
        auto name = store->getUserName();
        user.name = (co_await std::move(name)).value_or(current_user::fallbackName);
        auto phone = store->getUserPhone();
        user.phone = (co_await std::move(phone)).value_or(current_user::fallbackPhone);
        auto role = store->getUserRole();
        user.role = (co_await std::move(role)).value_or(current_user::fallbackRole);
        auto picture = store->getUserProfilePicture();
        user.profilePicture = co_await std::move(picture);
    }
    // Without a session nothing is held, so the next sign-in shows at once.
    if (signedIn && self && generation == self->generation_ && !self->held_) {
        self->held_ = user;
        emit self->changed();
    }
    co_return user;
}

void CurrentUser::reset()
{
    // Counted up even when nothing is held, since a read may be under way.
    ++generation_;
    if (!held_)
        return;
    held_.reset();
    emit changed();
}

namespace current_user {

const Provider<SignedInUser> signedInUserProvider{
    "signedInUserProvider",
    [](ProviderContainer&) { return std::make_shared<SignedInUser>([] { return std::optional<SessionUser>(); }); }};

const Provider<CurrentUser> currentUserProvider{
    "currentUserProvider", [](ProviderContainer& container) { return std::make_shared<CurrentUser>(container); }};

} // namespace current_user
