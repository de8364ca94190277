// The home page's seams in core, defined with the features that fill them.
#include "core/navigation/navigator.h"
#include "core/navigation/onboarding_check.h"
#include "core/navigation/screen_state.h"
#include "features/tutorial/presentation/onboarding_dialog.h"

namespace {

class TutorialOnboardingCheck final : public OnboardingCheck
{
public:
    QCoro::Task<> showIfFirstTime(ScreenState& context, std::optional<QString> phone) override
    {
        return onboarding_dialog::showOnboardingIfFirstTime(context, std::move(phone));
    }
    QCoro::Task<> show(ScreenState& context) override { return onboarding_dialog::showOnboardingDialog(context); }
};

} // namespace

namespace onboarding_check {
const Provider<OnboardingCheck> onboardingCheckProvider{
    "onboardingCheckProvider", [](ProviderContainer&) { return std::make_shared<TutorialOnboardingCheck>(); }};
} // namespace onboarding_check
