#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Owns the process-wide state of one running app (its ProviderContainer).
class AppRoot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the entry function")
public:
    explicit AppRoot(PlatformServices& services, QObject* parent = nullptr);
    ~AppRoot() override;

    ProviderContainer& container() { return container_; }

private:
    ProviderContainer container_;
};
