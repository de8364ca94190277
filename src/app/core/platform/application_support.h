#pragma once

#include <QString>

// Where the app keeps files of its own that the user never picks: the
// platform's application-support folder (on the desktop the application's
// data location). The folder may not exist yet; callers create what they need.
class ApplicationSupport
{
public:
    virtual ~ApplicationSupport();
    virtual QString directory() const = 0;
};
