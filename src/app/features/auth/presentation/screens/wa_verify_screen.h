#pragma once

#include "features/auth/data/models/wa_verify_info.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class Navigator;
class ScreenState;

// How the WhatsApp verification is opened. The page itself is
// "WaVerifyScreen" (arguments "phone", "info", "resumed"); a request that is
// already verified skips it for "CreatePasswordScreen" ("phone", "purpose").
class WaVerifyScreen
{
public:
    WaVerifyScreen() = delete;

    // The request as the page's "info" argument (the reply's field names).
    static QVariantMap infoArguments(const WaVerifyInfo& info);

    // Pushes the page for this request and completes when it leaves the
    // stack (popped, replaced or removed).
    static QCoro::Task<QVariant> open(Navigator& navigator, QString phone, WaVerifyInfo info, bool resumed = false);

    // Takes up the number's pending or verified request, if any: opens it
    // (resumed) and completes with true once that page has left the stack.
    // False when there is none, when `caller` closed meanwhile, and on any
    // failure (without a message).
    static QCoro::Task<bool> resumeIfAny(ScreenState& caller, QString phone);
};
