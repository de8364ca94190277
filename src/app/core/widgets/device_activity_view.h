#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <optional>

#include <QCoro/QCoroTask>

class ProviderContainer;

// How a device status (or a device's badge) is coloured.
enum class DeviceTone { Success, Warning, Error, Muted };

// One entry per device status: "active", "inactive", "uninstalled",
// "logged_out" and "unknown" (also for a missing or unknown status).
struct DeviceStatusMeta
{
    QString status;
    QString emoji;
    QString label;
    QString description;
    DeviceTone tone = DeviceTone::Muted;

    // The entry of a status text; anything else gives "unknown".
    static const DeviceStatusMeta& of(const QString& status);
    // Every entry, in the order of the table.
    static const QList<DeviceStatusMeta>& all();
    // A tone in a theme: success and warning by the theme's brightness, the
    // error colour, the on-surface-variant colour (on-surface when unset).
    static QColor colorOf(DeviceTone tone, const ThemeData& theme);
    QColor color(const ThemeData& theme) const { return colorOf(tone, theme); }
};

// The device-activity record of a user (devices, sessions, overall state)
// and how its parts read. Pure except for the fetch.
namespace device_activity_view {

inline const QString loadFailedText = QStringLiteral("Gagal memuat data perangkat.");
inline const QString justNowText = QStringLiteral("baru saja");
inline const QString todayText = QStringLiteral("Hari ini");
inline const QString yesterdayText = QStringLiteral("Kemarin");

// GET `path` (relative to API_BASE_URL) with the stored bearer token on a
// client of its own without time-outs: the reply's `data` object, or a
// failure (AppException) with `meta.message`, "Gagal memuat data
// perangkat." or the client's own text for a transport failure or a 5xx.
// A 401 is an ordinary failure here.
QCoro::Task<QJsonObject> fetchDeviceActivity(ProviderContainer& container, QString path);

// A time of the record: none when missing or not an ISO-8601 text.
std::optional<QDateTime> parse(const QJsonValue& value);

// "baru saja", "5 menit lalu", "3 jam lalu", "2 hari lalu", else the local
// date ("5 Jan 2026"); "-" for no time.
QString relativeTime(const std::optional<QDateTime>& time, const QDateTime& now);
// A session's day heading: "Hari ini", "Kemarin" or "Senin, 5 Januari 2026",
// counted in calendar days of local time.
QString dayLabel(const QDateTime& start, const QDateTime& now);
// "45 mnt", "2 j 5 mnt"; a missing duration counts as 1 minute.
QString duration(const QJsonValue& minutes);
// "5 Jan 2026, 09:30" in local time, or "-".
QString dateTimeText(const std::optional<QDateTime>& time);
// The icon name of a platform: "phone_iphone", "android" or "smartphone".
QString platformIcon(const QString& platform);
// "iOS", "Android" or "-".
QString platformName(const QString& platform);

// `devices` or `sessions` of the record as a list of objects (not a list:
// empty; entries that are not objects left out).
QList<QJsonObject> objectsOf(const QJsonValue& list);
// The number of entries of `sessions`, whatever their kind (0 when it is not
// a list): it decides whether more can be shown.
int sessionTotal(const QJsonObject& record);

} // namespace device_activity_view

// A line of the session list: a day heading or a session.
struct DeviceSessionRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool heading MEMBER heading)
    Q_PROPERTY(QString dayLabel MEMBER dayLabel)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString timeText MEMBER timeText)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString duration MEMBER duration)
public:
    QString key;
    bool heading = false;
    QString dayLabel;
    QString icon;
    QString timeText;
    QString detail;
    QString duration;

    bool operator==(const DeviceSessionRow&) const = default;

    // The first `shown` entries of `sessions` as rows, a heading before the
    // first session of each day; entries without a readable start are left
    // out.
    static QList<DeviceSessionRow> listOf(const QJsonObject& record, int shown, const QDateTime& now);
};

// A device card of the activity page.
struct DeviceCardRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(int badgeTone MEMBER badgeTone)
    // {label, value} maps, in order.
    Q_PROPERTY(QVariantList details MEMBER details)
public:
    QString key;
    QString icon;
    QString model;
    QString subtitle;
    QString badge;
    int badgeTone = int(DeviceTone::Muted);
    QVariantList details;

    static DeviceCardRow of(const QJsonObject& device, int index, const QDateTime& now);
};

Q_DECLARE_METATYPE(DeviceSessionRow)
Q_DECLARE_METATYPE(DeviceCardRow)
