#include "secret_service_store.h"

#include "core/utils/signal_wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMap>

#include <QCoro/QCoroDBusPendingReply>

#include <functional>

// A secret as the Secret Service hands it over: (oayays).
struct SecretServiceSecret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
Q_DECLARE_METATYPE(SecretServiceSecret)

QDBusArgument& operator<<(QDBusArgument& argument, const SecretServiceSecret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SecretServiceSecret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

// What the calls of one store share: where the keyring is, and the session
// opened with it.
struct SecretServiceClient
{
    QString busName;
    QString service;
    QDBusObjectPath session; // empty until opened
    // The session being opened; the calls that need it meanwhile wait for this one.
    std::optional<QDBusPendingReply<QDBusVariant, QDBusObjectPath>> opening;
};

namespace {

using Attributes = QMap<QString, QString>;
using Secrets = QMap<QDBusObjectPath, SecretServiceSecret>;
using Client = std::shared_ptr<SecretServiceClient>;

const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kDefaultAliasPath = QStringLiteral("/org/freedesktop/secrets/aliases/default");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The path that stands for "no object" (no prompt needed, no such alias).
const QString kNoObject = QStringLiteral("/");
// The schema QtKeychain gave its items, which earlier versions of the app wrote.
const QString kSchema = QStringLiteral("org.qt.keychain");
// The time limit of a call (a prompt's wait for the user has none): the
// keyring answers at once, or starts within it when D-Bus starts it.
constexpr int kCallTimeoutMs = 10000;

// The types the calls carry beyond D-Bus's own, registered by the first store.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<SecretServiceSecret>();
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Secrets>();
        return true;
    }();
    Q_UNUSED(registered);
}

// Waits for a prompt's Completed signal.
class PromptWatcher : public QObject
{
    Q_OBJECT
public:
    bool completed = false;
    bool dismissed = false;
    QVariant result;

signals:
    void finished();

public slots:
    void onCompleted(bool wasDismissed, const QDBusVariant& value)
    {
        completed = true;
        dismissed = wasDismissed;
        result = value.variant();
        emit finished();
    }
};

QDBusConnection sessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw SecureStoreError(QStringLiteral("The system keyring is not available: there is no D-Bus session bus."));
    return bus;
}

// Whether the error says that nothing answers for the keyring.
bool keyringMissing(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
}

// Whether the session the call named is gone (the keyring restarted, or closed it).
bool sessionGone(const QDBusError& error)
{
    return error.name() == QLatin1String("org.freedesktop.Secret.Error.NoSession")
        || error.type() == QDBusError::UnknownObject;
}

SecureStoreError failure(const QString& what, const QDBusError& error)
{
    if (keyringMissing(error))
        return SecureStoreError(QStringLiteral("The system keyring is not available: ") + error.message());
    return SecureStoreError(QStringLiteral("The system keyring could not %1: %2 (%3)")
                                .arg(what, error.message(), error.name()));
}

template <typename Reply>
void expect(const Reply& reply, const QString& what)
{
    if (reply.isError())
        throw failure(what, reply.error());
}

QDBusMessage methodCall(const SecretServiceClient& client, const QString& path, const QString& interface,
                        const QString& method)
{
    return QDBusMessage::createMethodCall(client.busName, path, interface, method);
}

template <typename... Types>
QCoro::Task<QDBusPendingReply<Types...>> send(QDBusMessage message)
{
    QDBusPendingReply<Types...> reply = sessionBus().asyncCall(message, kCallTimeoutMs);
    co_await reply;
    co_return reply;
}

QCoro::Task<QDBusVariant> property(Client client, QDBusObjectPath object, QString interface, QString name, QString what)
{
    QDBusMessage get = methodCall(*client, object.path(), kPropertiesInterface, QStringLiteral("Get"));
    get << interface << name;
    const auto reply = co_await send<QDBusVariant>(get);
    expect(reply, what);
    co_return reply.argumentAt<0>();
}

// The session, opened on first use. The "plain" algorithm hands secrets over
// unencrypted: they travel over the user's own session bus, between the
// user's own processes.
QCoro::Task<QDBusObjectPath> openSession(Client client)
{
    if (!client->session.path().isEmpty()) {
        const QDBusObjectPath session = client->session;
        co_return session;
    }
    if (!client->opening) {
        QDBusMessage open = methodCall(*client, kServicePath, kServiceInterface, QStringLiteral("OpenSession"));
        open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
        client->opening.emplace(sessionBus().asyncCall(open, kCallTimeoutMs));
    }
    QDBusPendingReply<QDBusVariant, QDBusObjectPath> reply = *client->opening;
    co_await reply;
    client->opening.reset();
    expect(reply, QStringLiteral("open a session"));
    client->session = reply.argumentAt<1>();
    co_return reply.argumentAt<1>();
}

