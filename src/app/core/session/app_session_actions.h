#pragma once

#include "core/navigation/notice_area.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class Navigator;
class ProviderContainer;

namespace app_session_actions {

QString signedOutText();  // "Anda berhasil keluar."

// Sign-out on the user's request, without a question: the server side of
// the sign-out (failures ignored), clearing the stored session, the notice
// "Anda berhasil keluar." in `notices`, and the login page as the only page
// of `navigator`. The caller takes both before the call so that they stay
// usable after the awaited steps.
QCoro::Task<> performLogout(ProviderContainer& container, Navigator& navigator, NoticeArea& notices);

// The same steps with `notice` in place of the sign-out notice. The session
// is cleared in any case; the notice and the login page need the navigator
// (and its window's notice area) still there.
QCoro::Task<> endSessionOnDevice(ProviderContainer& container, QPointer<Navigator> navigator, NoticeArea& notices,
                                 Notice notice);

} // namespace app_session_actions
