#pragma once

#include "core/network/http_client.h"
#include "features/auth/data/auth_reply.h"

// How the auth clients name a transport failure of the HTTP client.
namespace auth_transport {

inline auth_reply::TransportKind kindOf(HttpFailureKind kind)
{
    switch (kind) {
    case HttpFailureKind::Timeout:
        return auth_reply::TransportKind::Timeout;
    case HttpFailureKind::Connection:
        return auth_reply::TransportKind::Connection;
    case HttpFailureKind::Tls:
    case HttpFailureKind::BadStatus:
    case HttpFailureKind::Cancelled:
    case HttpFailureKind::Other:
        break;
    }
    return auth_reply::TransportKind::Other;
}

} // namespace auth_transport
