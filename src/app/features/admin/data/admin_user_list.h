#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The account list of the user administration as pure functions: each
// record's derived fields (read once when the list arrives), the search,
// the counts and the filters that run at every keystroke.
namespace admin_user_list {

// One account as the list works with it; `record` stays as the server sent it.
struct Entry
{
    QJsonObject record;
    QString id;          // `id` as text
    QString nameLower;   // `name` in lower case; empty when absent
    QString phone;       // PhoneFormatter.format of `phone_number`
    QString status;      // `device.device_status`, "unknown" when absent
    bool android = false;
    bool ios = false;
};

Entry entryOf(const QJsonObject& record);
QList<Entry> entriesOf(const QList<QJsonObject>& records);

// `device.device_status` as text, "unknown" when absent.
QString statusOf(const QJsonObject& record);
// `device.platforms`, empty when absent.
QStringList platformsOf(const QJsonObject& record);
// `is_blocked` is true or the number 1.
bool isBlocked(const QJsonObject& record);
// `role` as text, "member" when absent.
QString roleOf(const QJsonObject& record);

struct Query
{
    QString search;
    std::optional<QString> status;
    std::optional<QString> platform;  // "android" or "ios"
    QString ownId;                    // "" hides nobody
};

struct Counts
{
    QHash<QString, int> perStatus;
    int android = 0;
    int ios = 0;
    int total = 0;

    int of(const QString& status) const { return perStatus.value(status); }
};

struct Result
{
    Counts counts;           // over the searched list
    QList<qsizetype> shown;  // positions in the entries, in order
};

// Name (lower case) contains the query, else the formatted query (when not
// empty) is found in the formatted number.
bool matches(const Entry& entry, const QString& queryLower, const QString& queryPhone);
Result apply(const QList<Entry>& entries, const Query& query);

// The role's colour (the table of the role badges) and its card icon.
QColor roleIdentityColor(const QString& role, bool isDark);
QString roleIcon(const QString& role);
// Text on a filled chip: black at 87 % when the fill's relative luminance is
// above 0.179, else white.
QColor onChipFill(const QColor& fill);

// Rows of the list for `count` cards in `columns` columns.
int rowCount(int count, int columns);
// Two columns on a tablet window (600 and wider) with 1000 or more to lay
// out in; one otherwise.
int columnsFor(double windowWidth, double availableWidth);

} // namespace admin_user_list
