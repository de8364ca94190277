#pragma once

#include "features/auth/data/models/verify_otp_result.h"

#include <QMetaType>
#include <QString>

#include <optional>

// The authentication state of the process, held by `AuthNotifier`.
struct AuthState
{
    // A request of the notifier is running.
    bool isLoading = false;
    // The last user-facing failure text.
    std::optional<QString> error;
    // The server's error code of the last failure (`meta.error_code`).
    std::optional<QString> errorCode;
    // The user signed in through the notifier during this run.
    std::optional<VerifyOtpResult> lastVerifyResult;
    // The server's wait time after a refused one-time-code request.
    std::optional<int> retryAfterSeconds;

    // What a copy changes: a value given replaces its field, a value not
    // given keeps it, and a clear flag empties its field (it wins over a
    // value given with it). The signed-in user can be replaced here, never
    // emptied.
    struct Changes
    {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<QString> errorCode = std::nullopt;
        std::optional<VerifyOtpResult> lastVerifyResult = std::nullopt;
        std::optional<int> retryAfterSeconds = std::nullopt;
        bool clearError = false;
        bool clearErrorCode = false;
        bool clearRetryAfter = false;
    };
    AuthState copyWith(const Changes& changes) const;

    // A copy without the signed-in user, for when the session has ended.
    AuthState withoutSignedInUser() const;

    friend bool operator==(const AuthState&, const AuthState&) = default;
};

Q_DECLARE_METATYPE(AuthState)
