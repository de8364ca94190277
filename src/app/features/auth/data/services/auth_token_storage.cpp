#include "auth_token_storage.h"

#include "core/platform/platform_services.h"
#include "core/platform/secure_store.h"
#include "core/utils/clock.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

const QString AuthTokenStorage::tokenKey = u"auth_token"_s;
const QString AuthTokenStorage::lastActivityTimeKey = u"last_activity_time"_s;
const QString AuthTokenStorage::userNameKey = u"user_name"_s;
const QString AuthTokenStorage::userPhoneKey = u"user_phone"_s;
const QString AuthTokenStorage::userRoleKey = u"user_role"_s;
const QString AuthTokenStorage::userProfilePictureKey = u"user_profile_picture"_s;

AuthTokenStorage::AuthTokenStorage(SecureStore& store, const Clock& clock) : store_(store), clock_(clock) {}

AuthTokenStorage::AuthTokenStorage(const PlatformServices& services)
    : AuthTokenStorage(services.require<SecureStore>(), services.require<Clock>())
{
}

// The coroutines below copy what they need before their first await: the
// store may be destroyed while the keychain answers, the platform services
// (keychain, clock) live on.

QCoro::Task<std::optional<QString>> AuthTokenStorage::readOrNone(QString key)
{
    SecureStore& store = store_;
    try {
        co_return co_await store.read(std::move(key));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getToken()
{
    return readOrNone(tokenKey);
}

QCoro::Task<> AuthTokenStorage::saveToken(QString token)
{
    SecureStore& store = store_;
    const Clock& clock = clock_;
    try {
        co_await store.write(tokenKey, std::move(token));
        co_await store.write(lastActivityTimeKey, clock.now().toLocalTime().toString(Qt::ISODateWithMs));
    } catch (...) {
    }
}

QCoro::Task<> AuthTokenStorage::saveUser(QString name, QString phone, std::optional<QString> profilePicture, QString role)
{
    SecureStore& store = store_;
    try {
        co_await store.write(userNameKey, std::move(name));
        co_await store.write(userPhoneKey, std::move(phone));
        co_await store.write(userRoleKey, std::move(role));
        if (profilePicture)
            co_await store.write(userProfilePictureKey, *profilePicture);
        else
            co_await store.remove(userProfilePictureKey);
    } catch (...) {
    }
}

QCoro::Task<> AuthTokenStorage::clearToken()
{
    static const QString order[] = {tokenKey, userNameKey, userPhoneKey, userRoleKey, userProfilePictureKey,
                                    lastActivityTimeKey};
    SecureStore& store = store_;
    try {
        for (const auto& key : order)
            co_await store.remove(key);
    } catch (...) {
    }
}

QCoro::Task<bool> AuthTokenStorage::isSessionValid()
{
    SecureStore& store = store_;
    const Clock& clock = clock_;
    try {
        const auto token = co_await store.read(tokenKey);
        if (!token || token->isEmpty())
            co_return false;
        const auto stored = co_await store.read(lastActivityTimeKey);
        if (!stored)
            co_return true;
        const QDateTime signedIn = QDateTime::fromString(*stored, Qt::ISODateWithMs);
        if (!signedIn.isValid())
            co_return true;
        // Whole days, truncated toward zero: a future time gives zero or less.
        const qint64 days = signedIn.msecsTo(clock.now()) / (24LL * 60 * 60 * 1000);
        co_return days < sessionDays;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserName()
{
    return readOrNone(userNameKey);
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserPhone()
{
    return readOrNone(userPhoneKey);
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserRole()
{
    return readOrNone(userRoleKey);
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserProfilePicture()
{
    return readOrNone(userProfilePictureKey);
}

namespace auth_token_storage {
const Provider<AuthTokenStorage> authTokenStorageProvider{
    "authTokenStorageProvider",
    [](ProviderContainer& container) { return std::make_shared<AuthTokenStorage>(container.services()); }};
} // namespace auth_token_storage
