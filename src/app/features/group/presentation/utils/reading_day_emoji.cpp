/*
 * Picks the emoji shown before a reading. readingItemEmoji tries the record's own icon, then the
 * introduction marks, then the day, and hands a day to readingDayEmoji. That function reads a
 * table index from a process-wide sequence, which extendTo lengthens on demand from a hash of the
 * day number and the six entries before it. Since each entry depends on earlier ones, a day can't
 * be computed alone: all days up to it must be in the sequence first.
 */
#include "features/group/presentation/utils/reading_day_emoji.h"

#include "features/group/data/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace reading_day_emoji {

// The sequence stores positions in this table, and its length is the modulus of the hash.
// Reordering, adding or removing an entry therefore changes the emoji of existing days.
const std::array<QStringView, 60> dayEmojis = {
    u"\U0001F4D6", // 0 📖
    u"\U00002728", // 1 ✨
    u"\U0001F54A\U0000FE0F", // 2 🕊️
    u"\U0001F33F", // 3 🌿
    u"\U0001F305", // 4 🌅
    u"\U0001F4A1", // 5 💡
    u"\U0001F33B", // 6 🌻
    u"\U0001F64F", // 7 🙏
    u"\U0001F525", // 8 🔥
    u"\U0001F4A7", // 9 💧
    u"\U0001F3D4\U0000FE0F", // 10 🏔️
    u"\U000026FA", // 11 ⛺
    u"\U00002693", // 12 ⚓
    u"\U0001F451", // 13 👑
    u"\U0000271D\U0000FE0F", // 14 ✝️
    u"\U0001F347", // 15 🍇
    u"\U0001F35E", // 16 🍞
    u"\U0001F6E1\U0000FE0F", // 17 🛡️
    u"\U00002694\U0000FE0F", // 18 ⚔️
    u"\U0001F981", // 19 🦁
    u"\U0001F308", // 20 🌈
    u"\U00002B50", // 21 ⭐
    u"\U0001F319", // 22 🌙
    u"\U00002600\U0000FE0F", // 23 ☀️
    u"\U0001F30A", // 24 🌊
    u"\U0001F33E", // 25 🌾
    u"\U0001F333", // 26 🌳
    u"\U0001F338", // 27 🌸
    u"\U0001F33A", // 28 🌺
    u"\U0001F337", // 29 🌷
    u"\U0001F340", // 30 🍀
    u"\U0001F33C", // 31 🌼
    u"\U0001FA94", // 32 🪔
    u"\U0001F56F\U0000FE0F", // 33 🕯️
    u"\U0001F4DC", // 34 📜
    u"\U0001F3FA", // 35 🏺
    u"\U0001F411", // 36 🐑
    u"\U0001F41F", // 37 🐟
    u"\U0001F985", // 38 🦅
    u"\U0001F426", // 39 🐦
    u"\U0001F331", // 40 🌱
    u"\U0001F377", // 41 🍷
    u"\U0001FAD2", // 42 🫒
    u"\U0001F36F", // 43 🍯
    u"\U0001FAA8", // 44 🪨
    u"\U0001F5DD\U0000FE0F", // 45 🗝️
    u"\U0001F48E", // 46 💎
    u"\U0001F3BA", // 47 🎺
    u"\U0001FA95", // 48 🪕
    u"\U000026F0\U0000FE0F", // 49 ⛰️
    u"\U0001F3DE\U0000FE0F", // 50 🏞️
    u"\U0001F304", // 51 🌄
    u"\U0001F30C", // 52 🌌
    u"\U00002764\U0000FE0F", // 53 ❤️
    u"\U0001F49B", // 54 💛
    u"\U0001F499", // 55 💙
    u"\U0001F49C", // 56 💜
    u"\U0001F90D", // 57 🤍
    u"\U0001F54D", // 58 🕍
    u"\U000026EA", // 59 ⛪
};

