#pragma once

#include "core/platform/secure_store.h"

#include <QHash>
#include <QSet>

// The keychain in memory, with failures that can be switched on per key and
// operation.
class InMemorySecureStore final : public SecureStore
{
public:
    enum class Operation { Read, Write, Remove };

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Every `operation` on `key` (an empty key: on every key) fails.
    void failOn(Operation operation, const QString& key = {});
    void clearFailures() { failures_.clear(); }

    // Reads asked of the keychain (failed ones included), per key and in all.
    int readsOf(const QString& key) const { return reads_.value(key); }
    int readCount() const;

    QHash<QString, QString> entries;

private:
    void throwIfFailing(Operation operation, const QString& key) const;

    QSet<QPair<int, QString>> failures_;
    QHash<QString, int> reads_;
};
