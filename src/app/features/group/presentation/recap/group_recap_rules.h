#pragma once

#include "core/navigation/app_routes.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One row of the recap list as RecapMemberRow shows it.
struct RecapRow
{
    Q_GADGET
    QML_VALUE_TYPE(recapRow)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(int rank MEMBER rank)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString emojis MEMBER emojis)
public:
    QString key;
    int rank = 0;
    QString name;
    QString emojis;
    bool operator==(const RecapRow&) const = default;
};

// The recap's decisions, without networking or QML.
namespace group_recap {

inline const QString searchHint = QStringLiteral("Cari nama anggota");
inline const QString noMatchText = QStringLiteral("Anggota tidak ditemukan.");
inline const QString noMembersText = QStringLiteral("Belum ada anggota.");
inline const QString loadFailedText = QStringLiteral("Gagal memuat rekap grup.");
inline const QString connectionFailedText = QStringLiteral("Gagal memuat rekap grup. Periksa koneksi Anda.");
inline const QString retryLabel = QStringLiteral("Coba Lagi");

// The members whose name (lower case; "" without one) contains the trimmed
// search text in lower case, in order; all of them for a blank search.
QList<QJsonObject> filteredMembers(const QList<QJsonObject>& members, const QString& searchText);
// The emojis of the member's current week, joined without separator.
QString rowEmojis(const QJsonObject& member);
// The member's name, "-" without one.
QString rowName(const QJsonObject& member);
// The rows of a shown list, ranked from 1.
QList<RecapRow> rowsOf(const QList<QJsonObject>& shown);
// The text under the search field when the list is empty; "" otherwise.
QString emptyText(const QList<QJsonObject>& shown, const QString& searchText);
// The statistics page of a member; none without a user id.
std::optional<MemberStatisticsArgs> statisticsOf(const QString& groupId, const QJsonObject& member);

} // namespace group_recap
