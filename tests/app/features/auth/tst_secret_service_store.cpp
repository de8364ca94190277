/*
 * Drives SecretServiceStore and, beside it, talks to the same keyring in raw D-Bus calls, so that
 * what the store writes and reads is checked by something other than the store. The helpers build
 * on each other: tryKeyringCall sends a call, keyringCall turns an error reply into an exception,
 * and the item, search and lock helpers stand on those two. The tests share the keyring itself and
 * the session bus connection, so entries are told apart by their server and user attributes and
 * are removed again by the tests that leave them in the default collection. initTestCase probes
 * the keyring once, and init uses the answer before each test.
 */
#include "linux/secret_service_store.h"
#include "real_keyring.h"
#include "task_runner.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QTest>

#include <stdexcept>

// The keychain store against the session's keyring (real_keyring.h says when
// it runs), checked over D-Bus: the items it writes and reads are those
// earlier versions of the app stored through QtKeychain's libsecret schema.
namespace {

using Attributes = QMap<QString, QString>;

const QString kBus = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// gnome-keyring's own interface, which makes and unlocks a collection with a
// given password, without a prompt.
const QString kGnomeInterface = QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface");

// Hands an error reply back as a message instead of throwing, for calls whose failure is an
// acceptable answer. The call waits up to 10 seconds without running the event loop, so tasks of a
// store make no progress meanwhile.
QDBusMessage tryKeyringCall(const QString& path, const QString& interface, const QString& method,
                            const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kBus, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// For calls the test can't go on without: anything but a normal reply, a timeout included, throws
// with the method's name and the D-Bus error text. Callers may therefore read the reply's
// arguments without checking its type.
QDBusMessage keyringCall(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments = {})
{
    const QDBusMessage reply = tryKeyringCall(path, interface, method, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error((method + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    return reply;
}

// Writes the map out by hand as a{ss}, since QtDBus can't send this map type from a plain QVariant
// unless it has been registered. The key and value types go to beginMap, so even an empty map has
// the right signature.
QVariant stringMap(const Attributes& map)
{
    QDBusArgument argument;
    argument.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        argument.beginMapEntry();
        argument << entry.key() << entry.value();
        argument.endMapEntry();
    }
    argument.endMap();
    return QVariant::fromValue(argument);
}

// The index counts the method's output arguments from 0. The reply must hold that many, so pass
// one that came back as a success.
QDBusObjectPath pathIn(const QDBusMessage& reply, int index)
{
    return qdbus_cast<QDBusObjectPath>(reply.arguments().at(index));
}

// OpenSession answers with the algorithm's output first and the session path second, hence index
// 1. The "plain" algorithm does no key exchange, so its input is an empty string. Each call opens
// a further session, which this helper does not close.
QDBusObjectPath openPlainSession()
{
    return pathIn(keyringCall(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
                              {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}),
                  1);
}

// A secret (oayays) in a plain session of the test's own.
QVariant secretOf(const QByteArray& value)
{
    QDBusArgument argument;
    argument.beginStructure();
    // The order of the fields is the wire format: session, parameters, value, content type. The
    // parameters stay empty because a plain session encrypts nothing.
    argument << openPlainSession() << QByteArray() << value << QStringLiteral("text/plain");
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// Asks the keyring on each call instead of keeping the path, so the result follows DefaultAlias
// while one is in force.
QDBusObjectPath defaultCollection()
{
    return pathIn(keyringCall(kServicePath, kServiceInterface, QStringLiteral("ReadAlias"), {QStringLiteral("default")}), 0);
}

// The collection must be unlocked, or the keyring would want a prompt before it made the item. The
// final argument, true, replaces an item with the same attributes, so one left behind by an
// interrupted run does not become a duplicate.
QDBusObjectPath createItem(const QDBusObjectPath& collection, const QString& label, const Attributes& attributes,
                           const QByteArray& value)
{
    const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Item.Label"), label},
                                 {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), stringMap(attributes)}};
    return pathIn(keyringCall(collection.path(), kCollectionInterface, QStringLiteral("CreateItem"),
                              {properties, secretOf(value), true}),
                  0);
}

// The matches of one search, split by whether the keyring could hand out their secrets right now.
// A test that expects no item at all has to look at both lists.
struct Found
{
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};

// An item matches when it carries at least the given attributes; extra ones don't matter.
// Searching without "type" thus finds an entry's plaintext and base64 items alike.
Found search(const Attributes& attributes)
{
    const QDBusMessage reply = keyringCall(kServicePath, kServiceInterface, QStringLiteral("SearchItems"), {stringMap(attributes)});
    return {qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)),
            qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1))};
}

