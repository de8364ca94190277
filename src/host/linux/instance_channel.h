#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// Keeps the app single-instance per user. The first launch listens on a
// local socket in the user's runtime folder; a later launch hands its link
// (or nothing) to it and exits before opening any window. The running
// instance passes on each link of the app's scheme; nothing else passes.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxMessageBytes = 4096;

    explicit InstanceChannel(QString urlScheme, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket path for a name: in the user's private runtime folder.
    static QString socketPath(const QString& name);
    // The first argument in the scheme (case-insensitive), or an empty string.
    static QString linkFromArguments(const QStringList& arguments, const QString& urlScheme);

    // Gives `link` to the instance listening at `path`. True when one took it.
    static bool handOff(const QString& path, const QString& link, int timeoutMs = 2000);

    // Starts listening at `path` (a stale socket of a dead instance is
    // replaced). False when that failed.
    bool listen(const QString& path);
    QString path() const;

    // The channel of this process, when main() claimed one.
    static void setPrimary(std::shared_ptr<InstanceChannel> channel);
    static std::shared_ptr<InstanceChannel> primary();

signals:
    void linkReceived(const QString& link);

private:
    void accept(QLocalSocket* socket);

    QString urlScheme_;
    QLocalServer* server_ = nullptr;
};
