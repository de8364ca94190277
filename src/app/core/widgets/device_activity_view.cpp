/*
 * Fetches the device record with the session's token and turns its loosely typed JSON into
 * Indonesian display text and list rows. Times go through `parse`, which yields local time or
 * nothing, and the code after it shows "-" or leaves the item out. Statuses are looked up in one
 * fixed table whose last entry is the fallback. The row builders take `now` from the caller, so a
 * whole list can be worked out against the same moment.
 */
#include "device_activity_view.h"

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/session/session_store.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QLocale indonesian()
{
    return QLocale(QLocale::Indonesian, QLocale::Indonesia);
}

QString textOf(const QJsonObject& object, const QString& key)
{
    return reply_envelope::asText(object.value(key)).value_or(QString());
}

} // namespace

const QList<DeviceStatusMeta>& DeviceStatusMeta::all()
{
    // Built once and kept for the life of the program, so the references handed out by `of` stay
    // valid. The unknown entry has to stay last, because `of` returns the last one when nothing
    // matches.
    static const QList<DeviceStatusMeta> entries{
        {u"active"_s, u"🟢"_s, u"Aktif"_s, u"Aplikasi terpasang dan dibuka dalam 7 hari terakhir."_s,
         DeviceTone::Success},
        {u"inactive"_s, u"🟡"_s, u"Tidak aktif"_s,
         u"Aplikasi masih terpasang, tapi lebih dari 7 hari tidak dibuka."_s, DeviceTone::Warning},
        {u"uninstalled"_s, u"🔴"_s, u"Uninstall"_s,
         u"Server tidak bisa lagi menjangkau aplikasi — kemungkinan sudah dihapus dari HP."_s, DeviceTone::Error},
        {u"logged_out"_s, u"⚪"_s, u"Logout"_s, u"Sudah keluar (logout) dari aplikasi di semua perangkat."_s,
         DeviceTone::Muted},
        {u"unknown"_s, u"⚪"_s, u"Belum terhubung"_s,
         u"Belum membuka aplikasi versi terbaru, jadi data perangkat belum tercatat."_s, DeviceTone::Muted},
    };
    return entries;
}

const DeviceStatusMeta& DeviceStatusMeta::of(const QString& status)
{
    for (const auto& entry : all()) {
        if (entry.status == status)
            return entry;
    }
    return all().last();
}

QColor DeviceStatusMeta::colorOf(DeviceTone tone, const ThemeData& theme)
{
    switch (tone) {
    case DeviceTone::Success:
        return app_theme::successColorFor(theme.brightness());
    case DeviceTone::Warning:
        return app_theme::warningColorFor(theme.brightness());
    case DeviceTone::Error:
        return theme.scheme.error;
    case DeviceTone::Muted:
        break;
    }
    // Reached by `Muted`. A theme without a valid variant colour falls back to the plain surface
    // text colour.
    return theme.scheme.onSurfaceVariant.isValid() ? theme.scheme.onSurfaceVariant : theme.scheme.onSurface;
}

namespace device_activity_view {

QCoro::Task<QJsonObject> fetchDeviceActivity(ProviderContainer& container, QString path)
{
    auto reading = container.read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await std::move(reading);

    HttpOptions options;
    options.baseUrl = http_recipes::apiBaseUrl();
    options.headers = {{"Accept", "application/json"},
                       {"Authorization", "Bearer " + (token ? token->toUtf8() : QByteArray("null"))}};
    options.statusTest = status_tests::below500;
    HttpClient http(std::move(options));

    auto request = http.get(path);
    const HttpReply reply = co_await std::move(request);
    const QJsonValue data = reply_envelope::data(reply);
    // A 200 whose data is not an object fails just like any other status. The exception carries
    // the envelope's own message when there is one, otherwise the general failure text.
    if (reply.status == 200 && data.isObject())
        co_return data.toObject();
    throw AppException(reply_envelope::metaMessage(reply.json).value_or(loadFailedText));
}

std::optional<QDateTime> parse(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QString text = reply_envelope::asText(value).value_or(QString());
    // The form with milliseconds is tried first, then the plain ISO form. Text that fits neither,
    // including the empty text of an unsupported value, gives no time.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    // Converted here so that clock times and calendar days taken from the result are local: 20:00
    // UTC on 5 January is 03:00 on 6 January in a UTC+7 zone.
    return time.toLocalTime();
}

QString relativeTime(const std::optional<QDateTime>& time, const QDateTime& now)
{
    if (!time)
        return u"-"_s;
    // Each unit is cut down to whole numbers, so 5400 seconds give 90 minutes and then 1 hour, "1
    // jam lalu". A time in the future gives a count below 1 and reads as just now. From 30 days on
    // the date is shown instead.
    const qint64 seconds = time->secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 1)
        return justNowText;
    if (minutes < 60)
        return QString::number(minutes) + u" menit lalu"_s;
    if (hours < 24)
        return QString::number(hours) + u" jam lalu"_s;
    if (days < 30)
        return QString::number(days) + u" hari lalu"_s;
    return indonesian().toString(time->toLocalTime().date(), u"d MMM yyyy"_s);
}

