#pragma once

#include "console_capture.h"
#include "fake_api_server.h"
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

    void signIn()
    {
        auto& entries = platform.secureStore->entries;
        entries.insert(AuthTokenStorage::tokenKey, token);
        entries.insert(AuthTokenStorage::lastActivityTimeKey, platform.clock->now().toString(Qt::ISODateWithMs));
        entries.insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        entries.insert(AuthTokenStorage::userPhoneKey, QStringLiteral("62812"));
        entries.insert(AuthTokenStorage::userRoleKey, QStringLiteral("member"));
    }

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
