/*
 * Turns the JSON of a member's reading statistics into the values the page shows. groupEntries()
 * yields the groups, and groupCard() builds each card from summaryTiles(), calendarHeader() and
 * dayCell(); dayDetail() and statInfo() fill the sheet for a single day or tile. Missing or
 * mistyped JSON leads to defaults and not to errors. Tones travel as integers, and
 * StatisticsTonesObject supplies the matching colours, so a theme change needs no new cards.
 */
#include "member_statistics_rules.h"

#include "features/group/data/group_colors.h"
#include "features/group/presentation/chat/chat_row_rules.h"
#include "features/group/presentation/utils/reading_day_emoji.h"

#include "core/layout/tablet_page.h"
#include "core/network/reply_envelope.h"
#include "core/theme/app_theme_object.h"

#include <QQmlEngine>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace member_statistics {

namespace {

// A missing key or a value of another type gives an empty object, so lookups can be chained
// without checks and end in defaults.
QJsonObject objectAt(const QJsonObject& object, QLatin1StringView key)
{
    return object.value(key).toObject();
}

QString text(const QJsonValue& value)
{
    return reply_envelope::asText(value).value_or(QString());
}

QString digits(qint64 n)
{
    return QString::number(n);
}

// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday; callers
// subtract 1.
const std::array<QString, 7> shortWeekdays = {u"Sen"_s, u"Sel"_s, u"Rab"_s, u"Kam"_s, u"Jum"_s, u"Sab"_s, u"Min"_s};
const std::array<QString, 7> weekdays = {u"Senin"_s, u"Selasa"_s, u"Rabu"_s, u"Kamis"_s,
                                         u"Jumat"_s, u"Sabtu"_s,  u"Minggu"_s};
const std::array<QString, 12> months = {u"Januari"_s, u"Februari"_s, u"Maret"_s,     u"April"_s,
                                        u"Mei"_s,     u"Juni"_s,     u"Juli"_s,      u"Agustus"_s,
                                        u"September"_s, u"Oktober"_s, u"November"_s, u"Desember"_s};

// Tries the ISO form first, then the same with a space in place of the T, then a bare date as the
// start of that day. A text without an offset is taken as local time.
std::optional<QDateTime> readDateTime(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString raw = value.toString().trimmed();
    if (raw.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(raw, Qt::ISODateWithMs);
    // The size check must come before at(10), which is out of range for a text of ten characters
    // such as "2000-01-01".
    if (!parsed.isValid() && raw.size() > 10 && raw.at(10) == u' ') {
        QString spelled = raw;
        spelled[10] = u'T';
        parsed = QDateTime::fromString(spelled, Qt::ISODateWithMs);
    }
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(raw, Qt::ISODate);
        if (date.isValid())
            parsed = date.startOfDay();
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace

QColor toneColor(Tone tone, const ThemeData& theme)
{
    switch (tone) {
    case Tone::success:
        return app_theme::successColor(theme);
    case Tone::error:
        return theme.scheme.error;
    case Tone::warning:
        return group_colors::warningColor(theme);
    case Tone::purple:
        return group_colors::statAccentPurple(theme);
    case Tone::teal:
        return group_colors::statAccentTeal(theme);
    case Tone::blue:
        return group_colors::statAccentBlue(theme);
    case Tone::primary:
        return theme.scheme.primary;
    case Tone::brand:
        return theme.brand.brand;
    case Tone::outline:
        return theme.scheme.outline;
    }
    // The switch has no default, so compilers can warn about a tone it doesn't handle. This line
    // covers integers cast to Tone that match no enumerator.
    return theme.scheme.outline;
}

// Accepts JSON numbers only: the string "5" gives 0. Fractions are cut toward zero, so 3.9 becomes
// 3 and -3.9 becomes -3. The finite check and the clamp come before the cast, because casting a
// double outside the range of qint64 is undefined.
qint64 integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number))
        return 0;
    constexpr double limit = 9.0e15;  // well inside qint64 and exact in a double
    return static_cast<qint64>(std::clamp(number, -limit, limit));
}