QString dayLabel(const QDateTime& start, const QDateTime& now)
{
    const QDate day = start.toLocalTime().date();
    // Counts calendar days, not spans of 24 hours: a session started at 23:50 is yesterday's at
    // 00:10, twenty minutes later. A future day gives a negative count and is written out in full.
    const qint64 days = day.daysTo(now.toLocalTime().date());
    if (days == 0)
        return todayText;
    if (days == 1)
        return yesterdayText;
    return indonesian().toString(day, u"dddd, d MMMM yyyy"_s);
}

QString duration(const QJsonValue& minutes)
{
    // A missing or unreadable value counts as one minute. For 135 the parts are 135 / 60 = 2 and
    // 135 % 60 = 15, giving "2 j 15 mnt"; exactly 60 gives "1 j 0 mnt".
    const int total = reply_envelope::numberValue(minutes).value_or(1);
    if (total < 60)
        return QString::number(total) + u" mnt"_s;
    return QString::number(total / 60) + u" j "_s + QString::number(total % 60) + u" mnt"_s;
}

QString dateTimeText(const std::optional<QDateTime>& time)
{
    if (!time)
        return u"-"_s;
    return indonesian().toString(time->toLocalTime(), u"d MMM yyyy, HH:mm"_s);
}

QString platformIcon(const QString& platform)
{
    // Matching is exact and case-sensitive, so "iOS" or an empty platform gets the general phone
    // icon.
    if (platform == u"ios"_s)
        return u"phone_iphone"_s;
    if (platform == u"android"_s)
        return u"android"_s;
    return u"smartphone"_s;
}

QString platformName(const QString& platform)
{
    if (platform == u"ios"_s)
        return u"iOS"_s;
    if (platform == u"android"_s)
        return u"Android"_s;
    return u"-"_s;
}

QList<QJsonObject> objectsOf(const QJsonValue& list)
{
    QList<QJsonObject> objects;
    // A value that is not an array yields an empty array, hence no objects. Entries of other types
    // are dropped and the rest keep their order.
    for (const QJsonValue& entry : list.toArray()) {
        if (entry.isObject())
            objects << entry.toObject();
    }
    return objects;
}

int sessionTotal(const QJsonObject& record)
{
    const QJsonValue sessions = record.value(u"sessions"_s);
    // Counts raw entries, including those `DeviceSessionRow::listOf` skips, because its `shown`
    // limit is measured in raw entries too.
    return sessions.isArray() ? int(sessions.toArray().size()) : 0;
}

} // namespace device_activity_view

