#pragma once

#include "global_key.h"

#include "core/di/provider_container.h"
#include "core/navigation/navigator.h"
#include "core/navigation/notice_area.h"

#include <QObject>

#include <chrono>

#include <QCoro/QCoroTask>

// Why a session ended.
enum class SessionEnd { Expired, SignedOut };

// Ends the session when the server no longer accepts its token, and
// announces every session end so that holders of a user's data can reset
// themselves.
class SessionManager : public QObject
{
    Q_OBJECT
public:
    // How long after an expiry run further expiry reports stay ignored.
    static constexpr std::chrono::milliseconds guardRelease{800};

    explicit SessionManager(ProviderContainer& container, QObject* parent = nullptr);
    ~SessionManager() override;

    // The session ended on the server (a request answered 401): sign the
    // device out on the server, clear the stored session, replace the root
    // navigation stack with the login page and show the expiry notice.
    // Reports that arrive while a run is going, and for 800 ms after it, are
    // ignored, so parallel 401s end in one run.
    QCoro::Task<> handleSessionExpired();

    bool isHandlingExpiry() const { return guard_; }

    // Emits sessionEnded; called once the stored session is cleared.
    void announceSessionEnded(SessionEnd reason);

signals:
    // The stored session was cleared by an expiry or a sign-out.
    void sessionEnded(SessionEnd reason);

private:
    ProviderContainer& container_;
    bool guard_ = false;
};

namespace session_manager {

// The page the session end opens (the login page) and its texts.
inline constexpr auto loginRoute = "/login";
QString expiredText();   // "Sesi Anda telah berakhir. Silakan masuk kembali."
Notice expiredNotice();  // bold white on 0xFFBF360C, floating

extern const Provider<SessionManager> sessionManagerProvider;

// The root navigation stack and the root notice area; the root view attaches
// them. Either yields nothing while the root view is not built.
extern const Provider<GlobalKey<Navigator>> appNavigatorKey;
extern const Provider<GlobalKey<NoticeArea>> appScaffoldMessengerKey;

} // namespace session_manager
