/*
 * Reads loosely typed menu records and works out their icons, and computes where a dragged card
 * lands. integerOf and textOf turn raw values into typed ones, and the icon functions pass the
 * emoji choice on to reading_day_emoji.
 */
#include "menu_reading.h"

#include "features/group/presentation/utils/reading_day_emoji.h"

#include <QMetaType>

#include <cmath>

using namespace Qt::StringLiterals;

namespace menu_reading {

QString fallbackIcon()
{
    return reading_day_emoji::fallbackEmoji.toString();
}

std::optional<qint64> integerOf(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Below 9.0e15 a double still holds each whole number exactly and fits qint64. So 3.0
        // gives 3, while 3.5, infinity and NaN give none.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> textOf(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Goes before the general conversion so that a double 5.0 reads "5".
    if (const auto whole = integerOf(record, key))
        return QString::number(*whole);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"true"_s : u"false"_s;
    return value.toString();
}

QString defaultIcon(const QVariantMap& record)
{
    // Ignores the record's own icon. Day 3 gives table entry 2; day 0 is an integer too, but
    // readingDayEmoji answers it with the open book.
    if (const auto day = integerOf(record, u"day"_s))
        return reading_day_emoji::readingDayEmoji(*day);
    return fallbackIcon();
}

QString currentIcon(const QVariantMap& record)
{
    return reading_day_emoji::readingItemEmoji(record);
}

bool hasCustomIcon(const QVariantMap& record)
{
    const auto icon = textOf(record, u"icon"_s);
    return icon && !icon->isEmpty();
}

bool hasPrologue(const QVariantMap& record)
{
    const QVariant value = record.value(u"has_prologue"_s);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QString introductionIcon(const QVariantMap& introduction)
{
    // Works on a copy, so the caller's record doesn't gain the flag. With it set, readingItemEmoji
    // doesn't reach a "day" the record may have.
    QVariantMap asIntroduction = introduction;
    asIntroduction.insert(QStringLiteral("is_kata_pengantar"), true);
    return reading_day_emoji::readingItemEmoji(asIntroduction);
}

QStringList recommendedIcons()
{
    QStringList icons;
    icons.reserve(int(reading_day_emoji::dayEmojis.size()));
    for (const QStringView emoji : reading_day_emoji::dayEmojis)
        icons << emoji.toString();
    return icons;
}

} // namespace menu_reading

namespace menu_reorder {

std::optional<int> landingIndex(int from, int reportedTo, int count)
{
    // reportedTo may equal count, which means a drop after the last card.
    if (from < 0 || from >= count || reportedTo < 0 || reportedTo > count)
        return std::nullopt;
    // With 5 cards, 1 dropped at 4 lands on 3, and 3 dropped at 1 lands on 1. Dropping 2 at 2 or
    // at 3 leaves it in place and gives none.
    const int landing = from < reportedTo ? reportedTo - 1 : reportedTo;
    if (landing == from)
        return std::nullopt;
    return landing;
}

} // namespace menu_reorder