QList<DeviceSessionRow> DeviceSessionRow::listOf(const QJsonObject& record, int shown, const QDateTime& now)
{
    namespace view = device_activity_view;
    const QJsonValue sessions = record.value(u"sessions"_s);
    const QJsonArray entries = sessions.isArray() ? sessions.toArray() : QJsonArray();
    QList<DeviceSessionRow> rows;
    QString lastLabel;
    // The limit covers entries, not rows. With 20 shown, 2 of them unreadable and 3 different
    // days, the result is 18 sessions and 3 headings, 21 rows.
    for (int i = 0; i < std::min<qsizetype>(shown, entries.size()); ++i) {
        if (!entries.at(i).isObject())
            continue;
        const QJsonObject session = entries.at(i).toObject();
        const std::optional<QDateTime> start = view::parse(session.value(u"started_at"_s));
        if (!start)
            continue;
        const QString label = view::dayLabel(*start, now);
        // A heading is added whenever the label changes from the row before, so entries must
        // arrive grouped by day; a day that comes back later gets a second heading. Two sessions
        // today and one yesterday give day-0, session-0, session-1, day-2, session-2, and the
        // entry index keeps the keys distinct.
        if (rows.isEmpty() || label != lastLabel) {
            DeviceSessionRow heading;
            heading.key = u"day-"_s + QString::number(i);
            heading.heading = true;
            heading.dayLabel = label;
            rows << heading;
            lastLabel = label;
        }
        DeviceSessionRow row;
        row.key = u"session-"_s + QString::number(i);
        row.icon = view::platformIcon(textOf(session, u"platform"_s));
        row.timeText = start->toString(u"HH:mm"_s);
        // Without a readable end the row shows the start time alone.
        if (const auto lastSeen = view::parse(session.value(u"last_seen_at"_s)))
            row.timeText += u" – "_s + lastSeen->toString(u"HH:mm"_s);
        QStringList detail;
        if (const QString model = textOf(session, u"model"_s); !model.isEmpty())
            detail << model;
        if (const QString version = textOf(session, u"app_version"_s); !version.isEmpty())
            detail << u"v"_s + version;
        row.detail = detail.join(u" · "_s);
        row.duration = view::duration(session.value(u"duration_minutes"_s));
        rows << row;
    }
    return rows;
}

DeviceCardRow DeviceCardRow::of(const QJsonObject& device, int index, const QDateTime& now)
{
    namespace view = device_activity_view;
    const QString status = textOf(device, u"status"_s);
    const QString platform = textOf(device, u"platform"_s);
    DeviceCardRow row;
    // The key is the position in the list, so a device that moves in a later reply takes another
    // key.
    row.key = u"device-"_s + QString::number(index);
    row.icon = view::platformIcon(platform);
    row.model = textOf(device, u"model"_s);
    if (row.model.isEmpty())
        row.model = u"Perangkat"_s;
    row.subtitle = textOf(device, u"os_version"_s);
    if (row.subtitle.isEmpty())
        row.subtitle = view::platformName(platform);
    if (status == u"active"_s) {
        row.badge = u"Terhubung"_s;
        row.badgeTone = int(DeviceTone::Success);
    } else if (status == u"uninstalled"_s) {
        row.badge = u"Kemungkinan uninstall"_s;
        row.badgeTone = int(DeviceTone::Error);
    } else if (status == u"logged_out"_s) {
        // This branch and the next leave `badgeTone` at the row's default.
        row.badge = u"Logout"_s;
    } else {
        row.badge = u"-"_s;
    }

    // Details are shown as label and value pairs in the order of these calls.
    const auto add = [&row](const QString& label, const QString& value) {
        row.details << QVariantMap{{u"label"_s, label}, {u"value"_s, value}};
    };
    QString version = textOf(device, u"app_version"_s);
    if (version.isEmpty())
        version = u"-"_s;
    // A build is added even to a missing version: "2.1" with build 45 reads "2.1 (45)", and no
    // version reads "- (45)".
    if (const QString build = textOf(device, u"app_build"_s); !build.isEmpty())
        version += u" ("_s + build + u")"_s;
    add(u"Versi aplikasi"_s, version);
    add(u"Terakhir aktif"_s, view::relativeTime(view::parse(device.value(u"last_seen_at"_s)), now));
    add(u"Pertama dipakai"_s, view::dateTimeText(view::parse(device.value(u"first_seen_at"_s))));
    add(u"Jumlah sesi"_s, QString::number(reply_envelope::numberValue(device.value(u"session_count"_s)).value_or(0)));
    // Only a JSON `true` counts as on; a missing value, the number 1 or the text "true" reads as
    // off.
    add(u"Notifikasi"_s, device.value(u"push_enabled"_s) == QJsonValue(true) ? u"Aktif"_s : u"Tidak aktif"_s);
    // The status decides whether this time is shown, so a leftover `uninstalled_at` on an active
    // device stays out. An unreadable time drops the line instead of showing "-".
    if (status == u"uninstalled"_s) {
        if (const auto at = view::parse(device.value(u"uninstalled_at"_s)))
            add(u"Terdeteksi"_s, view::dateTimeText(at));
    }
    if (status == u"logged_out"_s) {
        if (const auto at = view::parse(device.value(u"logged_out_at"_s)))
            add(u"Logout"_s, view::dateTimeText(at));
    }
    return row;
}