QString percentage(qint64 n, qint64 given)
{
    if (given == 0)
        return u"0%"_s;
    // Halves round away from zero and each share is rounded alone, so two shares may add up to
    // more than 100: 1 of 8 is 12.5 and shows as 13%, 7 of 8 is 87.5 and shows as 88%.
    const double share = static_cast<double>(n) * 100.0 / static_cast<double>(given);
    return digits(static_cast<qint64>(std::round(share))) + u'%';
}

QString thousands(qint64 n)
{
    const bool negative = n < 0;
    // The sign is set aside so that it isn't counted as a digit: -123456 would otherwise become
    // "-.123.456". Values from integerOf() are far enough from the limit of qint64 for -n not to
    // overflow.
    QString plain = digits(negative ? -n : n);
    // Works from right to left, so an insertion doesn't shift the places still to come: 1234567
    // becomes 1234.567, then 1.234.567. Stopping above 0 keeps 123 free of a leading dot.
    for (qsizetype at = plain.size() - 3; at > 0; at -= 3)
        plain.insert(at, u'.');
    return negative ? QStringLiteral("-") + plain : plain;
}

// Keeps the day as written, with no time zone conversion, so a scheduled day is the same for every
// reader. readLocalDateTime() does convert: "2000-01-01T23:30:00Z" stays 1 January here but
// becomes 2 January, 06:30, there on a device at UTC+7.
std::optional<QDate> readDate(const QJsonValue& value)
{
    const auto parsed = readDateTime(value);
    if (!parsed)
        return std::nullopt;
    return parsed->date();
}

std::optional<QDateTime> readLocalDateTime(const QJsonValue& value)
{
    const auto parsed = readDateTime(value);
    if (!parsed)
        return std::nullopt;
    return parsed->toLocalTime();
}

QString formatTanggal(QDate date)
{
    // An invalid date has 0 as weekday and month, which would make the at() calls below throw. A
    // valid one reads like "Sabtu, 1 Januari 2000".
    if (!date.isValid())
        return u"-"_s;
    return weekdays.at(date.dayOfWeek() - 1) + u", "_s + digits(date.day()) + u' ' + months.at(date.month() - 1)
        + u' ' + digits(date.year());
}