// Get wraps its answer in a variant, which is taken off here. Simple values can then be converted
// directly, while a map such as Attributes still arrives as a QDBusArgument and needs qdbus_cast.
QVariant objectProperty(const QDBusObjectPath& object, const QString& interface, const QString& name)
{
    const QDBusMessage reply = keyringCall(object.path(), kPropertiesInterface, QStringLiteral("Get"), {interface, name});
    return qdbus_cast<QDBusVariant>(reply.arguments().at(0)).variant();
}

struct StoredSecret
{
    QByteArray value;
    QString contentType;
};

StoredSecret storedSecret(const QDBusObjectPath& item)
{
    const QDBusMessage reply = keyringCall(item.path(), kItemInterface, QStringLiteral("GetSecret"),
                                           {QVariant::fromValue(openPlainSession())});
    // The const matters: QDBusArgument's const beginStructure and endStructure read, while the
    // overloads without const write.
    const auto argument = reply.arguments().at(0).value<QDBusArgument>();
    QDBusObjectPath session;
    QByteArray parameters;
    StoredSecret secret;
    argument.beginStructure();
    // Reads the fields in the order secretOf writes them. The session and parameters are not used,
    // but must be read to get to the value behind them.
    argument >> session >> parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return secret;
}

bool isLocked(const QDBusObjectPath& collection)
{
    return objectProperty(collection, kCollectionInterface, QStringLiteral("Locked")).toBool();
}

// The reply is not looked at beyond its success, so a test that depends on the lock should confirm
// it with isLocked or search.
void lock(const QDBusObjectPath& collection)
{
    keyringCall(kServicePath, kServiceInterface, QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{collection})});
}

// A collection of the test's own with the given password (an empty one
// unlocks without a prompt), deleted with the object. None where the
// keyring has no way to make one without a prompt.
class OwnCollection
{
public:
    // An error reply leaves the path empty instead of throwing, so callers must check the path
    // before using the collection, and skip when it is empty.
    explicit OwnCollection(const QString& label, const QByteArray& password) : password_(password)
    {
        const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Collection.Label"), label}};
        const QDBusMessage reply = tryKeyringCall(kServicePath, kGnomeInterface, QStringLiteral("CreateWithMasterPassword"),
                                                  {properties, secretOf(password)});
        if (reply.type() == QDBusMessage::ReplyMessage)
            path = pathIn(reply, 0);
    }
    // Unlocks first because a test may end with the collection locked, as aDismissedPromptFails
    // does. Replies are ignored, so a failed deletion does not change the test's result.
    ~OwnCollection()
    {
        if (path.path().isEmpty())
            return;
        tryKeyringCall(kServicePath, kGnomeInterface, QStringLiteral("UnlockWithMasterPassword"),
                       {QVariant::fromValue(path), secretOf(password_)});
        tryKeyringCall(path.path(), kCollectionInterface, QStringLiteral("Delete"));
    }
    // A copy would delete the same collection a second time.
    OwnCollection(const OwnCollection&) = delete;
    OwnCollection& operator=(const OwnCollection&) = delete;

    // Empty when no collection was made; the destructor then has nothing to do.
    QDBusObjectPath path;

private:
    QByteArray password_;
};

