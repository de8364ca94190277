#pragma once

#include "core/navigation/notice_area.h"

#include <QCoro/QCoroTask>

class ProviderContainer;
class ScreenState;

// What the group and administration pages share on a 401 and for their
// failure notices.
namespace group_session {

// Ends the session (sign-out, login page, expiry notice) through the
// process-wide session manager, and does nothing else. The caller stops its
// own work afterwards.
QCoro::Task<> handleSessionFailure(ScreenState& state);

// A failure notice in the error colour of the theme shown now.
Notice errorNotice(ProviderContainer& container, const QString& text);

} // namespace group_session
