/*
 * Checks a session storage against in-memory keychains: which sessions count as valid, what saving
 * and clearing leave behind, and when the keychain is really read. Most tests compare two views of
 * the same data, the entries in the keychain itself and the answers of the storage. Storage
 * instances on one keychain share what they have read, so entries must be planted before the first
 * read of their key. The last two tests use a keychain that withholds its answers until opened,
 * which puts several requests in flight at once.
 */
#include "features/auth/data/services/auth_token_storage.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QTest>

using Op = InMemorySecureStore::Operation;


// Qt Test runs all functions on one object, so the members outlive a single test and init() has to
// replace them each time.
class AuthTokenStorageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    // Not owned: it points to what the platform's container handed out and must not be used once
    // cleanup() has reset the platform.
    AuthTokenStorage* storage = nullptr;

    // Gives the live map, not a copy. Changes made through it go past the storage, which does not
    // learn of them.
    QHash<QString, QString>& entries() { return platform->secureStore->entries; }

    // What the storage gives for `key`.
    std::optional<QString> readThroughStorage(AuthTokenStorage& from, const QString& key)
    {
        if (key == AuthTokenStorage::tokenKey)
            return runTask(from.getToken());
        if (key == AuthTokenStorage::userNameKey)
            return runTask(from.getUserName());
        if (key == AuthTokenStorage::userPhoneKey)
            return runTask(from.getUserPhone());
        if (key == AuthTokenStorage::userRoleKey)
            return runTask(from.getUserRole());
        // Any key not named above ends here, so a new key needs its own branch or it would be
        // answered with the picture.
        return runTask(from.getUserProfilePicture());
    }

    // A session an earlier run left in the keychain.
    void storedByAnEarlierRun()
    {
        // Written straight into the keychain and not with saveToken() or saveUser(), which would
        // leave the values in the storage's memory too. Call it before the first read.
        entries().insert(AuthTokenStorage::tokenKey, QStringLiteral("old-token"));
        // The sign-in time is the platform's present, so the session is zero days old and valid.
        entries().insert(AuthTokenStorage::lastActivityTimeKey,
                         platform->clock->now().toString(Qt::ISODateWithMs));
        entries().insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        entries().insert(AuthTokenStorage::userPhoneKey, QStringLiteral("62812"));
        entries().insert(AuthTokenStorage::userRoleKey, QStringLiteral("admin"));
    }

