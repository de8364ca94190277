#pragma once

#include "core/platform/secure_store.h"

#include <memory>

struct SecretServiceClient;

// The session keychain: the desktop's keyring through the freedesktop Secret
// Service, spoken directly over Qt D-Bus. Each entry is an item of the
// default collection labelled with the service name, with the attributes
// {"xdg:schema": "org.qt.keychain", "server": service, "user": key,
// "type": "plaintext"} and the text's UTF-8 bytes as its secret, the layout
// earlier versions of the app stored (their "base64" items read too). A
// locked keyring is unlocked, asking the user when the keyring wants to.
// There is no plain-text fallback: without a keyring every call fails.
class SecretServiceStore final : public SecureStore
{
public:
    // `busName`: the keyring's name on the session bus.
    explicit SecretServiceStore(QString service, QString busName = QStringLiteral("org.freedesktop.secrets"));
    ~SecretServiceStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    // Shared with the calls under way, which may outlive the store.
    std::shared_ptr<SecretServiceClient> client_;
};
