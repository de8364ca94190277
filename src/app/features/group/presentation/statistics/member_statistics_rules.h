#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the member statistics page shows of its reply, worked out without
// networking or QML: figures, dates, status names and colours, the cards and
// the layout by width.
namespace member_statistics {

inline const QString title = QStringLiteral("Statistik Anggota");
inline const QString loadFailedText = QStringLiteral("Gagal memuat statistik.");
inline const QString noDataText = QStringLiteral("Tidak ada data.");
inline const QString retryLabel = QStringLiteral("Coba Lagi");
inline const QString fallbackName = QStringLiteral("Anggota");
inline const QString noWeeksText = QStringLiteral("Belum ada bacaan.");
inline const QString currentGroupText = QStringLiteral("Grup ini");
inline const QString scheduleLabel = QStringLiteral("Jadwal baca");
inline const QString attendanceLabel = QStringLiteral("Absen");
inline const QString statusRowLabel = QStringLiteral("Status");

// The colours of figures, tiles and statuses; the theme shown decides the
// values (toneColor).
enum class Tone { success = 0, error, warning, purple, teal, blue, primary, brand, outline };
QColor toneColor(Tone tone, const ThemeData& theme);

// How a day's emoji is drawn.
enum class DayStyle {
    dotted = 0,  // full colour with a round dot (on time, late and unknown statuses)
    faded,       // missed: 40 % opacity
    grey,        // upcoming or no status: grey at 25 % opacity
};

// A JSON number taken as an integer (a fraction truncated); 0 for anything else.
qint64 integerOf(const QJsonValue& value);
// n of `given` as a whole percentage, halves away from zero: "67%"; "0%" when
// nothing was given.
QString percentage(qint64 n, qint64 given);
// The digits with "." before every group of three from the right: "1.234.567".
QString thousands(qint64 n);

// A date or date-time text read leniently (a date, or the date part of a
// date-time, not converted); none when unreadable.
std::optional<QDate> readDate(const QJsonValue& value);
// A date-time text in local time; none when unreadable.
std::optional<QDateTime> readLocalDateTime(const QJsonValue& value);
// "Senin, 5 Agustus 2024".
QString formatTanggal(QDate date);
// "07.05".
QString formatJam(QTime time);
// "Sen" … "Min" of a date text; "" when unreadable.
QString shortWeekday(const QJsonValue& date);
// The weekday header of the calendar: the short names of the first week's
// days; empty when there is no week or every name is empty.
QStringList calendarHeader(const QJsonArray& weeks);

// A day's status, "upcoming" when absent.
QString statusOf(const QJsonObject& day);
QString statusLabel(const QString& status);
Tone statusTone(const QString& status);
DayStyle dayStyle(const QString& status);
// The dot's colour of a full-colour day: error for "late", else success.
Tone dotTone(const QString& status);

// The shown name: the reply's user name, else the caller's, else "Anggota".
QString displayName(const QJsonObject& user, const std::optional<QString>& fallback);
// The avatar's address (the chat's storage rule), "" for none.
QString pictureUrl(const QJsonObject& user, const std::optional<QString>& fallback, const QString& apiBaseUrl);

// The group entries of the reply: its "groups", or, when that is absent or
// empty, the top-level "group", "summary" and "weeks" as the current group.
QList<QJsonObject> groupEntries(const QJsonObject& data);
// "Grup ini • Mulai 2026-01-05 • 12 dibaca".
QString groupSubtitle(const QJsonObject& entry);

} // namespace member_statistics

// One of the six overall figures.
struct StatisticsFigure
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsFigure)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int tone MEMBER tone)
public:
    QString key;
    QString label;
    QString value;
    QString icon;
    int tone = 0;
    bool operator==(const StatisticsFigure&) const = default;
};

// One summary tile of a group card (its value as plain digits).
struct StatisticsTile
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsTile)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int tone MEMBER tone)
public:
    QString title;
    QString value;
    QString icon;
    int tone = 0;
    QString explanation;
    bool operator==(const StatisticsTile&) const = default;
};

// One day of a week row.
struct StatisticsDay
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsDay)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(int style MEMBER style)
    Q_PROPERTY(int dotTone MEMBER dotTone)
public:
    QString emoji;
    int style = 0;
    int dotTone = 0;
    bool operator==(const StatisticsDay&) const = default;
};

// One week row: "Minggu <week>" and its days.
struct StatisticsWeek
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsWeek)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QVariantList days MEMBER days)
public:
    QString label;
    QVariantList days;  // StatisticsDay
    bool operator==(const StatisticsWeek&) const = default;
};

