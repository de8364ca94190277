#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

// Push messaging. On this desktop host the service is wired in but inactive.
class PushMessaging : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~PushMessaging() override;

    virtual bool isSupported() const = 0;
    // The current push token, or an empty string where there is none.
    virtual QCoro::Task<QString> token() = 0;

signals:
    void tokenRefreshed(const QString& token);
};