QString formatJam(QTime time)
{
    // Both parts are padded to two digits, so five past seven reads 07.05.
    return u"%1.%2"_s.arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString shortWeekday(const QJsonValue& date)
{
    const auto read = readDate(date);
    return read ? shortWeekdays.at(read->dayOfWeek() - 1) : QString();
}

// The names come from the first week's own dates, so the header follows whatever weekday the data
// starts on. A day with an unreadable date keeps an empty name to hold its column; if no name
// could be read, there is no header at all.
QStringList calendarHeader(const QJsonArray& weeks)
{
    if (weeks.isEmpty())
        return {};
    QStringList names;
    bool any = false;
    const QJsonArray days = weeks.first().toObject().value("days"_L1).toArray();
    for (const QJsonValue& day : days) {
        // groupCard() skips entries that aren't objects in the same way, which keeps the names
        // above their columns.
        if (!day.isObject())
            continue;
        names << shortWeekday(day.toObject().value("date"_L1));
        any = any || !names.last().isEmpty();
    }
    return any ? names : QStringList();
}

QString statusOf(const QJsonObject& day)
{
    const QJsonValue status = day.value("status"_L1);
    // A day without a status counts as not yet due. Null is tested too, since JSON tells it apart
    // from a missing key.
    if (status.isUndefined() || status.isNull())
        return u"upcoming"_s;
    return text(status);
}

QString statusLabel(const QString& status)
{
    if (status == "on_time"_L1)
        return u"Tepat waktu"_s;
    if (status == "late"_L1)
        return u"Terlambat"_s;
    if (status == "missed"_L1)
        return u"Belum dibaca (sudah lewat jadwal)"_s;
    return u"Belum waktunya dibaca"_s;
}

Tone statusTone(const QString& status)
{
    if (status == "on_time"_L1)
        return Tone::success;
    if (status == "late"_L1)
        return Tone::error;
    if (status == "missed"_L1)
        return Tone::warning;
    return Tone::outline;
}

DayStyle dayStyle(const QString& status)
{
    if (status == "missed"_L1)
        return DayStyle::faded;
    if (status == "upcoming"_L1)
        return DayStyle::grey;
    return DayStyle::dotted;
}

// Matters only for the dotted style. A missed or upcoming day gets the success tone as well, so
// look at dayStyle() before drawing a dot.
Tone dotTone(const QString& status)
{
    return status == "late"_L1 ? Tone::error : Tone::success;
}

QString displayName(const QJsonObject& user, const std::optional<QString>& fallback)
{
    if (const auto name = reply_envelope::asText(user.value("name"_L1)))
        return *name;
    return fallback.value_or(fallbackName);
}

// The user's own picture comes before the fallback. With neither, an empty text goes to
// avatarUrl(), which also receives the base address.
QString pictureUrl(const QJsonObject& user, const std::optional<QString>& fallback, const QString& apiBaseUrl)
{
    const auto own = reply_envelope::asText(user.value("profile_picture"_L1));
    const QString picture = own ? *own : fallback.value_or(QString());
    return chat_rows::avatarUrl(QJsonValue(picture), apiBaseUrl);
}

QList<QJsonObject> groupEntries(const QJsonObject& data)
{
    QList<QJsonObject> entries;
    for (const QJsonValue& entry : data.value("groups"_L1).toArray()) {
        if (entry.isObject())
            entries << entry.toObject();
    }
    // A non-empty "groups" array is final even if none of its entries is an object: the result is
    // then an empty list, and the single group below isn't used.
    if (!entries.isEmpty() || !data.value("groups"_L1).toArray().isEmpty())
        return entries;
    // Without groups, the top-level fields are wrapped as one entry of the same shape, so callers
    // handle a single form. It is marked current, being the only group in the reply.
    return {QJsonObject{{u"group"_s, data.value("group"_L1)},
                        {u"summary"_s, data.value("summary"_L1)},
                        {u"weeks"_s, data.value("weeks"_L1)},
                        {u"is_current"_s, true}}};
}

QString groupSubtitle(const QJsonObject& entry)
{
    QStringList parts;
    if (entry.value("is_current"_L1).toBool())
        parts << currentGroupText;
    if (const auto start = reply_envelope::asText(objectAt(entry, "group"_L1).value("start_date"_L1)))
        parts << u"Mulai "_s + *start;
    const QJsonObject summary = objectAt(entry, "summary"_L1);
    // Late readings count as read: 10 on time and 2 late give "12 dibaca". This part is added even
    // at zero, so the subtitle is never empty.
    parts << digits(integerOf(summary.value("total_on_time"_L1)) + integerOf(summary.value("total_late"_L1)))
            + u" dibaca"_s;
    return parts.join(u" • "_s);
}

StatisticsLayout layoutFor(double width)
{
    StatisticsLayout layout;
    layout.tablet = tablet_page::isTablet(width);
    if (!layout.tablet) {
        // The lower bound of 0 matters while a window has no real width yet, when the margins
        // alone would make the result negative.
        layout.contentWidth = std::max(0.0, width - 2 * layout.sideMargin);
        return layout;
    }
    // Margins grow once the content would exceed 1080: at width 1200 they are 60 each, leaving
    // 1080. Below 1128 they stay at 24, so the content reaches the 900 for three tile columns at
    // width 948.
    layout.sideMargin = std::max(24.0, (width - 1080.0) / 2);
    layout.topMargin = 24;
    layout.contentWidth = std::max(0.0, width - 2 * layout.sideMargin);
    const bool roomy = layout.contentWidth >= 900;
    layout.tileColumns = roomy ? 3 : 2;
    // Gaps lie only between tiles, one fewer than the columns, so they are taken off before the
    // rest is divided.
    layout.tileWidth = (layout.contentWidth - (layout.tileColumns - 1) * layout.spacing) / layout.tileColumns;
    layout.cardColumns = roomy ? 2 : 1;
    layout.emojiSize = 20;
    layout.weekLabelWidth = 72;
    return layout;
}

// The list order is the order of the figures. Both shares use total_given: 45 on time of 50 gives
// "Tepat Waktu (90%)" and "45 / 50", and with nothing given percentage() answers 0% without
// dividing.
QList<StatisticsFigure> overallFigures(const QJsonObject& overall)
{
    const qint64 onTime = integerOf(overall.value("total_on_time"_L1));
    const qint64 late = integerOf(overall.value("total_late"_L1));
    const qint64 given = integerOf(overall.value("total_given"_L1));
    const QJsonObject scripture = objectAt(overall, "scripture"_L1);
    const auto figure = [](QString key, QString label, QString value, QString icon, Tone tone) {
        return StatisticsFigure{std::move(key), std::move(label), std::move(value), std::move(icon), int(tone)};
    };
    return {
        figure(u"onTime"_s, u"Tepat Waktu ("_s + percentage(onTime, given) + u')',
               digits(onTime) + u" / "_s + digits(given), u"check_circle"_s, Tone::success),
        figure(u"late"_s, u"Terlambat ("_s + percentage(late, given) + u')', digits(late) + u" / "_s + digits(given),
               u"schedule"_s, Tone::error),
        figure(u"books"_s, u"Total Kitab Dibaca"_s, thousands(integerOf(scripture.value("books_read"_L1))),
               u"menu_book"_s, Tone::purple),
        figure(u"chapters"_s, u"Total Pasal Dibaca"_s, thousands(integerOf(scripture.value("chapters_read"_L1))),
               u"book"_s, Tone::teal),
        figure(u"verses"_s, u"Total Ayat Dibaca"_s, thousands(integerOf(scripture.value("verses_read"_L1))),
               u"format_list_numbered"_s, Tone::blue),
        figure(u"streak"_s, u"All Time Streak"_s, digits(integerOf(overall.value("all_time_streak"_L1))),
               u"local_fire_department"_s, Tone::primary),
    };
}

// Each tile carries its own explanation, so statInfo() can fill a sheet from the tile alone,
// without the summary.
QList<StatisticsTile> summaryTiles(const QJsonObject& summary)
{
    const auto tile = [&](QString title, QLatin1StringView key, QString icon, Tone tone, QString explanation) {
        return StatisticsTile{std::move(title), digits(integerOf(summary.value(key))), std::move(icon), int(tone),
                              std::move(explanation)};
    };
    return {
        tile(u"Tepat Waktu"_s, "total_on_time"_L1, u"check_circle"_s, Tone::success,
             u"Jumlah bacaan yang diabsen pada tanggal jadwalnya sendiri. Ditandai bulatan hijau pada ikon bacaan."_s),
        tile(u"Terlambat"_s, "total_late"_L1, u"schedule"_s, Tone::error,
             u"Jumlah bacaan yang sudah diabsen, tetapi setelah tanggal jadwalnya lewat. Ditandai bulatan merah pada ikon bacaan."_s),
        tile(u"Terlewat"_s, "total_missed"_L1, u"event_busy"_s, Tone::warning,
             u"Jumlah bacaan yang jadwalnya sudah lewat tetapi belum diabsen sampai sekarang. Ikonnya tampil berwarna tapi transparan. Bila nanti diabsen, bacaan ini pindah ke Terlambat."_s),
        tile(u"Streak Terpanjang"_s, "longest_streak"_L1, u"local_fire_department"_s, Tone::brand,
             u"Jumlah hari berturut-turut terbanyak membaca tepat waktu tanpa putus. Rentetan terputus bila ada bacaan yang terlambat atau terlewat; bacaan yang belum waktunya tidak memutus rentetan."_s),
    };
}

StatisticsDay dayCell(const QJsonObject& day)
{
    const QString status = statusOf(day);
    return StatisticsDay{reading_day_emoji::readingItemEmoji(day.toVariantMap()), int(dayStyle(status)),
                         int(dotTone(status))};
}

// Tiles, weeks and days are wrapped in QVariant because the card passes them on as generic lists.
// The index is stored in the card so that a tap can be traced back to its entry.
StatisticsGroupCard groupCard(const QJsonObject& entry, int index)
{
    StatisticsGroupCard card;
    card.cardIndex = index;
    card.title = reply_envelope::asText(objectAt(entry, "group"_L1).value("name"_L1)).value_or(u"-"_s);
    card.subtitle = groupSubtitle(entry);
    card.current = entry.value("is_current"_L1).toBool();
    for (const StatisticsTile& tile : summaryTiles(objectAt(entry, "summary"_L1)))
        card.tiles << QVariant::fromValue(tile);
    const QJsonArray weeks = entry.value("weeks"_L1).toArray();
    card.hasWeeks = !weeks.isEmpty();
    card.weekdays = calendarHeader(weeks);
    for (const QJsonValue& weekValue : weeks) {
        const QJsonObject week = weekValue.toObject();
        StatisticsWeek row;
        row.label = u"Minggu "_s + text(week.value("week"_L1));
        for (const QJsonValue& day : week.value("days"_L1).toArray()) {
            if (day.isObject())
                row.days << QVariant::fromValue(dayCell(day.toObject()));
        }
        card.weeks << QVariant::fromValue(row);
    }
    return card;
}

// Leaves the fields that belong to a day at their defaults; dayDetail() fills those.
StatisticsSheet statInfo(const StatisticsTile& tile)
{
    StatisticsSheet sheet;
    sheet.title = tile.title;
    sheet.value = tile.value;
    sheet.icon = tile.icon;
    sheet.tone = tile.tone;
    sheet.explanation = tile.explanation;
    return sheet;
}

StatisticsSheet dayDetail(const QJsonObject& day)
{
    const QString status = statusOf(day);
    // Goes through dayCell(), so the sheet shows the same emoji, style and dot as the calendar
    // cell.
    const StatisticsDay cell = dayCell(day);
    StatisticsSheet sheet;
    sheet.emoji = cell.emoji;
    sheet.style = cell.style;
    sheet.dotTone = cell.dotTone;
    sheet.title = u"Hari ke-"_s + digits(integerOf(day.value("day"_L1)));
    sheet.menuText = text(day.value("menu_text"_L1));
    const auto scheduled = readDate(day.value("date"_L1));
    sheet.schedule = scheduled ? formatTanggal(*scheduled) : u"-"_s;
    // Shown in the device's time zone, unlike the schedule above. If completed_at is missing or
    // unreadable, attendance keeps its default.
    const auto attended = readLocalDateTime(day.value("completed_at"_L1));
    if (attended)
        sheet.attendance = formatTanggal(attended->date()) + u", pukul "_s + formatJam(attended->time());
    sheet.statusLabel = statusLabel(status);
    sheet.statusTone = int(statusTone(status));
    return sheet;
}

} // namespace member_statistics

