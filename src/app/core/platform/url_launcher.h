#pragma once

#include <QUrl>

// Opens a URL in the external browser or the application registered for it.
class UrlLauncher
{
public:
    virtual ~UrlLauncher();
    virtual bool canOpen(const QUrl& url) const = 0;
    virtual bool open(const QUrl& url) = 0;
};
