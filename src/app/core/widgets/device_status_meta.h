#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

// The description of an account's device status: emoji, label, explanation
// and the colour it is shown in.
struct DeviceStatusMeta
{
    enum class Tone { Success, Warning, Error, Muted };

    QString status;
    QString emoji;
    QString label;
    QString description;
    Tone tone = Tone::Muted;

    // The entry of a status text; "unknown" for none or any other text.
    static const DeviceStatusMeta& of(const std::optional<QString>& status);
    // The statuses in their fixed order: active, inactive, uninstalled,
    // logged_out, unknown.
    static const QList<DeviceStatusMeta>& all();

    // The colour in a theme.
    QColor color(const ThemeData& theme) const;
    QColor color(bool dark) const { return color(dark ? AppTheme::dark() : AppTheme::light()); }
};

namespace device_activity_view {
// The time since `time` as the device views show it: "-" for none, "baru
// saja", "<n> menit lalu", "<n> jam lalu", "<n> hari lalu", else the local
// date ("5 Des 2026").
QString relativeTime(const std::optional<QDateTime>& time, const QDateTime& now);
} // namespace device_activity_view
