/*
 * Serves the group list and the signed-in user, and keeps the membership that other parts of the
 * demo server ask about and change. A constant table holds the starting groups. Joins and leaves
 * are recorded beside it, and isDemoMember combines the three into one answer. Groups created at
 * run time are finished records in a list of their own, so the membership functions do not know
 * them.
 */
#include "demo_groups.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "fake_api_server.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

// One row of the fixed table, filled by position. The `members` total is only a number to show and
// is not tied to memberIds: group 101 shows 24 members and names three accounts.
struct DemoGroup
{
    int id;
    const char* name;
    const char* description;  // nullptr: none
    int members;
    int moderators;
    int startInDays;  // from today; negative: started
    bool active;
    bool archived;
    int owner;               // the demo user who made it
    QList<int> memberIds;    // demo users in it
    QList<int> leftIds;      // demo users who left it
    int unread;
};

const QList<DemoGroup>& groups()
{
    static const QList<DemoGroup> all{
        {101, "Grup Baca Pagi", "Membaca Injil bersama setiap pagi sebelum bekerja.", 24, 2, -12, true, false, 2, {1, 2, 3}, {}, 3},
        {102, "Pemuda Sion", "Komunitas pemuda yang membaca Alkitab setahun.", 76, 4, 0, true, false, 3, {1, 3}, {}, 0},
        {103, "Keluarga Berkat", nullptr, 8, 1, 5, true, false, 2, {2}, {}, 0},
        {104, "Wanita Bijak", "Bacaan Amsal dan Mazmur untuk kaum ibu.", 45, 3, -40, false, false, 3, {1, 3}, {}, 1},
        {105, "Arsip Retret 2025", "Grup retret yang sudah selesai.", 12, 1, -300, true, true, 2, {2, 3}, {1}, 0},
        {106, "Sekolah Minggu Guru", "Persiapan bahan mengajar setiap pekan.", 9, 1, -3, true, false, 3, {3}, {}, 0},
        {107, "Doa Malam", "Membaca satu pasal dan berdoa bersama pukul 21.00.", 150, 6, 14, true, false, 2, {1, 2}, {}, 0},
        // The groups of the dashboard's pending invitations.
        {201, "Persekutuan Doa Subuh", "Membaca Mazmur dan berdoa bersama sebelum matahari terbit.", 18, 2, -6, true,
         false, 2, {}, {}, 0},
        {202, "Kelompok Tumbuh Bersama", nullptr, 11, 1, 2, true, false, 2, {}, {}, 0},
        {203, "Sahabat Alkitab", "Membaca Injil Yohanes dalam dua puluh satu hari.", 30, 2, -1, true, false, 3, {}, {}, 0},
    };
    return all;
}

// The accounts that joined each group while the server runs, by group id.
QHash<int, QList<int>>& joinedMembers()
{
    static QHash<int, QList<int>> joined;
    return joined;
}

// The accounts that left each group while the server runs, by group id.
QHash<int, QSet<int>>& leftMembers()
{
    static QHash<int, QSet<int>> left;
    return left;
}

QJsonObject recordOf(const DemoGroup& group, int userId)
{
    const bool member = isDemoMember(group.id, userId);
    // Membership is tested first, so an account that returns to a group it had left is no longer
    // reported as having left, even when the table's leftIds names it.
    const bool left = !member && (group.leftIds.contains(userId) || leftMembers().value(group.id).contains(userId));
    // Built anew on each request, so the start date moves with today's date. Only accounts in
    // joinedMembers raise the count: group 103 shows 8, and 9 once one account has joined it.
    return {{"id", group.id},
            {"name", group.name},
            {"description", group.description ? QJsonValue(group.description) : QJsonValue(QJsonValue::Null)},
            {"member_count", group.members + int(joinedMembers().value(group.id).size())},
            {"moderator_count", group.moderators},
            {"is_owner", group.owner == userId},
            {"is_member", member},
            {"is_active", group.active},
            {"is_archived", group.archived},
            {"has_left", left},
            {"unread_chat_count", member ? group.unread : 0},
            {"start_date", QDate::currentDate().addDays(group.startInDays).toString(Qt::ISODate)}};
}

// Groups made while the demo server runs, with their owner.
QList<QPair<int, QJsonObject>>& createdGroups()
{
    static QList<QPair<int, QJsonObject>> made;
    return made;
}

} // namespace

void installDemoGroups(FakeApiServer& server)
{
    server.on("GET", QStringLiteral("/api/v1/groups"), [](const RecordedRequest& request) {
        const DemoAccount* user = demoAccountOf(request);
        if (!user)
            return unauthenticated();
        const bool mayListAll = user->role != QLatin1String("member");
        // The scope is honoured only for accounts with a role above "member". Others who ask for
        // "all" get their own list, not an error.
        const bool all = mayListAll && request.query.queryItemValue(QStringLiteral("scope")) == QLatin1String("all");
        QJsonArray data;
        for (const DemoGroup& group : groups()) {
            const QJsonObject record = recordOf(group, user->id);
            // Groups the account has left stay in its list, marked by has_left.
            if (all || record.value("is_member").toBool() || record.value("has_left").toBool())
                data.append(record);
        }
        // These records are sent as they were stored, after the table's groups. Their owner is
        // kept beside them because recordOf is not run on them.
        for (const auto& [owner, record] : std::as_const(createdGroups())) {
            if (all || owner == user->id)
                data.append(record);
        }
        return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}});
    });
    server.on("GET", QStringLiteral("/api/v1/user"), [](const RecordedRequest& request) {
        const DemoAccount* user = demoAccountOf(request);
        if (!user)
            return unauthenticated();
        return FakeResponse::json(200, QJsonObject{{"id", user->id}, {"name", user->name}, {"role", user->role}});
    });
}

std::optional<DemoGroupSummary> demoGroupSummary(const QString& id)
{
    for (const DemoGroup& group : groups()) {
        // Compares text, so the id must be written exactly as the table's number: "101" matches
        // and "0101" does not. Groups made at run time give no summary.
        if (QString::number(group.id) == id)
            return DemoGroupSummary{QString::fromUtf8(group.name), group.memberIds + demoJoinedMembers(group.id),
                                    group.startInDays};
    }
    return std::nullopt;
}

void addDemoGroup(int ownerId, const QJsonObject& record)
{
    createdGroups().append({ownerId, record});
}

void addDemoMembership(int groupId, int userId)
{
    // Must come before the membership test. An account of the table that left 101 and returns is
    // then a member again through memberIds and is not added as a joiner, so the count stays 24;
    // tested first, it would be added and show 25.
    leftMembers()[groupId].remove(userId);
    if (!isDemoMember(groupId, userId))
        joinedMembers()[groupId].append(userId);
}

void removeDemoMembership(int groupId, int userId)
{
    joinedMembers()[groupId].removeAll(userId);
    // The table cannot change, so for an account in memberIds this mark is the only thing that
    // ends its membership.
    leftMembers()[groupId].insert(userId);
}

bool isDemoMember(int groupId, int userId)
{
    // The order decides: a join at run time first, then a leave at run time, then the table.
    // Account 1 is in 101 by the table, but once it has left, the second test answers false before
    // the table is reached. An unknown group gives false.
    if (joinedMembers().value(groupId).contains(userId))
        return true;
    if (leftMembers().value(groupId).contains(userId))
        return false;
    for (const DemoGroup& group : groups()) {
        if (group.id == groupId)
            return group.memberIds.contains(userId);
    }
    return false;
}

QList<int> demoJoinedMembers(int groupId)
{
    return joinedMembers().value(groupId);
}
