/*
 * Turns a page's arguments into lines of text for display.
 */
#include "placeholder_text.h"

#include <QJsonDocument>
#include <QJsonValue>

QStringList PlaceholderText::argumentLines(const QVariantMap& arguments)
{
    QStringList lines;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const QVariant& value = it.value();
        // toString gives no text for a map or list, hence the JSON: a list of 1 and 2 under "ids"
        // becomes "ids: [1,2]".
        const bool nested = value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList;
        const QString text = nested ? QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact))
                                    : value.toString();
        lines << it.key() + QStringLiteral(": ") + text;
    }
    return lines;
}
