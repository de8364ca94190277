#pragma once

#include <QObject>

// Application lifecycle: `resumed` when the app returns to the foreground.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AppLifecycle() override;

signals:
    void resumed();
};
