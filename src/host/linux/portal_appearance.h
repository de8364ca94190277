#pragma once

#include "core/platform/system_appearance.h"

#include <QDBusVariant>
#include <QVariant>

// The desktop's colour-scheme preference from the freedesktop settings
// portal ("org.freedesktop.appearance" / "color-scheme": 1 prefers dark,
// 2 light, 0 none), following its change signal. The first read does not
// block: light until the portal answers, then its value. Without a portal:
// light.
class PortalSystemAppearance final : public SystemAppearance
{
    Q_OBJECT
public:
    explicit PortalSystemAppearance(QObject* parent = nullptr);
    ~PortalSystemAppearance() override;

    bool prefersDark() const override { return dark_; }

    // Whether a portal value (possibly wrapped in D-Bus variants) asks for dark.
    static bool valuePrefersDark(const QVariant& value);

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setDark(bool dark);

    bool dark_ = false;
    bool changeSeen_ = false;
};
