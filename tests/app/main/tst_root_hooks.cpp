// The root view reaches the session store and the app-wide keys through the
// hooks the entry function builds.
#include "main/app_main.h"
#include "main/app_root.h"
#include "core/session/global_key.h"
#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QTest>

class RootHooksTest : public QObject
{
    Q_OBJECT
private slots:
    void tokenComesFromTheSessionStoreAndIsNoneOnFailure()
    {
        TestPlatform platform;
        auto hooks = app_main::rootHooks(*platform.container);
        QVERIFY(!runTask(hooks.readToken()).has_value());

        runTask(platform.container->read(session_store::sessionStoreProvider).saveToken(QStringLiteral("tok-1")));
        QCOMPARE(runTask(hooks.readToken()).value_or(QString()), QStringLiteral("tok-1"));

        // A keychain that cannot be read: the stored token reads as none.
        TestPlatform failing;
        failing.secureStore->entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok-1"));
        failing.secureStore->failOn(InMemorySecureStore::Operation::Read);
        auto failingHooks = app_main::rootHooks(*failing.container);
        QVERIFY(!runTask(failingHooks.readToken()).has_value());
    }

    // The root view publishes its navigator and notice area as the app-wide
    // keys while it lives, and withdraws them when it goes.
    void rootViewPublishesAndWithdrawsTheAppWideKeys()
    {
        TestPlatform platform;
        auto container = std::make_shared<ProviderContainer>(&platform.services);
        {
            AppRoot root(container, {}, app_main::rootHooks(*container));
            root.state().initState();
            QCOMPARE(container->read(session_manager::appNavigatorKey).currentState(),
                     static_cast<Navigator*>(root.navigator()));
            QVERIFY(container->read(session_manager::appScaffoldMessengerKey).currentState() != nullptr);
        }
        QVERIFY(!container->read(session_manager::appNavigatorKey).currentState());
        QVERIFY(!container->read(session_manager::appScaffoldMessengerKey).currentState());
    }
};

QTEST_MAIN(RootHooksTest)
#include "tst_root_hooks.moc"
