#pragma once

#include "core/di/provider_container.h"

#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class ScreenState;

// The welcome dialog as the home page sees it: shown once per phone number
// on this machine after the page's first frame, and on demand from its help
// button. The app's root defines it with the tutorials' dialog.
class OnboardingCheck
{
public:
    virtual ~OnboardingCheck() = default;

    // Shows the dialog over `context`'s page unless it was shown for `phone`
    // (none: an unknown user) before; completes when it closes.
    virtual QCoro::Task<> showIfFirstTime(ScreenState& context, std::optional<QString> phone) = 0;
    // Shows the dialog over `context`'s page; completes when it closes.
    virtual QCoro::Task<> show(ScreenState& context) = 0;
};

namespace onboarding_check {
extern const Provider<OnboardingCheck> onboardingCheckProvider;
} // namespace onboarding_check
