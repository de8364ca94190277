// The signed-in user the drawer shows, held in memory for the session.
#include "core/layout/shell_user.h"
#include "core/session/app_session_actions.h"
#include "core/session/current_user.h"
#include "core/session/session_manager.h"
#include "session_fixture.h"
#include "task_runner.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class CurrentUserTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { AppEnv::reset(); }

    // Opening the drawer again and again reads the stored user from the
    // keychain once.
    void drawerOpensReadTheKeychainOnce()
    {
        TestPlatform platform;
        // The entries go straight into the fake store, bypassing AuthTokenStorage, so no save runs
        // before the reads that are counted below.
        auto& keychain = platform.secureStore->entries;
        keychain.insert(AuthTokenStorage::tokenKey, QStringLiteral("tok"));
        keychain.insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        keychain.insert(AuthTokenStorage::userPhoneKey, QStringLiteral("62812"));
        keychain.insert(AuthTokenStorage::userRoleKey, QStringLiteral("admin"));
        keychain.insert(AuthTokenStorage::userProfilePictureKey, QStringLiteral("https://cdn.example/b.jpg"));
        // Bound by reference: the spy has to sit on the container's own instance, the one
        // loadUserInfo() fills. It is connected before the first load so that the step from no
        // user to a user is counted.
        auto& current = platform.container->read(current_user::currentUserProvider);
        QSignalSpy changed(&current, &CurrentUser::changed);

        const ShellUserInfo expected{QStringLiteral("Budi"), QStringLiteral("62812"), QStringLiteral("admin"),
                                     QStringLiteral("https://cdn.example/b.jpg")};
        for (int open = 0; open < 3; ++open)
            QCOMPARE(runTask(shell_user::loadUserInfo(*platform.container)), expected);
        // Five entries were stored and five reads are allowed for three opens. Going back to the
        // keychain on each open would give 15.
        QCOMPARE(platform.secureStore->readCount(), 5);
        QCOMPARE(changed.size(), 1);
        // value_or() turns an empty holder into a failed comparison instead of an access to a
        // missing value.
        QCOMPARE(current.held().value_or(SessionUser{}).name, QStringLiteral("Budi"));
    }

    // After a sign-out or an expiry the drawer shows no trace of the user:
    // the fallbacks, then whoever signs in next (a WhatsApp sign-in only
    // stores the session).
    void sessionEndForgetsTheUser_data()
    {
        QTest::addColumn<bool>("expiry");
        QTest::newRow("sign-out") << false;
        QTest::newRow("expiry") << true;
    }
    void sessionEndForgetsTheUser()
    {
        QFETCH(bool, expiry);
        SessionFixture app;
        auto& current = app.container().read(current_user::currentUserProvider);
        // This load fills the holder, so the session end has something to drop. The spy comes
        // afterwards and therefore counts the forgetting alone.
        QCOMPARE(runTask(shell_user::loadUserInfo(app.container())).name, QStringLiteral("Budi"));
        QSignalSpy changed(&current, &CurrentUser::changed);

        if (expiry) {
            // Started, not run to its end: the handler finishes only once the test clock has moved
            // 800 ms. The user has to be gone before that, which is why held() is checked ahead of
            // advance().
            auto run = startTask(app.sessions().handleSessionExpired());
            QTRY_VERIFY(app.sessionCleared());
            QTRY_VERIFY(!current.held());
            app.platform.clock->advance(800ms);
            QTRY_VERIFY(run->done);
        } else {
            runTask(app_session_actions::performLogout(app.container(), app.platform.navigator, app.platform.notices));
        }
        QVERIFY(!current.held());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(runTask(shell_user::loadUserInfo(app.container())),
                 (ShellUserInfo{QStringLiteral("Pengguna Tavelin"), QStringLiteral("-"), QStringLiteral("member"), {}}));

        // Loading without a session must not put the fallback values in the holder. If they were
        // held, the next load would return them instead of the user stored below.
        QVERIFY(!current.held());

        // Just the storage is written here and nothing tells CurrentUser about it. The load below
        // finds the new user because the holder is empty.
        runTask(app.store().saveToken(QStringLiteral("tok-sari")));
        runTask(app.store().saveUser(QStringLiteral("Sari"), QStringLiteral("62813"), std::nullopt,
                                     QStringLiteral("developer")));
        QCOMPARE(runTask(shell_user::loadUserInfo(app.container())),
                 (ShellUserInfo{QStringLiteral("Sari"), QStringLiteral("62813"), QStringLiteral("developer"), {}}));
        QVERIFY(current.held().has_value());
    }

    // A session that ends while the user is being read: that read no longer
    // counts, so the next reader reads again.
    void sessionEndDuringReadIsNotHeld()
    {
        TestPlatform platform;
        HeldSecureStore keychain;
        keychain.entries.insert(AuthTokenStorage::tokenKey, QStringLiteral("tok"));
        keychain.entries.insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        // The override comes before the first read of currentUserProvider, so the holder is built
        // on the store whose reads the test can keep waiting.
        platform.container->override(auth_token_storage::authTokenStorageProvider,
                                     std::make_shared<AuthTokenStorage>(keychain, *platform.clock));
        auto& current = platform.container->read(current_user::currentUserProvider);
        QSignalSpy changed(&current, &CurrentUser::changed);

        auto reading = startTask(current.user());
        // The end is announced directly, without a sign-out, so the stored token stays and the
        // later read still finds a session.
        platform.container->read(session_manager::sessionManagerProvider).announceSessionEnded(SessionEnd::SignedOut);
        runTask(platform.container->read(auth_token_storage::authTokenStorageProvider)
                    .saveUser(QStringLiteral("Sari"), QStringLiteral("62813"), std::nullopt, QStringLiteral("admin")));
        // The pending read goes on only now, after the session end and after the second user was
        // stored. Its late result must be neither held nor announced through changed.
        keychain.openForGood();
        QTRY_VERIFY(reading->done);
        QVERIFY(!current.held());
        QCOMPARE(changed.size(), 0);
        // With nothing held, this call has to read the store again and gets the second user.
        QCOMPARE(runTask(current.user()).name, QStringLiteral("Sari"));
    }
};

QTEST_GUILESS_MAIN(CurrentUserTest)
#include "tst_current_user.moc"
