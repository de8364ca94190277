#include "features/auth/data/services/auth_token_storage.h"
#include "fakes.h"
#include "linux/secret_service_store.h"
#include "real_keyring.h"
#include "task_runner.h"

#include <QTest>

#include <memory>

// The session store against the system keyring (the Secret Service over
// D-Bus); real_keyring.h says when it runs.
class AuthTokenStorageKeychainTest : public QObject
{
    Q_OBJECT

    const QString service = QStringLiteral("org.example.tavelin.test");

    // A later run of the app: its own keychain store and storage, so that
    // what it reads comes from the keyring, not from memory.
    struct LaterRun
    {
        explicit LaterRun(const QString& service) : keychain(service) {}
        SecretServiceStore keychain;
        FakeClock clock;
        AuthTokenStorage storage{keychain, clock};
    };

private slots:
    void initTestCase()
    {
        SecretServiceStore keychain(service);
        const QString problem = real_keyring::problemWith(keychain);
        if (problem.isEmpty())
            return;
        if (real_keyring::started())
            QFAIL(qPrintable(real_keyring::reportOf(problem)));
        QSKIP(qPrintable(real_keyring::reportOf(problem)));
    }

    void sessionRoundTripsThroughTheKeyring()
    {
        SecretServiceStore keychain(service);
        FakeClock clock;
        AuthTokenStorage storage(keychain, clock);
        runTask(storage.clearToken());

        QCOMPARE(runTask(storage.getToken()), std::nullopt);
        QVERIFY(!runTask(storage.isSessionValid()));

        runTask(storage.saveToken(QStringLiteral("keyring-token")));
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), QStringLiteral("https://x/p.jpg"),
                                 QStringLiteral("member")));

        // Another instance reads the same entries.
        {
            LaterRun other(service);
            QCOMPARE(runTask(other.storage.getToken()), std::optional(QStringLiteral("keyring-token")));
            QCOMPARE(runTask(other.storage.getUserProfilePicture()), std::optional(QStringLiteral("https://x/p.jpg")));
            QVERIFY(runTask(other.storage.isSessionValid()));
        }

        // Removing an entry that is not there counts as done.
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        {
            LaterRun other(service);
            QCOMPARE(runTask(other.storage.getUserProfilePicture()), std::nullopt);
        }

        runTask(storage.clearToken());
        {
            LaterRun other(service);
            QCOMPARE(runTask(other.storage.getToken()), std::nullopt);
            QCOMPARE(runTask(other.storage.getUserName()), std::nullopt);
        }
        QCOMPARE(runTask(keychain.read(AuthTokenStorage::lastActivityTimeKey)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AuthTokenStorageKeychainTest)
#include "tst_auth_token_storage_keychain.moc"
