#pragma once

#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <array>

// The emoji that stands before a reading's name. A menu day without an icon of
// its own gets one from a fixed table, chosen by a per-day sequence that is the
// same on every machine and in every run and never repeats any of the six days
// before it.
namespace reading_day_emoji {

// The table of day emojis, also the recommended row of the icon picker. Some
// entries end with the variation selector U+FE0F, which belongs to them.
extern const std::array<QStringView, 60> dayEmojis;

// The open book, for readings without a day of their own.
inline constexpr QStringView fallbackEmoji = u"\U0001F4D6";

// Days past this one get "📖": no menu runs that long, and the sequence of a
// day sent by mistake (say 2^31 - 1) would hold the interface for minutes.
inline constexpr int kMaxSequencedDay = 1'000'000;

// The emoji of menu day `day` (1 = the first day); "📖" below 1.
QString readingDayEmoji(qint64 day);

// The emoji of a reading item or any record shaped like one: its own non-blank
// "icon" (untrimmed; an object or a list counts as its compact JSON text),
// "📖" for an introduction ("is_kata_pengantar" true or "type"
// "kata_pengantar"), the day emoji of an integer "day" (any size), else "📖".
QString readingItemEmoji(const QVariantMap& item);

} // namespace reading_day_emoji
