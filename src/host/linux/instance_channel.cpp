/*
 * Passes a link from a later launch to the instance already running, over a local socket.
 * handOff() is the sending side: it connects, writes one line and blocks until that is done.
 * listen() is the receiving side: each connection goes to accept(), which gathers bytes until a
 * newline or a disconnect and emits linkReceived() for a link of the scheme. handOff() has to be
 * tried first, because listen() removes a socket that blocks its path.
 */
#include "instance_channel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
std::shared_ptr<InstanceChannel>& primaryChannel()
{
    static std::shared_ptr<InstanceChannel> channel;
    return channel;
}
} // namespace

InstanceChannel::InstanceChannel(QString urlScheme, QObject* parent) : QObject(parent), urlScheme_(std::move(urlScheme)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketPath(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name);
}

QString InstanceChannel::linkFromArguments(const QStringList& arguments, const QString& urlScheme)
{
    // The colon is part of the match: with the scheme "app", "APP:join" is taken and "apple:join"
    // is not. The search starts at 1, past the program's own path.
    const QString prefix = urlScheme + QLatin1Char(':');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(prefix, Qt::CaseInsensitive))
            return arguments[i];
    }
    return {};
}

bool InstanceChannel::handOff(const QString& path, const QString& link, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Cut to 4095 bytes so that the newline brings it to 4096, the most accept() takes. An empty
    // link still sends the newline, which raises no linkReceived() at the other end.
    QByteArray message = link.toUtf8().left(maxMessageBytes - 1);
    message.append('\n');
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool InstanceChannel::listen(const QString& path)
{
    delete server_;
    server_ = new QLocalServer(this);
    // Set before listen(), as the option only applies to a socket created afterwards.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            accept(socket);
    });
    if (server_->listen(path))
        return true;
    // Nobody answered there (handOff failed first): a dead instance's socket.
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

QString InstanceChannel::path() const
{
    return server_ ? server_->fullServerName() : QString();
}

void InstanceChannel::accept(QLocalSocket* socket)
{
    // Sockets start as children of the server; moved here, they outlive a server that a second
    // listen() deletes.
    socket->setParent(this);
    auto buffer = std::make_shared<QByteArray>();
    auto finish = [this, socket, buffer] {
        const qsizetype end = buffer->indexOf('\n');
        const QString link = QString::fromUtf8(end >= 0 ? buffer->left(end) : *buffer).trimmed();
        buffer->clear();
        // Cuts readyRead and disconnected off from this object, so one connection yields one link
        // at most.
        socket->disconnect(this);
        socket->deleteLater();
        if (link.startsWith(urlScheme_ + QLatin1Char(':'), Qt::CaseInsensitive))
            emit linkReceived(link);
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer, finish] {
        buffer->append(socket->readAll());
        if (buffer->size() > maxMessageBytes) {
            // Too long for a link: dropped unread.
            buffer->clear();
            socket->abort();
            return;
        }
        if (buffer->contains('\n'))
            finish();
    });
    connect(socket, &QLocalSocket::disconnected, this, [buffer, finish] {
        if (!buffer->isEmpty())
            finish();
    });
}

void InstanceChannel::setPrimary(std::shared_ptr<InstanceChannel> channel)
{
    primaryChannel() = std::move(channel);
}

std::shared_ptr<InstanceChannel> InstanceChannel::primary()
{
    return primaryChannel();
}
