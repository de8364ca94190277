#pragma once

#include <QString>

// The app-wide roles: "member" (the default), "moderator", "admin" and
// "developer". The tests are exact and case-sensitive.
namespace user_roles {

// "admin" or "developer".
bool isAdminRole(const QString& role);
// "developer" alone.
bool isDeveloperRole(const QString& role);

} // namespace user_roles