private slots:
    // Qt Test calls this before each function and each data row, so every row starts with a fresh
    // keychain, no scripted failures and no entries.
    void init()
    {
        platform = std::make_unique<TestPlatform>();
        storage = &platform->container->read(auth_token_storage::authTokenStorageProvider);
    }
    void cleanup() { platform.reset(); }

    // Whole days since the sign-in, truncated: 29 days 23 hours is still
    // valid, 30 days is not.
    void sessionValidity_data()
    {
        QTest::addColumn<QVariant>("token");      // invalid: absent
        QTest::addColumn<QVariant>("signedIn");   // minutes before now, a text, or invalid: absent
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<bool>("valid");
        // Counted in minutes so that a row can stop one hour short of a day: 30 * 1440 - 60 =
        // 43140 minutes, or 29 days and 23 hours.
        const int day = 24 * 60;
        QTest::newRow("no token") << QVariant() << QVariant(0) << false << false;
        // A QVariant around an empty text is itself valid, so this row stores an empty entry,
        // while the row above stores none. Both mean no session.
        QTest::newRow("empty token") << QVariant(QString()) << QVariant(0) << false << false;
        // A token whose sign-in time is missing, or cannot be parsed as in the next row, still
        // counts as a session.
        QTest::newRow("token without time") << QVariant("t") << QVariant() << false << true;
        QTest::newRow("unreadable time") << QVariant("t") << QVariant("kemarin") << false << true;
        QTest::newRow("just signed in") << QVariant("t") << QVariant(0) << false << true;
        QTest::newRow("29 days 23 hours") << QVariant("t") << QVariant(30 * day - 60) << false << true;
        QTest::newRow("30 days") << QVariant("t") << QVariant(30 * day) << false << false;
        QTest::newRow("31 days") << QVariant("t") << QVariant(31 * day) << false << false;
        // A negative offset puts the sign-in five days ahead, as after a clock set back. The age
        // is then below zero and does not reach the limit.
        QTest::newRow("in the future") << QVariant("t") << QVariant(-5 * day) << false << true;
        // The token and time would make a valid session, so only the failing read can explain the
        // expected false.
        QTest::newRow("keychain fails") << QVariant("t") << QVariant(0) << true << false;
    }
    void sessionValidity()
    {
        QFETCH(QVariant, token);
        QFETCH(QVariant, signedIn);
        QFETCH(bool, failRead);
        QFETCH(bool, valid);

        if (token.isValid())
            entries().insert(AuthTokenStorage::tokenKey, token.toString());
        // The variant's type selects the case: a number is an offset in minutes, a text is stored
        // as it stands, and an invalid variant stores nothing. For 43200 minutes the time lies
        // 2592000 seconds back.
        if (signedIn.typeId() == QMetaType::Int) {
            const auto time = platform->clock->now().addSecs(-60LL * signedIn.toInt());
            entries().insert(AuthTokenStorage::lastActivityTimeKey, time.toString(Qt::ISODateWithMs));
        } else if (signedIn.isValid()) {
            entries().insert(AuthTokenStorage::lastActivityTimeKey, signedIn.toString());
        }
        if (failRead)
            platform->secureStore->failOn(Op::Read);

        QCOMPARE(runTask(storage->isSessionValid()), valid);
    }

    void saveTokenRecordsTheSignInTime()
    {
        // A fixed time makes the stored text predictable. The 789 milliseconds show that the
        // fraction is kept.
        platform->clock->setNow(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6, 789)));
        runTask(storage->saveToken(QStringLiteral("tok-1")));
        // The key names are spelled out here and not taken from the constants, so renaming a key
        // fails the test. Under a new name, sessions already stored would no longer be found.
        QCOMPARE(entries().value(QStringLiteral("auth_token")), QStringLiteral("tok-1"));
        QCOMPARE(entries().value(QStringLiteral("last_activity_time")), QStringLiteral("2026-03-01T14:05:06.789"));
        QCOMPARE(runTask(storage->getToken()), std::optional(QStringLiteral("tok-1")));

        // A failed token write skips the time and does not fail.
        entries().clear();
        platform->secureStore->failOn(Op::Write, AuthTokenStorage::tokenKey);
        runTask(storage->saveToken(QStringLiteral("tok-2")));
        // Completely empty, not just without the token: a sign-in time on its own would mean that
        // the time was written in spite of the refused token.
        QVERIFY(entries().isEmpty());
    }

    void saveUserWritesOrRemovesThePicture()
    {
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), QStringLiteral("https://x/p.jpg"),
                                  QStringLiteral("admin")));
        QCOMPARE(runTask(storage->getUserName()), std::optional(QStringLiteral("Budi")));
        QCOMPARE(runTask(storage->getUserPhone()), std::optional(QStringLiteral("62812")));
        QCOMPARE(runTask(storage->getUserRole()), std::optional(QStringLiteral("admin")));
        QCOMPARE(runTask(storage->getUserProfilePicture()), std::optional(QStringLiteral("https://x/p.jpg")));

        // Saving without a picture must remove the one stored just before, or the old picture
        // would stay with the new data.
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        QCOMPARE(runTask(storage->getUserProfilePicture()), std::nullopt);
        QCOMPARE(runTask(storage->getUserRole()), std::optional(QStringLiteral("member")));

        // It stops at the first failed write, silently.
        platform->secureStore->failOn(Op::Write, AuthTokenStorage::userPhoneKey);
        runTask(storage->saveUser(QStringLiteral("Sari"), QStringLiteral("62813"), std::nullopt, QStringLiteral("developer")));
        // The name is written before the phone and the role after it. So Sari is already stored,
        // while the role stays member although developer was asked for.
        QCOMPARE(runTask(storage->getUserName()), std::optional(QStringLiteral("Sari")));
        QCOMPARE(runTask(storage->getUserRole()), std::optional(QStringLiteral("member")));
    }

    void clearTokenRemovesTheWholeSession()
    {
        runTask(storage->saveToken(QStringLiteral("tok")));
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        // An entry the storage does not own. It must survive, which shows that clearing removes
        // its own keys and does not wipe the keychain.
        entries().insert(QStringLiteral("device_install_id"), QStringLiteral("keep-me"));

        runTask(storage->clearToken());  // no picture stored: still clears everything after it
        // Comparing the whole key list also catches a leftover time, name, phone or role.
        QCOMPARE(entries().keys(), QStringList{QStringLiteral("device_install_id")});
    }

    void keychainFailuresAreAbsorbed()
    {
        // A session an earlier run stored, in a keychain that cannot be read.
        entries().insert(AuthTokenStorage::tokenKey, QStringLiteral("tok"));
        entries().insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        // Set before the first read, while the storage's memory is still empty and cannot answer
        // in the keychain's place.
        platform->secureStore->failOn(Op::Read);
        QCOMPARE(runTask(storage->getToken()), std::nullopt);
        QCOMPARE(runTask(storage->getUserName()), std::nullopt);
        platform->secureStore->clearFailures();

        runTask(storage->saveToken(QStringLiteral("tok")));
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));

        // Deletion stops at the first failure, without failing the caller.
        platform->secureStore->failOn(Op::Remove, AuthTokenStorage::userNameKey);
        runTask(storage->clearToken());
        // The token goes before the name and the time after it, as the entries left behind show.
        // With the token gone, a deletion that stops halfway still ends the session.
        QVERIFY(!entries().contains(AuthTokenStorage::tokenKey));
        QVERIFY(entries().contains(AuthTokenStorage::userNameKey));
        QVERIFY(entries().contains(AuthTokenStorage::lastActivityTimeKey));
    }

    // The keychain is read once per entry, by whichever instance comes first;
    // later reads, the storage's own writes and a sign-out are served from
    // memory.
    void eachEntryIsReadFromTheKeychainOnce()
    {
        storedByAnEarlierRun();
        // Built on the same services as the storage under test, so both work on one keychain and
        // what one has read serves the other.
        AuthTokenStorage other(platform->services);
        // Each round needs the token twice, once directly and once for the validity check, and
        // goes through both instances. Ten uses must still cost one read.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(runTask(storage->getToken()), std::optional(QStringLiteral("old-token")));
            QCOMPARE(runTask(other.getUserName()), std::optional(QStringLiteral("Budi")));
            QVERIFY(runTask(storage->isSessionValid()));
        }
        QCOMPARE(platform->secureStore->readsOf(AuthTokenStorage::tokenKey), 1);
        QCOMPARE(platform->secureStore->readsOf(AuthTokenStorage::userNameKey), 1);
        QCOMPARE(platform->secureStore->readsOf(AuthTokenStorage::lastActivityTimeKey), 1);

        // Written through one instance and read through the other, so the shared memory has to
        // follow the write.
        runTask(other.saveToken(QStringLiteral("new-token")));
        QCOMPARE(runTask(storage->getToken()), std::optional(QStringLiteral("new-token")));

        runTask(storage->clearToken());
        QCOMPARE(runTask(other.getToken()), std::nullopt);
        QCOMPARE(runTask(other.getUserName()), std::nullopt);
        QVERIFY(!runTask(other.isSessionValid()));
        // The three reads are those of token, name and time in the loop. The save, the clearing
        // and the questions after them added none, so even "no entry" is answered from memory.
        QCOMPARE(platform->secureStore->readCount(), 3);
    }

    // A keychain that cannot be read gives no session, and is asked again
    // next time rather than remembered as empty.
    void failedReadIsNotRemembered()
    {
        storedByAnEarlierRun();
        platform->secureStore->failOn(Op::Read);
        QCOMPARE(runTask(storage->getToken()), std::nullopt);
        QVERIFY(!runTask(storage->isSessionValid()));
        platform->secureStore->clearFailures();
        // The same instance now finds the token. Had the failed read been remembered as "no
        // token", this would still give nothing.
        QCOMPARE(runTask(storage->getToken()), std::optional(QStringLiteral("old-token")));
    }

    // When the keychain refuses a write or a deletion, the memory never
    // claims what the keychain does not hold: the refused entry is read from
    // the keychain again, entries already taken are known, later ones stay.
    void refusedChangeLeavesNoFalseCopy_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("refusedKey");
        // May differ from the refused key, to look at an entry that comes before or after the
        // refusal.
        QTest::addColumn<QString>("readKey");
        QTest::addColumn<QVariant>("expected");  // invalid: none
        const QString token = AuthTokenStorage::tokenKey;
        const QString name = AuthTokenStorage::userNameKey;
        const QString role = AuthTokenStorage::userRoleKey;
        QTest::newRow("token write refused") << "saveToken" << token << token << QVariant("old-token");
        QTest::newRow("name write refused") << "saveUser" << name << name << QVariant("Budi");
        // The name is written before the role, so Sari has reached the keychain when the role is
        // refused, and the memory must know it.
        QTest::newRow("role write refused, name taken") << "saveUser" << role << name << QVariant("Sari");
        QTest::newRow("role write refused") << "saveUser" << role << role << QVariant("admin");
        QTest::newRow("token deletion refused") << "clear" << token << token << QVariant("old-token");
        QTest::newRow("role deletion refused, name gone") << "clear" << role << name << QVariant();
        // The name is deleted before the role, so the refusal stops the clearing before it gets
        // there and admin remains.
        QTest::newRow("name deletion refused, role kept") << "clear" << name << role << QVariant("admin");
    }
    void refusedChangeLeavesNoFalseCopy()
    {
        QFETCH(QString, operation);
        QFETCH(QString, refusedKey);
        QFETCH(QString, readKey);
        QFETCH(QVariant, expected);
        storedByAnEarlierRun();
        // Without this step the storage would have no old copies, and the test could not tell
        // whether a refused change leaves a wrong one.
        for (const auto& key : {AuthTokenStorage::tokenKey, AuthTokenStorage::userNameKey, AuthTokenStorage::userRoleKey})
            readThroughStorage(*storage, key);  // now held in memory

        platform->secureStore->failOn(operation == "clear" ? Op::Remove : Op::Write, refusedKey);
        if (operation == "saveToken")
            runTask(storage->saveToken(QStringLiteral("new-token")));
        else if (operation == "saveUser")
            runTask(storage->saveUser(QStringLiteral("Sari"), QStringLiteral("62813"), std::nullopt, QStringLiteral("member")));
        else
            runTask(storage->clearToken());

        // Looks the key up instead of using value(), which would give an empty text for a missing
        // entry and hide the difference.
        const auto held = entries().constFind(readKey);
        const std::optional<QString> inKeychain = held == entries().constEnd() ? std::nullopt : std::optional(*held);
        const std::optional<QString> want = expected.isValid() ? std::optional(expected.toString()) : std::nullopt;
        // Settles first what the keychain really holds. The same value is then expected from the
        // storage that made the change and from a second instance.
        QCOMPARE(inKeychain, want);
        QCOMPARE(readThroughStorage(*storage, readKey), want);
        AuthTokenStorage other(platform->services);
        QCOMPARE(readThroughStorage(other, readKey), want);
    }

    // Callers asking at once while the keychain answers share its one
    // answer; a write made meanwhile is not undone by that answer.
    void concurrentReadsShareOneKeychainRead()
    {
        HeldSecureStore keychain;
        keychain.entries.insert(AuthTokenStorage::tokenKey, QStringLiteral("old-token"));
        // Two instances on the same keychain object, without the platform's container, so that
        // requests can overlap across instances.
        AuthTokenStorage first(keychain, *platform->clock);
        AuthTokenStorage second(keychain, *platform->clock);

        auto a = startTask(first.getToken());
        auto b = startTask(second.getToken());
        auto c = startTask(first.getToken());
        // Checked before the keychain answers: three requests are open, two from one instance and
        // one from the other, but only the first has asked the keychain.
        QCOMPARE(keychain.reads, 1);
        keychain.open();
        // Keeps the event loop running until the three tasks end, since the waiting ones need it
        // to be resumed.
        QTRY_VERIFY(a->done && b->done && c->done);
        for (const auto& outcome : {a, b, c})
            QCOMPARE(*outcome->value, std::optional(QStringLiteral("old-token")));
        QCOMPARE(keychain.reads, 1);

        // A sign-in while an earlier read is still on its way.
        keychain.entries.insert(AuthTokenStorage::userRoleKey, QStringLiteral("member"));
        auto role = startTask(first.getUserRole());
        // The role is now admin in the keychain, while the read started above may still bring back
        // the earlier member.
        runTask(second.saveUser(QStringLiteral("Sari"), QStringLiteral("62813"), std::nullopt, QStringLiteral("admin")));
        keychain.open();
        QTRY_VERIFY(role->done);
        // Looks at what later readers get. If the late answer had overwritten the memory, this
        // would be member.
        QCOMPARE(runTask(first.getUserRole()), std::optional(QStringLiteral("admin")));
        // One read for the token and one for the role; the last question was answered from memory.
        QCOMPARE(keychain.reads, 2);
    }

    // Reads of two entries that end in the same turn of the event loop, as at
    // a start with a kept session: a reader waiting for one of them wakes
    // once, and nothing wakes it again after it has finished.
    void readsEndingTogetherWakeAWaitingReaderOnce()
    {
        HeldSecureStore keychain;
        keychain.entries.insert(AuthTokenStorage::tokenKey, QStringLiteral("old-token"));
        keychain.entries.insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        // Hides the member of the same name, so this test works on the held keychain and not on
        // the platform's.
        AuthTokenStorage storage(keychain, *platform->clock);

        auto token = startTask(storage.getToken());
        auto name = startTask(storage.getUserName());
        // This request and the next find a read of their entry already under way and wait for it,
        // so four requests cost two reads.
        auto waiting = startTask(storage.getToken());
        auto waitingForName = startTask(storage.getUserName());
        QCOMPARE(keychain.reads, 2);
        keychain.open();
        QTRY_VERIFY(token->done && name->done && waiting->done && waitingForName->done);
        // Whatever else was queued for the finished readers arrives now.
        QTest::qWait(20);
        QCOMPARE(*waiting->value, std::optional(QStringLiteral("old-token")));
        QCOMPARE(*waitingForName->value, std::optional(QStringLiteral("Budi")));
        // Still two after the extra turn of the event loop: no woken reader went back to the
        // keychain.
        QCOMPARE(keychain.reads, 2);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop the waiting tasks need
// without opening a display.
QTEST_GUILESS_MAIN(AuthTokenStorageTest)
#include "tst_auth_token_storage.moc"
