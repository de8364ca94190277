#pragma once

#include <QObject>
#include <QString>

// Links of the app's URL scheme: the one that started the app and later ones.
class DeepLinkSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DeepLinkSource() override;

    // The link the app was started with, or an empty string.
    virtual QString initialLink() const = 0;

signals:
    void linkReceived(const QString& link);
};