// One group card.
struct StatisticsGroupCard
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsGroupCard)
    Q_PROPERTY(int cardIndex MEMBER cardIndex)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool current MEMBER current)
    Q_PROPERTY(QVariantList tiles MEMBER tiles)
    Q_PROPERTY(QStringList weekdays MEMBER weekdays)
    Q_PROPERTY(QVariantList weeks MEMBER weeks)
    Q_PROPERTY(bool hasWeeks MEMBER hasWeeks)
public:
    int cardIndex = 0;
    QString title;
    QString subtitle;
    bool current = false;
    QVariantList tiles;     // StatisticsTile
    QStringList weekdays;   // the calendar header; empty: none
    QVariantList weeks;     // StatisticsWeek
    bool hasWeeks = false;
    bool operator==(const StatisticsGroupCard&) const = default;
};

// What an open sheet shows: a total's explanation or a day's detail.
struct StatisticsSheet
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsSheet)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int tone MEMBER tone)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(int style MEMBER style)
    Q_PROPERTY(int dotTone MEMBER dotTone)
    Q_PROPERTY(QString menuText MEMBER menuText)
    Q_PROPERTY(QString schedule MEMBER schedule)
    Q_PROPERTY(QString attendance MEMBER attendance)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel)
    Q_PROPERTY(int statusTone MEMBER statusTone)
public:
    QString title;
    QString value;
    QString icon = QStringLiteral("check_circle");  // an icon that exists before any sheet opened
    int tone = 0;
    QString explanation;
    QString emoji;
    int style = 0;
    int dotTone = 0;
    QString menuText;
    QString schedule;
    QString attendance;  // "" without a readable completed_at
    QString statusLabel;
    int statusTone = 0;
    bool operator==(const StatisticsSheet&) const = default;
};

// Where the statistics list places its parts for an available width.
struct StatisticsLayout
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsLayout)
    Q_PROPERTY(bool tablet MEMBER tablet)
    Q_PROPERTY(double sideMargin MEMBER sideMargin)
    Q_PROPERTY(double topMargin MEMBER topMargin)
    Q_PROPERTY(double bottomMargin MEMBER bottomMargin)
    Q_PROPERTY(double contentWidth MEMBER contentWidth)
    Q_PROPERTY(int tileColumns MEMBER tileColumns)
    Q_PROPERTY(double tileWidth MEMBER tileWidth)
    Q_PROPERTY(int cardColumns MEMBER cardColumns)
    Q_PROPERTY(double spacing MEMBER spacing)
    Q_PROPERTY(double emojiSize MEMBER emojiSize)
    Q_PROPERTY(double weekLabelWidth MEMBER weekLabelWidth)
public:
    bool tablet = false;
    double sideMargin = 16;
    double topMargin = 20;
    double bottomMargin = 32;
    double contentWidth = 0;
    int tileColumns = 0;       // 0: the figures are rows in one box
    double tileWidth = 0;
    int cardColumns = 1;
    double spacing = 12;
    double emojiSize = 22;
    double weekLabelWidth = 64;
    bool operator==(const StatisticsLayout&) const = default;
};

namespace member_statistics {
// The layout for a page `width` wide: margins 16 (narrow) or the larger of
// 24 and half the excess over 1080 (wide); tiles three per row from an
// available width of 900, else two; cards two per row from 900 on wide windows.
StatisticsLayout layoutFor(double width);

// The six overall figures of `overall`.
QList<StatisticsFigure> overallFigures(const QJsonObject& overall);
// The four summary tiles of a group entry's `summary`, with explanations.
QList<StatisticsTile> summaryTiles(const QJsonObject& summary);
// A day's cell.
StatisticsDay dayCell(const QJsonObject& day);
// A group entry as its card (`index` in reply order).
StatisticsGroupCard groupCard(const QJsonObject& entry, int index);
// A total's explanation sheet.
StatisticsSheet statInfo(const StatisticsTile& tile);
// A day's detail sheet: "Hari ke-<day>", the schedule ("-" when unreadable),
// the attendance in local time ("" without one) and the status.
StatisticsSheet dayDetail(const QJsonObject& day);
} // namespace member_statistics

// The tones' colours in the theme shown, for QML: `StatisticsTones.colors[tone]`.
class AppThemeObject;
class QQmlEngine;
class QJSEngine;
class StatisticsTonesObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StatisticsTones)
    QML_SINGLETON
    Q_PROPERTY(QVariantList colors READ colors NOTIFY changed)
public:
    // No default constructor: Qt 6.4 would prefer it to create().
    explicit StatisticsTonesObject(AppThemeObject* theme, QObject* parent = nullptr);
    ~StatisticsTonesObject() override;
    static StatisticsTonesObject* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QVariantList colors() const;

signals:
    void changed();

private:
    QPointer<AppThemeObject> theme_;
};