// Sends the call that `build` makes for the session. When the session is gone,
// opens a new one and sends the call once more.
template <typename... Types>
QCoro::Task<QDBusPendingReply<Types...>> sendInSession(Client client,
                                                       std::function<QDBusMessage(const QDBusObjectPath&)> build)
{
    QDBusObjectPath session = co_await openSession(client);
    QDBusPendingReply<Types...> reply = co_await send<Types...>(build(session));
    if (reply.isError() && sessionGone(reply.error())) {
        if (client->session == session)
            client->session = QDBusObjectPath();
        session = co_await openSession(client);
        reply = co_await send<Types...>(build(session));
    }
    co_return reply;
}

// Shows the prompt and waits, for as long as the user takes, for its answer;
// gives its result. Dismissed: SecureStoreError.
QCoro::Task<QVariant> runPrompt(Client client, QDBusObjectPath prompt, QString what)
{
    QDBusConnection bus = sessionBus();
    PromptWatcher watcher;
    // Listening first: the answer may come right after the call.
    bus.connect(client->busName, prompt.path(), kPromptInterface, QStringLiteral("Completed"), &watcher,
                SLOT(onCompleted(bool,QDBusVariant)));
    QDBusMessage show = methodCall(*client, prompt.path(), kPromptInterface, QStringLiteral("Prompt"));
    show << QString(); // no parent window
    const auto shown = co_await send<>(show);
    if (!shown.isError() && !watcher.completed)
        co_await nextEmission(&watcher, &PromptWatcher::finished);
    bus.disconnect(client->busName, prompt.path(), kPromptInterface, QStringLiteral("Completed"), &watcher,
                   SLOT(onCompleted(bool,QDBusVariant)));
    expect(shown, what);
    if (watcher.dismissed)
        throw SecureStoreError(QStringLiteral("The system keyring could not %1: its prompt was dismissed.").arg(what));
    co_return watcher.result;
}

// Unlocks the objects, asking the user when the keyring wants to; gives
// those unlocked.
QCoro::Task<QList<QDBusObjectPath>> unlock(Client client, QList<QDBusObjectPath> objects, QString what)
{
    QDBusMessage message = methodCall(*client, kServicePath, kServiceInterface, QStringLiteral("Unlock"));
    message << QVariant::fromValue(objects);
    const auto reply = co_await send<QList<QDBusObjectPath>, QDBusObjectPath>(message);
    expect(reply, what);
    QList<QDBusObjectPath> unlocked = reply.argumentAt<0>();
    const QDBusObjectPath prompt = reply.argumentAt<1>();
    if (prompt.path() != kNoObject) {
        const QVariant result = co_await runPrompt(client, prompt, what);
        unlocked += qdbus_cast<QList<QDBusObjectPath>>(result);
    }
    if (unlocked.isEmpty())
        throw SecureStoreError(QStringLiteral("The system keyring could not %1: it stayed locked.").arg(what));
    co_return unlocked;
}

struct Matches
{
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};

Attributes lookupAttributes(const SecretServiceClient& client, const QString& key)
{
    Attributes attributes;
    attributes.insert(QStringLiteral("xdg:schema"), kSchema);
    attributes.insert(QStringLiteral("server"), client.service);
    attributes.insert(QStringLiteral("user"), key);
    return attributes;
}

// The items of the entry, in any collection, whatever their "type".
QCoro::Task<Matches> search(Client client, QString key, QString what)
{
    QDBusMessage message = methodCall(*client, kServicePath, kServiceInterface, QStringLiteral("SearchItems"));
    message << QVariant::fromValue(lookupAttributes(*client, key));
    const auto reply = co_await send<QList<QDBusObjectPath>, QList<QDBusObjectPath>>(message);
    expect(reply, what);
    Matches matches;
    matches.unlocked = reply.argumentAt<0>();
    matches.locked = reply.argumentAt<1>();
    co_return matches;
}

// The text of a secret, its bytes wiped.
QString decodeSecret(QByteArray& value, bool base64)
{
    QString text;
    if (base64) {
        QByteArray raw = QByteArray::fromBase64(value);
        text = QString::fromUtf8(raw);
        raw.fill(0);
    } else {
        text = QString::fromUtf8(value);
    }
    value.fill(0);
    return text;
}

