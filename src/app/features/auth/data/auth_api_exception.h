#pragma once

#include "core/utils/app_exception.h"

#include <QString>

#include <optional>

// The failure of the auth clients (`AuthRemoteDataSource`, `WaVerifyApi`):
// a text ready to show, the server's wait time after a refused request and
// the server's `meta.error_code` ("PHONE_NOT_REGISTERED", ...).
class AuthApiException : public AppException
{
public:
    explicit AuthApiException(QString message, std::optional<int> retryAfterSeconds = std::nullopt,
                              std::optional<QString> errorCode = std::nullopt);
    ~AuthApiException() override;

    std::optional<int> retryAfterSeconds() const { return retryAfterSeconds_; }
    const std::optional<QString>& errorCode() const { return errorCode_; }

private:
    std::optional<int> retryAfterSeconds_;
    std::optional<QString> errorCode_;
};

// A sign-in payload that lacks what a signed-in user needs (no token, no user
// object). `AuthRemoteDataSource` turns it into an AuthApiException with the
// same text; `WaVerifyApi.complete` lets it pass as it is.
class AuthFormatException : public AppException
{
public:
    using AppException::AppException;
    ~AuthFormatException() override;
};
