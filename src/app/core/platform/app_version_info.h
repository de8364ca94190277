#pragma once

#include <QString>

// The application's own version ("1.0.0") and build number ("1").
class AppVersionInfo
{
public:
    virtual ~AppVersionInfo();
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};
