/*
 * Applies the host identity and the quit policy; Qt derives the app's data folder from these
 * names, so they must be set before that folder is looked up.
 */
#include "app_delegate.h"

#include "host_identity.h"

#include <QGuiApplication>

AppDelegate::AppDelegate(QGuiApplication& application)
{
    const auto& identity = HostIdentity::get();
    QGuiApplication::setOrganizationName(identity.organizationName);
    QGuiApplication::setOrganizationDomain(identity.organizationDomain);
    QGuiApplication::setApplicationName(identity.applicationName);
    application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}