// Points the "default" alias at a collection until the object goes.
class DefaultAlias
{
public:
    // The old target is read in the initializer list, before the body changes the alias; read
    // afterwards, it would be the new collection and nothing could be restored.
    explicit DefaultAlias(const QDBusObjectPath& collection) : previous_(defaultCollection())
    {
        keyringCall(kServicePath, kServiceInterface, QStringLiteral("SetAlias"),
                    {QStringLiteral("default"), QVariant::fromValue(collection)});
    }
    // Uses the call that does not throw, since an exception leaving a destructor would end the
    // test program. If there was no default before, the saved path is "/", and setting that clears
    // the alias again.
    ~DefaultAlias()
    {
        tryKeyringCall(kServicePath, kServiceInterface, QStringLiteral("SetAlias"),
                       {QStringLiteral("default"), QVariant::fromValue(previous_)});
    }
    DefaultAlias(const DefaultAlias&) = delete;
    DefaultAlias& operator=(const DefaultAlias&) = delete;

private:
    QDBusObjectPath previous_;
};

} // namespace

// Qt Test runs initTestCase once, then init before each test function and each of its data rows.
// The functions named with _data supply the rows of the function they are named after.
class SecretServiceStoreTest : public QObject
{
    Q_OBJECT

    const QString service = QStringLiteral("org.example.tavelin.secret-service-test");
    // Empty when the keyring works. Set once by initTestCase and read by init.
    QString keyringProblem_;

    // What identifies an entry whatever its encoding. It leaves out "type", so a search with it
    // finds each item stored under the key.
    Attributes entryAttributes(const QString& key) const
    {
        return {{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")},
                {QStringLiteral("server"), service},
                {QStringLiteral("user"), key}};
    }

    // The full set for one item, for creating it or comparing it exactly. Two items of one entry
    // that differ in type have different attributes, so creating one does not replace the other.
    Attributes itemAttributes(const QString& key, const QString& type) const
    {
        Attributes attributes = entryAttributes(key);
        attributes.insert(QStringLiteral("type"), type);
        return attributes;
    }

    // The rows for tests that repeat one check per operation. The dismissed prompt test leaves out
    // "write": its locked collection is not the default one, which is where the store writes.
    static void operations(bool withWrite)
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("read") << QStringLiteral("read");
        if (withWrite)
            QTest::newRow("write") << QStringLiteral("write");
        QTest::newRow("remove") << QStringLiteral("remove");
    }

    // Drops the results, as the callers care about the exception a failing operation raises. A
    // name other than "read" or "write" means remove, so a misspelt row would quietly test
    // removal.
    static void run(SecureStore& store, const QString& operation, const QString& key, int timeoutMs = 15000)
    {
        if (operation == QLatin1String("read"))
            runTask(store.read(key), timeoutMs);
        else if (operation == QLatin1String("write"))
            runTask(store.write(key, QStringLiteral("value")), timeoutMs);
        else
            runTask(store.remove(key), timeoutMs);
    }

private slots:
    void initTestCase()
    {
        SecretServiceStore store(service);
        // Records the problem without failing or skipping here, because either would take the
        // whole class with it, including the test that needs no keyring.
        keyringProblem_ = real_keyring::problemWith(store);
    }

    void init()
    {
        // A store whose keyring nobody runs needs no keyring to fail.
        if (keyringProblem_.isEmpty() || QTest::currentTestFunction() == QByteArrayLiteral("aKeyringNobodyRunsFailsAtOnce"))
            return;
        // A keyring that the test command started itself has to work, so a problem with it is a
        // failure. On a machine that merely lacks a usable keyring the test is skipped.
        if (real_keyring::started())
            QFAIL(qPrintable(real_keyring::reportOf(keyringProblem_)));
        QSKIP(qPrintable(real_keyring::reportOf(keyringProblem_)));
    }

