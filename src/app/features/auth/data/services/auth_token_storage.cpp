#include "auth_token_storage.h"

#include "core/platform/platform_services.h"
#include "core/platform/secure_store.h"
#include "core/utils/clock.h"
#include "core/utils/signal_wait.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <unordered_map>

using namespace Qt::StringLiterals;

// One keychain read of one entry under way: every reader of that entry
// waits for its end, which comes once.
class KeychainRead : public QObject
{
    Q_OBJECT
public:
    bool ended = false;

    void end()
    {
        if (ended)
            return;
        ended = true;
        emit finished();
    }

signals:
    void finished();
};

// The keychain entries as last read or written, one per keychain store.
class AuthTokenStorageMemory
{
public:
    struct Entry
    {
        std::optional<QString> value;
        bool known = false;                  // `value` is what the keychain holds
        std::shared_ptr<KeychainRead> read;  // the keychain read of this entry under way, if any
        quint64 version = 0;                 // counts writes: a read started before one must not settle the entry
    };

    QHash<QString, Entry> entries;
};

namespace {

std::shared_ptr<AuthTokenStorageMemory> memoryOf(const SecureStore& store)
{
    static std::unordered_map<const SecureStore*, std::weak_ptr<AuthTokenStorageMemory>> memories;
    std::erase_if(memories, [](const auto& item) { return item.second.expired(); });
    auto& slot = memories[&store];
    if (auto memory = slot.lock())
        return memory;
    auto memory = std::make_shared<AuthTokenStorageMemory>();
    slot = memory;
    return memory;
}

// Marks the end of a keychain read however it ends, and wakes those waiting
// for it.
struct ReadUnderWay
{
    std::shared_ptr<AuthTokenStorageMemory> memory;
    QString key;
    std::shared_ptr<KeychainRead> read;

    ~ReadUnderWay()
    {
        auto& entry = memory->entries[key];
        if (entry.read == read)
            entry.read.reset();
        read->end();
    }
};

// The entry from memory, else from the keychain. Concurrent first reads of an
// entry share one keychain read. Throws SecureStoreError.
QCoro::Task<std::optional<QString>> readThrough(SecureStore& store, std::shared_ptr<AuthTokenStorageMemory> memory,
                                                QString key)
{
    for (;;) {
        const auto& entry = memory->entries[key];
        if (entry.known)
            co_return std::optional<QString>(entry.value);
        if (!entry.read)
            break;
        // A read that fails leaves the entry unknown: the loop then reads it
        // itself.
        const std::shared_ptr<KeychainRead> underWay = entry.read;
        co_await nextEmission(underWay.get(), &KeychainRead::finished);
    }
    auto& entry = memory->entries[key];
    entry.read = std::make_shared<KeychainRead>();
    const quint64 version = entry.version;
    ReadUnderWay underWay{memory, key, entry.read};
    auto read = store.read(key);
    std::optional<QString> value = co_await std::move(read);
    auto& settled = memory->entries[key];
    if (settled.version == version) {
        settled.value = value;
        settled.known = true;
    }
    co_return value;
}

// Writes the entry (none: deletes it), then remembers it. Until the keychain
// has taken it the entry is not known, so a refused write leaves it to be
// read from the keychain again. Throws SecureStoreError.
QCoro::Task<> writeThrough(SecureStore& store, std::shared_ptr<AuthTokenStorageMemory> memory, QString key,
                           std::optional<QString> value)
{
    auto& entry = memory->entries[key];
    const quint64 version = ++entry.version;
    entry.known = false;
    if (value)
        co_await store.write(key, *value);
    else
        co_await store.remove(key);
    auto& settled = memory->entries[key];
    if (settled.version == version) {
        settled.value = std::move(value);
        settled.known = true;
    }
}

} // namespace

