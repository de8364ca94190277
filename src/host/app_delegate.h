#pragma once

class QGuiApplication;

// The application's policies: quit when the last window closes, declare
// support for secure restorable state, write nothing at shut-down.
class AppDelegate
{
public:
    explicit AppDelegate(QGuiApplication& application);

    static constexpr bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    static constexpr bool applicationSupportsSecureRestorableState() { return true; }
};
