#pragma once

#include "core/navigation/route_arguments.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class AdminUserManagementScreenState;
class RouteTable;

namespace admin_routes {
inline const QString adminEditUser = QStringLiteral("AdminEditUserScreen");

// The administration pages: the user list, the user editor, the system
// parameters and the accounts that never signed in.
void registerAdminRoutes(RouteTable& table);
} // namespace admin_routes

// AdminEditUserScreen(user, currentUserId, onSave): the account as the list
// received it, the signed-in user's id ("" when unknown), and the list page
// whose save the editor calls (gone when that page has closed).
struct AdminEditUserArgs
{
    static const QString& routeName() { return admin_routes::adminEditUser; }
    QJsonObject user;
    QString currentUserId;
    QPointer<AdminUserManagementScreenState> onSave;

    QVariantMap toArguments() const;
    static AdminEditUserArgs fromArguments(const QVariantMap& arguments);
};
