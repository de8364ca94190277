#pragma once

#include <QString>

// Route names of the app's pages. A page is opened by name with its
// arguments (Route{routes::joinCodeDetail, {{"code", code}}}); the names are
// the screens' own, and main/app_route_registrations.cpp maps each to its page.
namespace routes {
inline const QString splash = QStringLiteral("SplashScreen");
inline const QString login = QStringLiteral("LoginScreen");
inline const QString registerScreen = QStringLiteral("RegisterScreen");  // argument "phone"
inline const QString setPassword = QStringLiteral("SetPasswordScreen");
inline const QString dashboard = QStringLiteral("DashboardScreen");      // arguments "name", "phone"
inline const QString joinCodeDetail = QStringLiteral("JoinCodeDetailScreen");  // argument "code"
inline const QString joinGroup = QStringLiteral("JoinGroupScreen");
inline const QString invitationDetailBlank = QStringLiteral("InvitationDetailBlankScreen");
inline const QString groupList = QStringLiteral("GroupListScreen");
inline const QString groupDetail = QStringLiteral("GroupDetailScreen");
inline const QString memberStatistics = QStringLiteral("MemberStatisticsScreen");
inline const QString readingDetail = QStringLiteral("ReadingDetailScreen");
inline const QString alkitab = QStringLiteral("AlkitabScreen");
inline const QString menuBacaan = QStringLiteral("MenuBacaanPage");
inline const QString adminUserManagement = QStringLiteral("AdminUserManagementScreen");
inline const QString systemParameter = QStringLiteral("SystemParameterScreen");
inline const QString neverLoggedIn = QStringLiteral("NeverLoggedInScreen");
inline const QString profile = QStringLiteral("ProfileScreen");
inline const QString feedbackList = QStringLiteral("FeedbackListScreen");
} // namespace routes
