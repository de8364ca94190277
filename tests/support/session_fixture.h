#pragma once

#include "console_capture.h"
#include "fake_api_server.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/config/app_env.h"
#include "core/session/session_manager.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QJsonObject>
#include <QTest>

// A signed-in app against the fake REST server: the environment points at
// the server ("/api/v1"), the session store holds a token and a user, the
// root navigator (on "/dashboard") and notice area are attached to the
// global keys, and the device and revocation endpoints answer 200.
struct SessionFixture
{
    static inline const QString token = QStringLiteral("secret-token-123");

    FakeApiServer server;
    TestPlatform platform;

    SessionFixture()
    {
        if (!server.start())
            qFatal("the fake server did not start");
        useApi(server.baseUrl() + QStringLiteral("/api/v1"));
        server.onJson("POST", "/api/v1/devices/heartbeat", 200, QJsonObject{});
        server.onJson("POST", "/api/v1/devices/logout", 200, QJsonObject{});
        server.onJson("POST", "/api/v1/auth/logout", 200, QJsonObject{});
        signIn();
        platform.navigator.startWith(Route(QStringLiteral("/dashboard")));
        auto& container = *platform.container;
        container.read(session_manager::appNavigatorKey).attach(&platform.navigator);
        container.read(session_manager::appScaffoldMessengerKey).attach(&platform.notices);
    }

    static void useApi(const QString& baseUrl)
    {
        AppEnv::reset();
        AppEnv::loadFromText("API_BASE_URL=" + baseUrl.toUtf8());
    }

    // Stores the session the way a sign-in does: through the app's session
    // store, which keeps what it writes in memory.
    void signIn()
    {
        runTask(store().saveToken(token));
        runTask(store().saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
    }

    AuthTokenStorage& store() { return container().read(auth_token_storage::authTokenStorageProvider); }

    bool sessionCleared() const
    {
        const auto& entries = platform.secureStore->entries;
        return !entries.contains(AuthTokenStorage::tokenKey) && !entries.contains(AuthTokenStorage::userNameKey)
            && !entries.contains(AuthTokenStorage::lastActivityTimeKey);
    }

    ProviderContainer& container() { return *platform.container; }
    SessionManager& sessions() { return container().read(session_manager::sessionManagerProvider); }

    // No console line holds the token (nor any request body).
    static bool leaksNothing(const ConsoleCapture& console)
    {
        for (const auto& line : console.lines) {
            if (line.contains(token) || line.contains(QStringLiteral("install_id")))
                return false;
        }
        return true;
    }
};
