/*
 * Carries what the reading page needs through the navigator's untyped argument map and back. The
 * two conversions mirror each other, so a key has to be spelled the same in both, and a new field
 * needs a line in each. The reading travels as a shared pointer inside a QVariant.
 */
#pragma once

#include "core/navigation/app_routes.h"
#include "core/navigation/route_arguments.h"
#include "features/group/data/reading_item.h"

#include <QMetaType>
#include <QVariant>

// Lets QVariant hold the pointer type, which both conversions below depend on.
Q_DECLARE_METATYPE(ReadingItem::Ptr)

// ReadingDetailScreen(reading, dateLabel, title, groupId, isLate, emoji,
// hasLeftGroup). `reading` is the readings list's own item, never a copy:
// the page writes "opened_at" into it, and the list shows that afterwards.
struct ReadingDetailArgs
{
    static const QString& routeName() { return routes::readingDetail; }
    ReadingItem::Ptr reading;
    QString dateLabel;
    QString title;
    QString groupId;
    bool isLate = false;
    QString emoji;
    bool hasLeftGroup = false;

    QVariantMap toArguments() const
    {
        return {{QStringLiteral("reading"), QVariant::fromValue(reading)},
                {QStringLiteral("dateLabel"), dateLabel},
                {QStringLiteral("title"), title},
                {QStringLiteral("groupId"), groupId},
                {QStringLiteral("isLate"), isLate},
                {QStringLiteral("emoji"), emoji},
                {QStringLiteral("hasLeftGroup"), hasLeftGroup}};
    }
    static ReadingDetailArgs fromArguments(const QVariantMap& arguments)
    {
        ReadingDetailArgs args;
        args.reading = arguments.value(QStringLiteral("reading")).value<ReadingItem::Ptr>();
        // A missing entry or one of another type yields a null pointer. A new item replaces it,
        // because the page dereferences the reading without checking.
        if (!args.reading)
            args.reading = ReadingItem::create();
        args.dateLabel = arguments.value(QStringLiteral("dateLabel")).toString();
        args.title = arguments.value(QStringLiteral("title")).toString();
        args.groupId = arguments.value(QStringLiteral("groupId")).toString();
        args.isLate = arguments.value(QStringLiteral("isLate")).toBool();
        args.emoji = arguments.value(QStringLiteral("emoji")).toString();
        args.hasLeftGroup = arguments.value(QStringLiteral("hasLeftGroup")).toBool();
        return args;
    }
    bool operator==(const ReadingDetailArgs&) const = default;
};