// The theme may be null; colors() then uses the light theme and no changes are relayed. Otherwise
// the theme's signal is passed on, so QML reads the colours again.
StatisticsTonesObject::StatisticsTonesObject(AppThemeObject* theme, QObject* parent) : QObject(parent), theme_(theme)
{
    if (theme)
        connect(theme, &AppThemeObject::changed, this, &StatisticsTonesObject::changed);
}

StatisticsTonesObject::~StatisticsTonesObject() = default;

// Takes the theme from the engine's own singleton, so these colours follow the same object as the
// rest of the QML. The engine owns what create() returns, hence no parent.
StatisticsTonesObject* StatisticsTonesObject::create(QQmlEngine* engine, QJSEngine*)
{
    const int typeId = qmlTypeId("Tavelin", 1, 0, "Theme");
    return new StatisticsTonesObject(engine->singletonInstance<AppThemeObject*>(typeId));
}

QVariantList StatisticsTonesObject::colors() const
{
    // Built once, on the first call, and used only when there is no theme.
    static const ThemeData light = AppTheme::light();
    const ThemeData& theme = theme_ ? theme_->current() : light;
    QVariantList colours;
    // A tone's place in the list is its value minus that of success. The loop relies on the
    // enumerators being consecutive from success to outline; a tone added outside that range would
    // get no colour.
    for (int tone = int(member_statistics::Tone::success); tone <= int(member_statistics::Tone::outline); ++tone)
        colours << QVariant::fromValue(member_statistics::toneColor(member_statistics::Tone(tone), theme));
    return colours;
}