QCoro::Task<std::optional<QString>> readEntry(Client client, QString key)
{
    const QString what = QStringLiteral("read the entry \"%1\"").arg(key);
    const Matches matches = co_await search(client, key, what);
    if (matches.unlocked.isEmpty() && matches.locked.isEmpty())
        co_return std::nullopt;
    QList<QDBusObjectPath> readable = matches.unlocked;
    if (readable.isEmpty())
        readable = co_await unlock(client, matches.locked, what);
    const QDBusObjectPath item = readable.first();

    const QDBusVariant attributes = co_await property(client, item, kItemInterface, QStringLiteral("Attributes"), what);
    const bool base64 = qdbus_cast<Attributes>(attributes.variant()).value(QStringLiteral("type")) == QLatin1String("base64");

    const QList<QDBusObjectPath> items{item};
    const auto getSecrets = [&](const QDBusObjectPath& session) {
        QDBusMessage get = methodCall(*client, kServicePath, kServiceInterface, QStringLiteral("GetSecrets"));
        get << QVariant::fromValue(items) << QVariant::fromValue(session);
        return get;
    };
    SecretServiceSecret secret;
    {
        const auto reply = co_await sendInSession<Secrets>(client, getSecrets);
        expect(reply, what);
        const Secrets secrets = reply.argumentAt<0>();
        if (!secrets.contains(item))
            throw SecureStoreError(QStringLiteral("The system keyring could not %1: it gave no secret.").arg(what));
        secret = secrets.value(item);
    }
    co_return decodeSecret(secret.value, base64);
}

// The default collection, unlocked.
QCoro::Task<QDBusObjectPath> defaultCollection(Client client, QString what)
{
    QDBusMessage readAlias = methodCall(*client, kServicePath, kServiceInterface, QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    const auto reply = co_await send<QDBusObjectPath>(readAlias);
    expect(reply, what);
    QDBusObjectPath collection = reply.argumentAt<0>();
    if (collection.path() == kNoObject)
        collection = QDBusObjectPath(kDefaultAliasPath);

    const QDBusVariant locked = co_await property(client, collection, kCollectionInterface, QStringLiteral("Locked"), what);
    if (locked.variant().toBool()) {
        const QList<QDBusObjectPath> objects{collection};
        co_await unlock(client, objects, what);
    }
    co_return collection;
}

QCoro::Task<> writeEntry(Client client, QString key, QString value)
{
    const QString what = QStringLiteral("store the entry \"%1\"").arg(key);
    const QDBusObjectPath collection = co_await defaultCollection(client, what);

    Attributes attributes = lookupAttributes(*client, key);
    attributes.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
    QVariantMap properties;
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Label"), client->service);
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes));
    SecretServiceSecret secret;
    secret.value = value.toUtf8();
    secret.contentType = QStringLiteral("text/plain");

    const auto createItem = [&](const QDBusObjectPath& session) {
        secret.session = session;
        QDBusMessage create = methodCall(*client, collection.path(), kCollectionInterface, QStringLiteral("CreateItem"));
        create << properties << QVariant::fromValue(secret) << true; // replacing the entry's item
        return create;
    };
    QDBusObjectPath prompt;
    std::optional<SecureStoreError> refused;
    {
        const auto reply = co_await sendInSession<QDBusObjectPath, QDBusObjectPath>(client, createItem);
        if (reply.isError())
            refused = failure(what, reply.error());
        else
            prompt = reply.argumentAt<1>();
    }
    // The reply kept the sent call, and with it the value: now it is ours alone.
    secret.value.fill(0);
    if (refused)
        throw *refused;
    if (prompt.path() != kNoObject)
        co_await runPrompt(client, prompt, what);
}

QCoro::Task<> removeEntry(Client client, QString key)
{
    const QString what = QStringLiteral("remove the entry \"%1\"").arg(key);
    const Matches matches = co_await search(client, key, what);
    QList<QDBusObjectPath> items = matches.unlocked;
    if (!matches.locked.isEmpty()) {
        const QList<QDBusObjectPath> unlocked = co_await unlock(client, matches.locked, what);
        items += unlocked;
    }
    for (const QDBusObjectPath& item : items) {
        const QDBusMessage remove = methodCall(*client, item.path(), kItemInterface, QStringLiteral("Delete"));
        const auto reply = co_await send<QDBusObjectPath>(remove);
        expect(reply, what);
        const QDBusObjectPath prompt = reply.argumentAt<0>();
        if (prompt.path() != kNoObject)
            co_await runPrompt(client, prompt, what);
    }
}

} // namespace

SecretServiceStore::SecretServiceStore(QString service, QString busName)
    : client_(std::make_shared<SecretServiceClient>())
{
    registerTypes();
    client_->busName = std::move(busName);
    client_->service = std::move(service);
}

SecretServiceStore::~SecretServiceStore() = default;

QCoro::Task<std::optional<QString>> SecretServiceStore::read(QString key)
{
    return readEntry(client_, std::move(key));
}

QCoro::Task<> SecretServiceStore::write(QString key, QString value)
{
    return writeEntry(client_, std::move(key), std::move(value));
}

QCoro::Task<> SecretServiceStore::remove(QString key)
{
    return removeEntry(client_, std::move(key));
}

#include "secret_service_store.moc"
