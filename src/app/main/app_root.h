#pragma once

#include "my_app_state.h"
#include "core/di/provider_container.h"
#include "core/theme/theme_mode_provider.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;

// One running app: its container of process-wide holders (with the saved
// theme mode and sidebar flag as start values) and the state of the root view.
class AppRoot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the entry function")
    Q_PROPERTY(QmlNavigator* navigator READ navigator CONSTANT)
    Q_PROPERTY(QmlNoticeArea* notices READ notices CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    struct StartValues
    {
        ThemeMode themeMode = ThemeMode::System;
        bool navRailExpanded = false;
    };

    explicit AppRoot(PlatformServices& services, QObject* parent = nullptr);
    AppRoot(PlatformServices& services, StartValues start, MyAppHooks hooks, QObject* parent = nullptr);
    // With a container the start-up already used (nothing read the two start
    // values from it yet).
    AppRoot(std::shared_ptr<ProviderContainer> container, StartValues start, MyAppHooks hooks,
            QObject* parent = nullptr);
    ~AppRoot() override;

    ProviderContainer& container() { return *container_; }
    MyAppState& state() { return *state_; }
    QmlNavigator* navigator() { return state_->navigator(); }
    QmlNoticeArea* notices() { return state_->notices(); }
    QString title() const { return QString::fromLatin1(MyAppState::title); }

    // Makes the engine's Theme follow the theme-mode holder and the desktop.
    void attachTheme(QQmlEngine& engine);

private:
    std::shared_ptr<ProviderContainer> container_;
    std::unique_ptr<MyAppState> state_;
};
