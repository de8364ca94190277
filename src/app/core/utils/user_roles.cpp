/*
 * Exact comparisons of role names: a developer also passes the admin test, but not the reverse.
 */
#include "user_roles.h"

namespace user_roles {

bool isAdminRole(const QString& role)
{
    return role == QLatin1String("admin") || role == QLatin1String("developer");
}

bool isDeveloperRole(const QString& role)
{
    return role == QLatin1String("developer");
}

} // namespace user_roles
