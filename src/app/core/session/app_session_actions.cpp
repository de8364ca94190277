#include "app_session_actions.h"

#include "session_manager.h"

#include "session_store.h"

#include "core/services/notification_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace app_session_actions {

QString signedOutText()
{
    return u"Anda berhasil keluar."_s;
}

QCoro::Task<> performLogout(ProviderContainer& container, Navigator& navigator, NoticeArea& notices)
{
    Notice notice;
    notice.text = signedOutText();
    auto ending = endSessionOnDevice(container, QPointer<Navigator>(&navigator), notices, std::move(notice));
    co_await std::move(ending);
}

QCoro::Task<> endSessionOnDevice(ProviderContainer& container, QPointer<Navigator> rootNavigator, NoticeArea& notices,
                                 Notice notice)
{
    // Held here, so that they outlive the awaits whatever happens around.
    auto store = container.readShared(session_store::sessionStoreProvider);
    auto notifications = container.readShared(notification_service::notificationServiceProvider);
    auto sessions = container.readShared(session_manager::sessionManagerProvider);

    // The server side of the sign-out never fails; the user is signed out whatever it met.
    auto serverSignOut = notifications->unregisterToken(*store);
    co_await std::move(serverSignOut);
    auto clear = store->clearToken();
    co_await std::move(clear);
    sessions->announceSessionEnded(SessionEnd::SignedOut);

    // The notice area belongs to the navigator's window: both go together.
    if (!rootNavigator)
        co_return;
    notices.show(std::move(notice));
    rootNavigator->replaceAll(Route(session_manager::loginRoute));
}

} // namespace app_session_actions
