#include "app_session_actions.h"

#include "session_manager.h"

#include "core/services/notification_service.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace app_session_actions {

QString signedOutText()
{
    return u"Anda berhasil keluar."_s;
}

QCoro::Task<> performLogout(ProviderContainer& container, Navigator& navigator, NoticeArea& notices)
{
    QPointer<Navigator> rootNavigator(&navigator);
    // Held here, so that they outlive the awaits whatever happens around.
    auto store = container.readShared(auth_token_storage::authTokenStorageProvider);
    auto notifications = container.readShared(notification_service::notificationServiceProvider);
    auto sessions = container.readShared(session_manager::sessionManagerProvider);

    try {
        co_await notifications->unregisterToken(*store);
    } catch (...) {
        // The server side of the sign-out may fail; the user is signed out anyway.
    }
    co_await store->clearToken();
    sessions->announceSessionEnded(SessionEnd::SignedOut);

    Notice notice;
    notice.text = signedOutText();
    notices.show(std::move(notice));
    if (rootNavigator)
        rootNavigator->replaceAll(Route(QString::fromLatin1(session_manager::loginRoute)));
}

} // namespace app_session_actions
