#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class SessionStore;

// Push messaging. It is wired in but inactive on this desktop: the platform
// has no push service, nothing initialises it, and no push token ever exists.
// Its one active duty is the server side of a sign-out (unregisterToken).
class NotificationService : public QObject
{
    Q_OBJECT
public:
    explicit NotificationService(ProviderContainer& container, QObject* parent = nullptr);
    ~NotificationService() override;

    static NotificationService& instance(ProviderContainer& container);

    // Does nothing on this desktop.
    QCoro::Task<> init();
    // Registers the push token with the server where push messaging is
    // supported and initialised; returns at once on this desktop.
    QCoro::Task<> registerToken(SessionStore& store);
    // The server side of a sign-out, in this order: device sign-out, removal
    // of the push token (only when one is held), revocation of the bearer
    // token (POST "/auth/logout"). Never fails; the caller clears the session
    // itself afterwards.
    QCoro::Task<> unregisterToken(SessionStore& store);

    bool isInitialised() const { return initialised_; }
    // The push token last registered with the server.
    std::optional<QString> pushToken() const { return pushToken_; }

private:
    ProviderContainer& container_;
    bool initialised_ = false;
    std::optional<QString> pushToken_;
};

namespace notification_service {
extern const Provider<NotificationService> notificationServiceProvider;
} // namespace notification_service
