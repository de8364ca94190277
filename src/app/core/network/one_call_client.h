#pragma once

#include "http_client.h"

#include <QPointer>

// An HttpClient that a long-lived object (a background service) owns for
// the length of one call: made as a child of the owner, deleted when the
// call ends. When the owner dies first, the client dies with it and aborts
// its request, so the call resumes with a Cancelled failure; the call checks
// that its owner is still alive before it uses the client again.
//
//     OneCallClient http(http_recipes::deviceOptions(token), *this);
//     co_await http->post(u"/devices/heartbeat"_s, body);
class OneCallClient
{
public:
    OneCallClient(HttpOptions options, QObject& owner) : client_(new HttpClient(std::move(options), &owner)) {}
    ~OneCallClient() { delete client_.data(); }
    OneCallClient(const OneCallClient&) = delete;
    OneCallClient& operator=(const OneCallClient&) = delete;

    HttpClient* operator->() const { return client_.data(); }
    HttpClient& operator*() const { return *client_; }
    // False once the owner has died.
    explicit operator bool() const { return !client_.isNull(); }

private:
    QPointer<HttpClient> client_;
};