    void readsTheItemsEarlierVersionsStored_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        // The characters outside ASCII take several bytes in UTF-8 (ö two, € three), so a store
        // that decoded the bytes in a one-byte encoding would return a different text.
        const QString text = QStringLiteral("tök€n ✓ 1");
        QTest::newRow("plain text") << QStringLiteral("plaintext") << text.toUtf8() << text;
        QTest::newRow("base64") << QStringLiteral("base64") << text.toUtf8().toBase64() << text;
        // The value is valid base64, yet its type says plaintext, so it must come back unchanged.
        // A store that judged by the content instead of the attribute would fail this row.
        QTest::newRow("plain text that reads as base64")
            << QStringLiteral("plaintext") << QByteArrayLiteral("QnVkaQ==") << QStringLiteral("QnVkaQ==");
    }

    void readsTheItemsEarlierVersionsStored()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        // Both plaintext rows get the key "earlier_plaintext". They don't disturb each other
        // because each row removes its item before the next one creates its own.
        const QString key = QStringLiteral("earlier_") + type;
        createItem(defaultCollection(), service, itemAttributes(key, type), stored);

        SecretServiceStore store(service);
        QCOMPARE(runTask(store.read(key)), std::optional(text));
        runTask(store.remove(key));
        QCOMPARE(search(entryAttributes(key)).unlocked.size(), 0);
    }

    // One item in the default collection, as earlier versions wrote it;
    // writing again replaces it.
    void writesTheItemsEarlierVersionsRead()
    {
        SecretServiceStore store(service);
        const QString key = QStringLiteral("written");
        runTask(store.write(key, QStringLiteral("first")));
        // The second value differs in length and holds a character outside ASCII, so leftovers of
        // the first or a wrong encoding would show in the bytes compared below.
        runTask(store.write(key, QStringLiteral("zweite Wahl ✓")));

        const Found found = search(entryAttributes(key));
        QCOMPARE(found.locked.size(), 0);
        QCOMPARE(found.unlocked.size(), 1);
        const QDBusObjectPath item = found.unlocked.first();
        // An item's path lies below its collection's. The added slash keeps a longer name from
        // matching: ".../login2/1" starts with ".../login" but not with ".../login/".
        QVERIFY2(item.path().startsWith(defaultCollection().path() + QLatin1Char('/')), qPrintable(item.path()));
        // Compares the whole map, where a search would also accept an item with attributes too
        // many.
        QCOMPARE(qdbus_cast<Attributes>(objectProperty(item, kItemInterface, QStringLiteral("Attributes"))),
                 itemAttributes(key, QStringLiteral("plaintext")));
        QCOMPARE(objectProperty(item, kItemInterface, QStringLiteral("Label")).toString(), service);
        const StoredSecret secret = storedSecret(item);
        QCOMPARE(secret.value, QStringLiteral("zweite Wahl ✓").toUtf8());
        QCOMPARE(secret.contentType, QStringLiteral("text/plain"));

        // A new store has no memory of the write, so the value has to come from the keyring. The
        // temporary lives until the end of the full expression, and so outlasts the task.
        QCOMPARE(runTask(SecretServiceStore(service).read(key)), std::optional(QStringLiteral("zweite Wahl ✓")));
        runTask(store.remove(key));
    }

    // Every item of the entry goes, whatever its type; other entries stay;
    // an entry that is not there is removed at once.
    void removeDeletesEveryItemOfTheEntry()
    {
        const QString key = QStringLiteral("removed");
        const QString other = QStringLiteral("kept");
        // Two items under one key, alike but for the type, so a store that deleted just the first
        // match would leave one behind. The third item has another key and shows that removal does
        // not reach too far.
        createItem(defaultCollection(), service, itemAttributes(key, QStringLiteral("plaintext")), QByteArrayLiteral("a"));
        createItem(defaultCollection(), service, itemAttributes(key, QStringLiteral("base64")), QByteArrayLiteral("Yg=="));
        createItem(defaultCollection(), service, itemAttributes(other, QStringLiteral("plaintext")), QByteArrayLiteral("c"));

        SecretServiceStore store(service);
        runTask(store.remove(key));
        QCOMPARE(search(entryAttributes(key)).unlocked.size(), 0);
        QCOMPARE(runTask(store.read(key)), std::nullopt);
        // Nothing matches any more; this second removal must finish without an error.
        runTask(store.remove(key));
        QCOMPARE(runTask(store.read(other)), std::optional(QStringLiteral("c")));
        runTask(store.remove(other));
    }

    // A new store's first calls may come at once, while its session is being
    // opened: both are answered. When the keyring closes the session (as
    // when it restarts), the store opens another.
    void aSessionTheKeyringDroppedIsOpenedAgain()
    {
        const QString key = QStringLiteral("session");
        runTask(SecretServiceStore(service).write(key, QStringLiteral("before")));
        SecretServiceStore store(service);
        // Both reads start before the event loop runs again, so the second one arrives while the
        // first is still waiting for the session. QTRY_VERIFY then runs the loop until both are
        // done.
        const auto first = startTask(store.read(key));
        const auto second = startTask(store.read(key));
        QTRY_VERIFY(first->done && second->done);
        // Checked before the values are dereferenced below, since a task that failed has no result
        // to compare.
        QVERIFY(!first->error && !second->error);
        QCOMPARE(*first->value, std::optional(QStringLiteral("before")));
        QCOMPARE(*second->value, std::optional(QStringLiteral("before")));

        // The test shares the store's connection, so it may close the
        // store's sessions, which gnome-keyring numbers in order: those
        // opened before the test's own.
        if (!real_keyring::started())
            QSKIP("closes sessions: only in the keyring the test command started");
        // Opens one more session to learn the highest number. If its path ends in "session/s7",
        // the prefix runs up to and including the last "s", and the count is 7. A path without a
        // number after it gives 0, and the test is skipped.
        const QString last = openPlainSession().path();
        const QString prefix = last.left(last.lastIndexOf(QLatin1Char('s')) + 1);
        const int count = last.mid(prefix.size()).toInt();
        if (count <= 0)
            QSKIP("this keyring does not number its sessions: the store's cannot be found");
        // Closes 1 up to the test's own session. Some of these may be closed already, and their
        // error replies are ignored. Helpers called later are not affected, as each opens a
        // session of its own.
        for (int number = 1; number <= count; ++number)
            tryKeyringCall(prefix + QString::number(number), QStringLiteral("org.freedesktop.Secret.Session"),
                           QStringLiteral("Close"));

        // The store still holds the path of a closed session here, so the read has to recover from
        // the keyring's refusal. The write and read after it show that the new session serves both
        // directions.
        QCOMPARE(runTask(store.read(key)), std::optional(QStringLiteral("before")));
        runTask(store.write(key, QStringLiteral("after")));
        QCOMPARE(runTask(store.read(key)), std::optional(QStringLiteral("after")));
        runTask(store.remove(key));
    }

    // A locked collection is unlocked to read an entry, and to write into it
    // when it is the default one.
    void aLockedCollectionIsUnlocked()
    {
        if (!real_keyring::started())
            QSKIP("locks collections: only in the keyring the test command started");
        // gnome-keyring unlocks the login collection through a prompt, which
        // nobody answers here; a collection with an empty password unlocks
        // without one.
        OwnCollection collection(QStringLiteral("Tavelin unlock test"), QByteArray());
        if (collection.path.path().isEmpty())
            QSKIP("this keyring makes no collection that unlocks without a prompt");
        // Declared after the collection and so destroyed before it: the default alias points back
        // to the old collection by the time this one is deleted.
        const DefaultAlias alias(collection.path);
        const QString key = QStringLiteral("locked");

        lock(collection.path);
        QVERIFY(isLocked(collection.path));
        SecretServiceStore store(service);
        // The default collection is locked at this point, so the write has to unlock it first. The
        // checks after it make sure that the item landed in this collection and not in some other
        // unlocked one.
        runTask(store.write(key, QStringLiteral("unlocked to write")));
        QVERIFY(!isLocked(collection.path));
        const Found written = search(entryAttributes(key));
        QCOMPARE(written.unlocked.size(), 1);
        QVERIFY(written.unlocked.first().path().startsWith(collection.path.path() + QLatin1Char('/')));

        lock(collection.path);
        // Shows that the item is really out of reach before the read, which would otherwise prove
        // nothing about unlocking.
        QCOMPARE(search(entryAttributes(key)).locked.size(), 1);
        QCOMPARE(runTask(SecretServiceStore(service).read(key)), std::optional(QStringLiteral("unlocked to write")));
        QVERIFY(!isLocked(collection.path));

        lock(collection.path);
        runTask(store.remove(key));
        const Found removed = search(entryAttributes(key));
        // Adds up both lists, so an item that survived in a locked collection would be noticed
        // too.
        QCOMPARE(removed.unlocked.size() + removed.locked.size(), 0);
    }

    void aDismissedPromptFails_data() { operations(false); }

    // The keyring asks the user to unlock; the prompt is dismissed (no
    // prompter can show a window here): the store fails.
    void aDismissedPromptFails()
    {
        QFETCH(QString, operation);
        if (!real_keyring::started())
            QSKIP("locks collections: only in the keyring the test command started");
        if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            QSKIP("a prompter could show its window here and wait for a user");
        // The password isn't empty, so unlike the collection in aLockedCollectionIsUnlocked this
        // one can't be unlocked by the store without a prompt.
        OwnCollection collection(QStringLiteral("Tavelin prompt test"), QByteArrayLiteral("prompt-test"));
        if (collection.path.path().isEmpty())
            QSKIP("this keyring makes no collection with a password without a prompt");
        // Entries of their own: the locked item stands in no other test's way.
        const QString lockedService = service + QStringLiteral(".prompt");
        const QString key = QStringLiteral("behind_prompt");
        Attributes attributes = itemAttributes(key, QStringLiteral("plaintext"));
        // Replaces the server that itemAttributes filled in, as a map holds one value per key. The
        // store below is made with the same name and so finds this item.
        attributes.insert(QStringLiteral("server"), lockedService);
        // Created before the lock, since adding an item to a locked collection would itself call
        // for a prompt.
        createItem(collection.path, lockedService, attributes, QByteArrayLiteral("hidden"));
        lock(collection.path);

        SecretServiceStore store(lockedService);
        try {
            run(store, operation, key);
            // Reached when the operation returned normally. The catch takes SecureStoreError
            // alone, so an exception of another type is not mistaken for the expected failure.
            QFAIL("the store went past a dismissed prompt");
        } catch (const SecureStoreError& error) {
            QVERIFY2(error.message().contains(QLatin1String("dismissed")), qPrintable(error.message()));
        }
        // The operation must not have unlocked the collection on its way to the error.
        QVERIFY(isLocked(collection.path));
    }

    void aKeyringNobodyRunsFailsAtOnce_data() { operations(true); }

    // Nothing owns the keyring's name: each call fails at once (well before
    // its D-Bus timeout), saying so.
    void aKeyringNobodyRunsFailsAtOnce()
    {
        QFETCH(QString, operation);
        // The second argument replaces the bus name the store calls, so this works the same
        // whether or not a real keyring is running.
        SecretServiceStore store(service, QStringLiteral("org.example.tavelin.NoKeyringHere"));
        try {
            // Allows 3 seconds in place of run's usual 15, so that a store waiting for a timeout
            // does not pass as one that fails at once.
            run(store, operation, QStringLiteral("k"), 3000);
            QFAIL("the store answered without a keyring");
        } catch (const SecureStoreError& error) {
            QVERIFY2(error.message().contains(QLatin1String("system keyring is not available")),
                     qPrintable(error.message()));
        }
    }
};

// Runs the tests with an event loop but no GUI, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SecretServiceStoreTest)
#include "tst_secret_service_store.moc"
