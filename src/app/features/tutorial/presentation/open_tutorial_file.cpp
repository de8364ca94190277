/*
 * Hands a downloaded tutorial from the welcome dialog to its viewer page.
 */
#include "open_tutorial_file.h"

#include "onboarding_dialog.h"
#include "tutorial_routes.h"

#include "core/navigation/navigator.h"

#include <QPointer>

namespace open_tutorial_file {

QCoro::Task<> openTutorialFile(OnboardingDialogState& dialog, QString file, bool isPdf)
{
    // Taken before close(), since closing ends the dialog's life; the dialog is not touched after
    // that.
    QPointer<Navigator> navigator = dialog.navigator();
    dialog.close();
    if (!navigator)
        co_return;
    if (isPdf) {
        auto shown = navigator->push(routes::to(TutorialPdfArgs{file}));
        co_await std::move(shown);
    } else {
        auto shown = navigator->push(routes::to(TutorialVideoArgs{file}));
        co_await std::move(shown);
    }
}

} // namespace open_tutorial_file
