#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class OnboardingDialogState;

namespace open_tutorial_file {
// Closes the welcome dialog (the topmost thing shown) and pushes
// TutorialPdfScreen with the file when `isPdf`, TutorialVideoScreen
// otherwise, on the dialog's navigator; completes when that page closes.
QCoro::Task<> openTutorialFile(OnboardingDialogState& dialog, QString file, bool isPdf);
} // namespace open_tutorial_file
