/*
 * Out-of-line parts of the auth exceptions: the constructor takes over its strings, and the
 * destructors are defined once here.
 */
#include "auth_api_exception.h"

AuthApiException::AuthApiException(QString message, std::optional<int> retryAfterSeconds,
                                   std::optional<QString> errorCode)
    : AppException(std::move(message)), retryAfterSeconds_(retryAfterSeconds), errorCode_(std::move(errorCode))
{
}

AuthApiException::~AuthApiException() = default;

AuthFormatException::~AuthFormatException() = default;
