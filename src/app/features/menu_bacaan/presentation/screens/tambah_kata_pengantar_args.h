#pragma once

#include "core/navigation/route_arguments.h"

#include <QVariantMap>

#include <optional>

namespace routes {
inline const QString tambahKataPengantar = QStringLiteral("TambahKataPengantarPage");
} // namespace routes

// TambahKataPengantarPage(item): the introduction form; without an item it
// adds one, with the record (as the server sent it) it edits or deletes it.
// Closes with true after a save or a delete.
struct TambahKataPengantarArgs
{
    static const QString& routeName() { return routes::tambahKataPengantar; }
    std::optional<QVariantMap> item;

    QVariantMap toArguments() const
    {
        return item ? QVariantMap{{QStringLiteral("item"), *item}} : QVariantMap{};
    }
    static TambahKataPengantarArgs fromArguments(const QVariantMap& arguments)
    {
        if (!arguments.contains(QStringLiteral("item")))
            return {};
        return {arguments.value(QStringLiteral("item")).toMap()};
    }
    bool operator==(const TambahKataPengantarArgs&) const = default;
};
