#pragma once

#include <QRect>
#include <QString>

// Identifiers and the main interface's window settings, read from the host's
// settings files (identity.json, main_interface.json) compiled into the program.
struct HostIdentity
{
    QString organizationName;
    QString organizationDomain;
    QString applicationName;
    QString bundleIdentifier;
    QString keychainService;
    QString singleInstanceSocket;
    QString urlScheme;

    static const HostIdentity& get();
};

struct MainInterface
{
    QString windowTitle;
    QRect frame;

    static const MainInterface& get();
};