namespace {

// Must stay below the table size, or the search for a free entry in extendTo might not end.
constexpr int kWindow = 6;

// Table index per menu day (entry k is day k + 1). Grows in day order only and
// lives for the process; every run rebuilds the same sequence. Only the
// interface thread calls in.
std::vector<std::uint8_t>& daySequence()
{
    // The first week is fixed as entries 0 to 6, so the hash decides from day 8 on.
    static std::vector<std::uint8_t> sequence{0, 1, 2, 3, 4, 5, 6};
    return sequence;
}

// Multiplies and folds the high bits into the low ones, so that neighbouring days land far apart
// in the table. Unsigned 32-bit arithmetic wraps by definition, which keeps the result equal on
// every platform.
std::uint32_t dayHash(std::uint32_t n)
{
    std::uint32_t h = n * 0x9E3779B1u;
    h ^= h >> 16;
    h *= 0x045D9F3Bu;
    h ^= h >> 16;
    return h;
}

void extendTo(std::vector<std::uint8_t>& sequence, std::size_t days)
{
    while (sequence.size() < days) {
        const auto n = static_cast<std::uint32_t>(sequence.size() + 1);
        // Taken anew in each pass, because push_back can invalidate iterators.
        const auto windowBegin = sequence.end() - std::min<std::ptrdiff_t>(kWindow, sequence.size());
        const auto taken = [&](std::uint8_t d) {
            return std::find(windowBegin, sequence.end(), d) != sequence.end();
        };
        // Day 8 hashes to 2870028240, which is 0 modulo 60. The window then holds 1 to 6, so entry
        // 0 is free and day 8 shows the same emoji as day 1.
        auto d = static_cast<std::uint8_t>(dayHash(n) % dayEmojis.size());
        // Steps to the next entry, from 59 back to 0, until one is outside the window. At most 6
        // of the 60 are taken, so it ends.
        while (taken(d))
            d = static_cast<std::uint8_t>((d + 1) % dayEmojis.size());
        sequence.push_back(d);
    }
}

// An icon as text; an object or a list as its compact JSON text.
QString iconText(const QVariant& icon)
{
    // QVariant::toString gives an empty string for a map or list, which would pass for a missing
    // icon. An empty map becomes "{}" and counts as an icon.
    if (icon.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(icon.toMap())).toJson(QJsonDocument::Compact));
    if (icon.typeId() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(icon.toList())).toJson(QJsonDocument::Compact));
    return icon.toString();
}

} // namespace

QString readingDayEmoji(qint64 day)
{
    // Checked before the cast to size_t, where a negative day would become a huge length.
    if (day < 1 || day > kMaxSequencedDay)
        return fallbackEmoji.toString();
    auto& sequence = daySequence();
    extendTo(sequence, static_cast<std::size_t>(day));
    return dayEmojis[sequence[static_cast<std::size_t>(day) - 1]].toString();
}

QString readingItemEmoji(const QVariantMap& item)
{
    const QVariant icon = item.value(QStringLiteral("icon"));
    if (!json_values::isNull(icon)) {
        const QString text = iconText(icon);
        if (!text.trimmed().isEmpty())
            return text;
    }
    const QVariant introduction = item.value(QStringLiteral("is_kata_pengantar"));
    const QVariant type = item.value(QStringLiteral("type"));
    // Types are compared strictly: a number 1 or the text "true" doesn't mark an introduction.
    // This comes before the day, so an introduction that carries a day still gets the open book.
    if ((introduction.typeId() == QMetaType::Bool && introduction.toBool())
        || (type.typeId() == QMetaType::QString && type.toString() == QLatin1String("kata_pengantar")))
        return fallbackEmoji.toString();
    const QVariant day = item.value(QStringLiteral("day"));
    if (json_values::isInteger(day))
        return readingDayEmoji(day.toLongLong());
    return fallbackEmoji.toString();
}

} // namespace reading_day_emoji
