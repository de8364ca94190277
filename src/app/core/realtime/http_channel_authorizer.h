#pragma once

#include "channel_authorizer.h"
#include "core/network/http_client.h"

#include <chrono>

// Private-channel authorisation through the app's HTTP client (a plain one:
// no pinning, no session handling): a form-encoded POST of "socket_id" and
// "channel_name" to the endpoint with the given headers. A 200 reply whose
// JSON body is an object with a text "auth" authorises; every other reply, a
// transport failure or the time-out fails. Redirects never leave the
// endpoint's origin, so the headers reach no other address; nothing of the
// request is logged. Destroying the authoriser ends its waiting requests.
class HttpChannelAuthorizer final : public ChannelAuthorizer
{
public:
    explicit HttpChannelAuthorizer(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ~HttpChannelAuthorizer() override;

    QCoro::Task<QString> authorize(ChannelAuthRequest request) override;

private:
    HttpClient http_;
};