const QString AuthTokenStorage::tokenKey = u"auth_token"_s;
const QString AuthTokenStorage::lastActivityTimeKey = u"last_activity_time"_s;
const QString AuthTokenStorage::userNameKey = u"user_name"_s;
const QString AuthTokenStorage::userPhoneKey = u"user_phone"_s;
const QString AuthTokenStorage::userRoleKey = u"user_role"_s;
const QString AuthTokenStorage::userProfilePictureKey = u"user_profile_picture"_s;

AuthTokenStorage::AuthTokenStorage(SecureStore& store, const Clock& clock)
    : store_(store), clock_(clock), memory_(memoryOf(store))
{
}

AuthTokenStorage::AuthTokenStorage(const PlatformServices& services)
    : AuthTokenStorage(services.require<SecureStore>(), services.require<Clock>())
{
}

// The coroutines below copy what they need before their first await: the
// storage may be destroyed while the keychain answers, the platform services
// (keychain, clock) live on.

QCoro::Task<std::optional<QString>> AuthTokenStorage::readOrNone(QString key)
{
    SecureStore& store = store_;
    auto memory = memory_;
    try {
        auto read = readThrough(store, std::move(memory), std::move(key));
        co_return co_await std::move(read);
    } catch (const SecureStoreError&) {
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
    auto memory = memory_;
    const QString signedIn = clock_.now().toLocalTime().toString(Qt::ISODateWithMs);
    try {
        auto writeToken = writeThrough(store, memory, tokenKey, std::optional<QString>(std::move(token)));
        co_await std::move(writeToken);
        auto writeTime = writeThrough(store, memory, lastActivityTimeKey, std::optional<QString>(signedIn));
        co_await std::move(writeTime);
    } catch (const SecureStoreError&) {
        // The keychain refused: the rest stays unwritten.
    }
}

QCoro::Task<> AuthTokenStorage::saveUser(QString name, QString phone, std::optional<QString> profilePicture, QString role)
{
    SecureStore& store = store_;
    auto memory = memory_;
    try {
        auto writeName = writeThrough(store, memory, userNameKey, std::optional<QString>(std::move(name)));
        co_await std::move(writeName);
        auto writePhone = writeThrough(store, memory, userPhoneKey, std::optional<QString>(std::move(phone)));
        co_await std::move(writePhone);
        auto writeRole = writeThrough(store, memory, userRoleKey, std::optional<QString>(std::move(role)));
        co_await std::move(writeRole);
        auto writePicture = writeThrough(store, memory, userProfilePictureKey, std::move(profilePicture));
        co_await std::move(writePicture);
    } catch (const SecureStoreError&) {
        // The keychain refused: the rest stays unwritten.
    }
}

QCoro::Task<> AuthTokenStorage::clearToken()
{
    static const QString order[] = {tokenKey, userNameKey, userPhoneKey, userRoleKey, userProfilePictureKey,
                                    lastActivityTimeKey};
    SecureStore& store = store_;
    auto memory = memory_;
    try {
        for (const auto& key : order) {
            auto remove = writeThrough(store, memory, key, std::nullopt);
            co_await std::move(remove);
        }
    } catch (const SecureStoreError&) {
        // The keychain refused: the rest stays stored.
    }
}

QCoro::Task<bool> AuthTokenStorage::isSessionValid()
{
    SecureStore& store = store_;
    auto memory = memory_;
    const Clock& clock = clock_;
    try {
        auto readToken = readThrough(store, memory, tokenKey);
        const auto token = co_await std::move(readToken);
        if (!token || token->isEmpty())
            co_return false;
        auto readTime = readThrough(store, memory, lastActivityTimeKey);
        const auto stored = co_await std::move(readTime);
        if (!stored)
            co_return true;
        const QDateTime signedIn = QDateTime::fromString(*stored, Qt::ISODateWithMs);
        if (!signedIn.isValid())
            co_return true;
        // Whole days, truncated toward zero: a future time gives zero or less.
        const qint64 days = signedIn.msecsTo(clock.now()) / (24LL * 60 * 60 * 1000);
        co_return days < sessionDays;
    } catch (const SecureStoreError&) {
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

#include "auth_token_storage.moc"
