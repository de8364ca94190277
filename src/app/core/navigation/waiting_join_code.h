#pragma once

#include "core/di/provider_container.h"

class Navigator;

// A join code that waits for a signed-in user, as the home page sees it: the
// home page asks it once, after its first frame, to open its page if a code
// waits. The app's root keeps the code (it arrives by deep link); this is
// the seam through which pages reach it.
class WaitingJoinCode
{
public:
    virtual ~WaitingJoinCode() = default;

    // When a code waits: forgets it, then opens its join-code page on
    // `navigator`. Otherwise nothing.
    virtual void openIfAny(Navigator& navigator) = 0;
};

namespace waiting_join_code {
// The process-wide waiting code; the app's root defines it as the code its
// deep links keep. Tests override it or use the root's.
extern const Provider<WaitingJoinCode> waitingJoinCodeProvider;
} // namespace waiting_join_code
