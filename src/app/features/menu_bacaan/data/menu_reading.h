#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One day of the shared reading menu: a string-keyed record exactly as the
// server sends it in GET "/admin/menu-readings" ("id", "menu_id", "day",
// "menu_text", "icon", "has_prologue", "prologue_text" and the scripture
// range "start_book_id" ... "end_verse"). The editor keeps the maps and
// changes "day" (reordering) and "icon" (icon change) in place.
namespace menu_reading {

// The open book, for a record without an integer day.
QString fallbackIcon();

// The day's default emoji: the day emoji of an integer "day", else "📖".
QString defaultIcon(const QVariantMap& record);
// The emoji the card shows: its own non-blank "icon", else the day's.
QString currentIcon(const QVariantMap& record);
// The record has an icon of its own: "icon" as text is present and not empty.
bool hasCustomIcon(const QVariantMap& record);
// "has_prologue" is exactly true.
bool hasPrologue(const QVariantMap& record);
// A value of the record in text form (numbers without a fraction as
// integers); none when absent or null.
std::optional<QString> textOf(const QVariantMap& record, const QString& key);
// An integer value of the record; none when absent, null or not a whole number.
std::optional<qint64> integerOf(const QVariantMap& record, const QString& key);

// The emojis offered first by the icon sheet: the 60 day emojis in order.
QStringList recommendedIcons();

// The emoji an introduction shows: its own non-blank "icon", else the
// introductions' default.
QString introductionIcon(const QVariantMap& introduction);

} // namespace menu_reading

// The arithmetic of one drag of the reading menu. The list reports the card
// at `from` dropped at `to`, counted before the card is taken out.
namespace menu_reorder {

// The index the card lands on once it is taken out (`to` lowered by one
// when it lies after `from`); none when the card stays where it was.
std::optional<int> landingIndex(int from, int reportedTo, int count);

// Moves the record at `from` to `landing` and gives every position its
// old day back: the record now at i carries the "day" of `before[i]`.
template <typename Entry, typename DayOf, typename SetDay>
QList<Entry> moved(const QList<Entry>& before, int from, int landing, DayOf dayOf, SetDay setDay)
{
    QList<Entry> after = before;
    after.move(from, landing);
    for (int i = 0; i < after.size(); ++i)
        setDay(after[i], dayOf(before.at(i)));
    return after;
}

} // namespace menu_reorder
