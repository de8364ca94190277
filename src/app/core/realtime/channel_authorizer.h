#pragma once

#include "core/utils/app_exception.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

// Where and how a private channel is authorised: the endpoint and the
// headers sent with every authorisation of that channel.
struct ChannelAuthOptions
{
    QUrl endpoint;
    QList<QPair<QByteArray, QByteArray>> headers;
};

struct ChannelAuthRequest
{
    ChannelAuthOptions options;
    QString socketId;
    QString channelName;
};

// A refused or failed authorisation. `status` is the HTTP status of the
// reply, 0 when there was none. The message never holds a header, token or
// signature.
class ChannelAuthorizationError : public AppException
{
public:
    ChannelAuthorizationError(int status, QString message) : AppException(std::move(message)), status_(status) {}
    ~ChannelAuthorizationError() override;
    int status() const { return status_; }

private:
    int status_;
};

// Turns (socket id, channel name) into the channel's "auth" text, or fails
// with ChannelAuthorizationError.
class ChannelAuthorizer
{
public:
    virtual ~ChannelAuthorizer();
    virtual QCoro::Task<QString> authorize(ChannelAuthRequest request) = 0;
};
