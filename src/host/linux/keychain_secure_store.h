#pragma once

#include "core/platform/secure_store.h"

// The session keychain through QtKeychain (libsecret here, the Keychain on
// macOS). There is no plain-text fallback.
class KeychainSecureStore final : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString service_;
};
