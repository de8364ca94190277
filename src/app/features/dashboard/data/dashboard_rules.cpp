/*
 * Works out what a dashboard card shows for a group: its running day, how many readings are due
 * but unopened, and whether the user owns it. The functions are stateless and take today's date
 * from the caller, so a result depends only on the arguments and the local time zone. Values
 * arrive loosely typed, so they first pass isAbsent(), parseInstant() or integerOf(), which turn
 * missing or unreadable input into none or a fallback instead of an error.
 */
#include "dashboard_rules.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QMetaType>
#include <QSet>

namespace dashboard_rules {

namespace {

bool isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

bool isAbsent(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined();
}

// An integer of the reply: a number (cut toward zero) or a text of digits;
// `fallback` otherwise.
int integerOf(const QJsonValue& value, int fallback)
{
    if (value.isDouble())
        return int(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        // " 3 " gives 3, while "3a" fails the conversion and gives the fallback.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

} // namespace

std::optional<QDateTime> parseInstant(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Ten characters can only be a bare date, which becomes the start of that day in local time.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return date.startOfDay();
        return std::nullopt;
    }
    QString normalised = text;
    // A space between date and time is replaced by the "T" of ISO 8601.
    if (normalised.size() > 10 && normalised.at(10) == QLatin1Char(' '))
        normalised[10] = QLatin1Char('T');
    const QDateTime instant = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    return instant;
}

std::optional<int> dayChipNumber(const QVariantMap& group, QDate today)
{
    const QVariant value = group.value(QStringLiteral("start_date"));
    if (isAbsent(value))
        return std::nullopt;
    const auto start = parseInstant(value.toString());
    if (!start)
        return std::nullopt;
    // The date as written, or the UTC date of a text with a zone.
    const QDate day = start->timeSpec() == Qt::LocalTime ? start->date() : start->toUTC().date();
    const qint64 days = day.daysTo(today);
    // A group that starts in the future has no day number yet.
    if (days < 0)
        return std::nullopt;
    // The start day itself is day 1: a start on the 5th seen on the 7th is 2 days back and gives
    // 3.
    return int(days + 1);
}

QString dayChipText(const QVariantMap& group, QDate today)
{
    const auto day = dayChipNumber(group, today);
    return day ? QStringLiteral("Hari ke-") + QString::number(*day) : QString();
}

int unopenedReadings(const QVariantMap& group, const QJsonObject& reply, QDate today)
{
    const QVariant startValue = group.value(QStringLiteral("start_date"));
    const bool startKnown = !isAbsent(startValue);
    qint64 daysSinceStart = 0;  // a start that is not a date counts as today
    if (startKnown) {
        if (const auto start = parseInstant(startValue.toString()))
            daysSinceStart = start->toLocalTime().date().daysTo(today);
    }

    int count = 0;
    for (const QJsonValue& element : reply.value(QLatin1String("kata_pengantars")).toArray()) {
        const QJsonObject introduction = element.toObject();
        const int daysBefore = integerOf(introduction.value(QLatin1String("days_before")), 1);
        // With days_before 1, an introduction is due from the day before the start: -1 is not
        // below -1, but -2 is and gets skipped. Without a start date everything counts as due.
        if (startKnown && daysSinceStart < -qint64(daysBefore))
            continue;
        if (isAbsent(introduction.value(QLatin1String("opened_at"))))
            ++count;
    }

    QSet<int> dueDays;
    QSet<int> openedDays;
    for (const QJsonValue& element : reply.value(QLatin1String("data")).toArray()) {
        const QJsonObject part = element.toObject();
        // A part without a readable day gets 9999, which keeps it from being due for years once
        // the start is known.
        const int day = integerOf(part.value(QLatin1String("day")), 9999);
        // Day 3 is due from two days after the start. Widening before the subtraction avoids an
        // int overflow.
        if (startKnown && daysSinceStart < qint64(day) - 1)
            continue;
        dueDays.insert(day);
        if (!isAbsent(part.value(QLatin1String("opened_at"))))
            openedDays.insert(day);
    }
    // Readings count per day, not per part: one opened part marks its whole day as opened. Due
    // days 1 and 2 with a part of day 1 opened add 1.
    for (const int day : std::as_const(dueDays)) {
        if (!openedDays.contains(day))
            ++count;
    }
    return count;
}

bool isOwner(const QVariantMap& group)
{
    const QVariant value = group.value(QStringLiteral("is_owner"));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Only the number 1 means owner; a text "1" or a missing value falls to the default and
        // gives false.
        return value.toDouble() == 1;
    default:
        return false;
    }
}

} // namespace dashboard_rules
