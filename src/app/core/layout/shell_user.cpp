/*
 * Supplies the user's role and the drawer's user details to the navigation frame. The role source
 * reads once when made and again after each session end, preferring the user signed in during this
 * run over the stored role. Reads are asynchronous and may overlap, so each carries a generation
 * number and only the latest may publish its result.
 */
#include "shell_user.h"

#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/utils/async.h"

#include <QPointer>

UserRoleSource::~UserRoleSource() = default;

namespace {

// Reads the stored role when made and after every session end.
class StoredUserRoleSource final : public UserRoleSource
{
public:
    explicit StoredUserRoleSource(ProviderContainer& container) : container_(container)
    {
        // Connected before the first read, so that a session end during that read starts a newer
        // one.
        connect(&container.read(session_manager::sessionManagerProvider), &SessionManager::sessionEnded, this,
                [this] { reload(); });
        reload();
    }

    std::optional<QString> role() const override { return role_; }

private:
    void reload()
    {
        const int generation = ++generation_;
        fireAndForget(read(QPointer<StoredUserRoleSource>(this), generation), QStringLiteral("[Role] "));
    }

    // Static with a guarded pointer, since the source can be destroyed while the store is being
    // read. self is used unchecked only before the wait.
    static QCoro::Task<> read(QPointer<StoredUserRoleSource> self, int generation)
    {
        auto store = self->container_.readShared(session_store::sessionStoreProvider);
        auto signedIn = self->container_.read(shell_user::signedInUserProvider);
        std::optional<QString> role;
        if (auto user = signedIn ? signedIn() : std::nullopt) {
            role = user->role;
        } else {
            auto read = store->getUserRole();
            role = co_await std::move(read);
        }
        // If a session ends during read 1, read 2 starts with generation 2, and a late result of
        // read 1 is dropped.
        if (!self || generation != self->generation_)
            co_return;
        const QString value = role.value_or(shell_user::fallbackRole);
        // role_ starts as none, so the first finished read emits even when it yields the fallback
        // role.
        if (self->role_ != value) {
            self->role_ = value;
            emit self->roleChanged();
        }
    }

    ProviderContainer& container_;
    std::optional<QString> role_;
    int generation_ = 0;
};

} // namespace

namespace shell_user {

QString effectiveRole(const UserRoleSource* source)
{
    if (!source)
        return fallbackRole;
    return source->role().value_or(fallbackRole);
}

const Provider<UserRoleSource> userRoleSourceProvider{
    "userRoleSourceProvider",
    [](ProviderContainer& c) -> std::shared_ptr<UserRoleSource> { return std::make_shared<StoredUserRoleSource>(c); }};

QCoro::Task<ShellUserInfo> loadUserInfo(ProviderContainer& container)
{
    auto current = container.readShared(current_user::currentUserProvider);
    auto read = current->user();
    const SessionUser user = co_await std::move(read);
    co_return ShellUserInfo{user.name, user.phone, user.role, user.profilePicture};
}

} // namespace shell_user
