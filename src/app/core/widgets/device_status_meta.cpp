/*
 * Maps a device status text to its emoji, Indonesian label, explanation and theme colour, and
 * turns a past time into short relative text. The lookup scans one static table, so the references
 * it hands out stay valid until the program ends. The colour is worked out per call from the theme
 * passed in, because the table holds just a tone.
 */
#include "device_status_meta.h"

#include <QLocale>

using namespace Qt::StringLiterals;

const QList<DeviceStatusMeta>& DeviceStatusMeta::all()
{
    // The "unknown" entry has to stay last: of() returns entries.last() when nothing matches.
    static const QList<DeviceStatusMeta> entries{
        {u"active"_s, u"🟢"_s, u"Aktif"_s, u"Aplikasi terpasang dan dibuka dalam 7 hari terakhir."_s, Tone::Success},
        {u"inactive"_s, u"🟡"_s, u"Tidak aktif"_s,
         u"Aplikasi masih terpasang, tapi lebih dari 7 hari tidak dibuka."_s, Tone::Warning},
        {u"uninstalled"_s, u"🔴"_s, u"Uninstall"_s,
         u"Server tidak bisa lagi menjangkau aplikasi — kemungkinan sudah dihapus dari HP."_s, Tone::Error},
        {u"logged_out"_s, u"⚪"_s, u"Logout"_s, u"Sudah keluar (logout) dari aplikasi di semua perangkat."_s,
         Tone::Muted},
        {u"unknown"_s, u"⚪"_s, u"Belum terhubung"_s,
         u"Belum membuka aplikasi versi terbaru, jadi data perangkat belum tercatat."_s, Tone::Muted},
    };
    return entries;
}

const DeviceStatusMeta& DeviceStatusMeta::of(const std::optional<QString>& status)
{
    // The comparison is exact and case-sensitive, so "Active" ends at the "unknown" entry just as
    // an absent status does.
    const auto& entries = all();
    if (status) {
        for (const auto& entry : entries) {
            if (entry.status == *status)
                return entry;
        }
    }
    return entries.last();
}

QColor DeviceStatusMeta::color(const ThemeData& theme) const
{
    switch (tone) {
    case Tone::Success:
        return app_theme::successColorFor(theme.brightness());
    case Tone::Warning:
        return app_theme::warningColorFor(theme.brightness());
    case Tone::Error:
        return theme.scheme.error;
    // Muted leaves the switch and shares the return below, which also gives every path a colour.
    case Tone::Muted:
        break;
    }
    return theme.scheme.onSurfaceVariant;
}

namespace device_activity_view {

QString relativeTime(const std::optional<QDateTime>& time, const QDateTime& now)
{
    if (!time || !time->isValid())
        return u"-"_s;
    // Positive for a past time. A time ahead of `now` gives a negative count, which falls under
    // the first limit and reads "baru saja".
    const qint64 seconds = time->secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return u"baru saja"_s;
    if (minutes < 60)
        return QString::number(minutes) + u" menit lalu"_s;
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + u" jam lalu"_s;
    // Each division drops the remainder: 90000 seconds are 1500 minutes, 25 hours and so 1 day, "1
    // hari lalu". From 30 days on the date is shown.
    const qint64 days = hours / 24;
    if (days < 30)
        return QString::number(days) + u" hari lalu"_s;
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    return indonesian.toString(time->toLocalTime(), u"d MMM yyyy"_s);
}

} // namespace device_activity_view
