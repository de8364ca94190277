#pragma once

#include "features/auth/data/models/wa_verify_info.h"

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

class AuthBackend;
class Navigator;
class ScreenState;

// How the WhatsApp verification is opened. The page itself is
// "WaVerifyScreen" (WaVerifyArgs); a request that is already verified skips
// it for "CreatePasswordScreen" (CreatePasswordArgs).
class WaVerifyScreen
{
public:
    WaVerifyScreen() = delete;

    // Pushes the page for this request and completes when it leaves the
    // stack (popped, replaced or removed).
    static QCoro::Task<QVariant> open(Navigator& navigator, QString phone, WaVerifyInfo info, bool resumed = false);

    // The number's WhatsApp request, or none when asking for it failed.
    static QCoro::Task<std::optional<WaVerifyInfo>> requestOf(AuthBackend& backend, QString phone);

    // Takes up the number's pending or verified request, if any: opens it
    // (resumed) and completes with true once that page has left the stack.
    // False when there is none and on any failure (without a message); when
    // `caller` closes meanwhile the awaiting coroutine ends (ScreenState::guarded).
    static QCoro::Task<bool> resumeIfAny(ScreenState& caller, QString phone);
};
