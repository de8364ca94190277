#pragma once

#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class ProviderContainer;

// The result of an update check.
struct AppVersionStatus
{
    bool forced = false;    // an update is required
    bool optional = false;  // an update is offered
    QString latestVersion;
};

// The installed version and the version gate. On this desktop the check
// never reports an update.
class AppVersionService
{
public:
    AppVersionService() = delete;

    // The installed version text (also sent as "X-App-Version").
    static QCoro::Task<QString> currentVersion(ProviderContainer& container);
    // The update status: always none here.
    static QCoro::Task<std::optional<AppVersionStatus>> check();
};
