/*
 * Turns an expired session into one ordered run: server sign-out, clearing of the store, the
 * sessionEnded signal, then the login page and a notice. A guard flag drops reports that arrive
 * during the run and for a while after it. The navigator and the notice area are reached through
 * keys in the container, and each is skipped while its key yields nothing.
 */
#include "session_manager.h"

#include "core/platform/platform_services.h"
#include "core/services/notification_service.h"
#include "core/utils/clock.h"
#include "session_store.h"

#include <QPointer>

#include <exception>

using namespace Qt::StringLiterals;

SessionManager::SessionManager(ProviderContainer& container, QObject* parent) : QObject(parent), container_(container) {}

SessionManager::~SessionManager() = default;

void SessionManager::announceSessionEnded(SessionEnd reason)
{
    emit sessionEnded(reason);
}

QCoro::Task<> SessionManager::handleSessionExpired()
{
    if (guard_)
        co_return;
    guard_ = true;

    // The manager may be destroyed during an await, so the container and the timers are taken into
    // locals before the first one.
    QPointer<SessionManager> self(this);
    ProviderContainer& container = container_;
    TimerScheduler& timers = container.services().require<TimerScheduler>();

    // C++ does not allow co_await inside a catch handler, so the exception is carried out of it
    // and rethrown after the delay.
    std::exception_ptr failure;
    try {
        auto store = container.readShared(session_store::sessionStoreProvider);
        // The server side of the sign-out never fails; the session ends whatever it met.
        auto serverSignOut = NotificationService::instance(container).unregisterToken(*store);
        co_await std::move(serverSignOut);
        if (!self)
            co_return;
        auto clear = store->clearToken();
        co_await std::move(clear);
        if (!self)
            co_return;
        // Sent once the clearing has been awaited and before navigation, so listeners such as
        // CurrentUser can drop their data before the login page opens.
        announceSessionEnded(SessionEnd::Expired);

        if (auto* navigator = container.read(session_manager::appNavigatorKey).currentState())
            navigator->replaceAll(Route(session_manager::loginRoute));
        if (auto* notices = container.read(session_manager::appScaffoldMessengerKey).currentState()) {
            notices->hideCurrent();
            notices->show(session_manager::expiredNotice());
        }
    } catch (...) {
        // Raised again once the guard is released.
        failure = std::current_exception();
    }

    // Reached after a failure too; otherwise the guard would stay set and later expiries would be
    // ignored.
    co_await delay(timers, guardRelease);
    if (self)
        guard_ = false;
    if (failure)
        std::rethrow_exception(failure);
}

namespace session_manager {

QString expiredText()
{
    return u"Sesi Anda telah berakhir. Silakan masuk kembali."_s;
}

Notice expiredNotice()
{
    Notice notice;
    notice.text = expiredText();
    notice.backgroundColor = QColor::fromRgba(0xFFBF360C);
    notice.textColor = QColor(Qt::white);
    notice.bold = true;
    notice.floating = true;
    return notice;
}

const Provider<SessionManager> sessionManagerProvider{
    "sessionManagerProvider",
    [](ProviderContainer& container) { return std::make_shared<SessionManager>(container); }};

const Provider<GlobalKey<Navigator>> appNavigatorKey{
    "appNavigatorKey", [](ProviderContainer&) { return std::make_shared<GlobalKey<Navigator>>(); }};

const Provider<GlobalKey<NoticeArea>> appScaffoldMessengerKey{
    "appScaffoldMessengerKey", [](ProviderContainer&) { return std::make_shared<GlobalKey<NoticeArea>>(); }};

} // namespace session_manager
