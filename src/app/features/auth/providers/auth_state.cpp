/*
 * Builds changed copies of the authentication state; the original is never modified, and the
 * caller stores the copy.
 */
#include "auth_state.h"

AuthState AuthState::copyWith(const Changes& changes) const
{
    AuthState next = *this;
    // This tests whether a value was given, not the value itself, so a given false is still
    // written.
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.error)
        next.error = changes.error;
    if (changes.clearError)
        next.error.reset();
    if (changes.errorCode)
        next.errorCode = changes.errorCode;
    if (changes.clearErrorCode)
        next.errorCode.reset();
    if (changes.lastVerifyResult)
        next.lastVerifyResult = changes.lastVerifyResult;
    if (changes.retryAfterSeconds)
        next.retryAfterSeconds = changes.retryAfterSeconds;
    if (changes.clearRetryAfter)
        next.retryAfterSeconds.reset();
    return next;
}

AuthState AuthState::withoutSignedInUser() const
{
    AuthState next = *this;
    next.lastVerifyResult.reset();
    return next;
}
