#pragma once

#include "channel_authorizer.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <chrono>
#include <vector>

class TimerScheduler;

// Private-channel authorisation by HTTP, on its own network access (not the
// app's shared client: no pinning, no session handling): a form-encoded POST
// of "socket_id" and "channel_name" to the endpoint with the given headers. A
// 200 reply whose JSON body is an object with a text "auth" authorises; every
// other reply, a transport failure or the time-out fails. Redirects are not
// followed, so the headers reach no other address. Nothing of the request is
// logged.
class HttpChannelAuthorizer final : public ChannelAuthorizer
{
public:
    explicit HttpChannelAuthorizer(TimerScheduler& timers,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ~HttpChannelAuthorizer() override;

    QCoro::Task<QString> authorize(ChannelAuthRequest request) override;

private:
    TimerScheduler& timers_;
    std::chrono::milliseconds timeout_;
    QNetworkAccessManager network_;
    std::vector<QPointer<QNetworkReply>> inFlight_;
};
