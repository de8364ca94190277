#pragma once

// The reactions of a chat message as the chat shows them: the quick
// reactions of the message menu, the badge under a bubble (its distinct
// emojis and count) and the rows of the reaction details sheet.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace chat_reactions {

// The six quick reactions of the message menu, in this order; the heart is
// U+2764 U+FE0F.
QStringList quickReactions();

// Texts of the message menu and the details sheet.
inline const QString replyText = QStringLiteral("Reply");
inline const QString copyText = QStringLiteral("Copy");
inline const QString someone = QStringLiteral("Seseorang");
inline const QString failedText = QStringLiteral("Gagal memberi reaksi");
// Accessible names of the menu's add button and the badge.
inline const QString moreReactionsLabel = QStringLiteral("Reaksi lain");
inline const QString badgeLabel = QStringLiteral("Reaksi");

// The entries of a message's "reactions" (absent or not a list: none).
QList<QJsonObject> entriesOf(const QJsonObject& item);

// The distinct emojis of the entries in order of first appearance (an absent
// emoji counts as "").
QStringList distinctEmojis(const QList<QJsonObject>& entries);

// The details sheet's title: "1 Reaction", "2 Reactions".
QString detailsTitle(int count);

// One row of the details sheet per entry, in list order: "name" (the user's
// name, "Seseorang" without one), "initial", "avatarUrl" (none without a
// user), "time" ("HH:mm" local, "" when absent or unparsable) and "emoji".
QVariantList detailRows(const QList<QJsonObject>& entries, const QString& apiBaseUrl);

} // namespace chat_reactions
