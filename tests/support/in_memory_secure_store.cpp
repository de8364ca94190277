/*
 * Keeps secrets in a hash and throws SecureStoreError for the operations a test has marked as
 * failing. Each coroutine checks for a failure before it touches the entries, so a failed write or
 * removal leaves them as they were.
 */
#include "in_memory_secure_store.h"

void InMemorySecureStore::failOn(Operation operation, const QString& key)
{
    failures_.insert({int(operation), key});
}

void InMemorySecureStore::throwIfFailing(Operation operation, const QString& key) const
{
    // Failures are stored as pairs of operation and key; the pair with an empty key matches every
    // key.
    if (failures_.contains({int(operation), key}) || failures_.contains({int(operation), QString()}))
        throw SecureStoreError(QStringLiteral("keychain unavailable"));
}

int InMemorySecureStore::readCount() const
{
    int count = 0;
    for (const int reads : reads_)
        count += reads;
    return count;
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    // Counted ahead of the failure check, so failed reads are included.
    ++reads_[key];
    throwIfFailing(Operation::Read, key);
    if (auto it = entries.constFind(key); it != entries.constEnd())
        co_return *it;
    co_return std::nullopt;
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value)
{
    throwIfFailing(Operation::Write, key);
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecureStore::remove(QString key)
{
    throwIfFailing(Operation::Remove, key);
    entries.remove(key);
    co_return;
}
