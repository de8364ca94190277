/*
 * Answers the group settings requests from state held in memory: reading a group with its members,
 * saving its settings and invite policy, leaving, changing roles, removing or blocking people, and
 * inviting by phone number. stateOf builds a group's state on first use and hands out a reference
 * to it, so one request's change shows in the next and is gone when the process ends. Permissions
 * are worked out afresh from that state and the record of demoGroupDetailRecord, and
 * settingsRecord lays both over that record. Membership is also kept behind demo_groups.h, so
 * joining and leaving have to reach both places.
 */
#include "demo_group_settings.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "demo_group_detail.h"
#include "demo_groups.h"
#include "demo_storage.h"

#include "fake_api_server.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The demo account who made each group.
int ownerOf(const QString& group)
{
    // Keys are the ids as text, just as the request path gives them. An id outside the table, such
    // as "501", falls back to account 2.
    static const QHash<QString, int> owners{{"101", 2}, {"102", 3}, {"103", 2}, {"104", 1}, {"105", 2},
                                            {"106", 3}, {"107", 2}, {"201", 2}, {"202", 2}, {"203", 3},
                                            {"1", 2},   {"2", 3},   {"3", 2}};
    return owners.value(group, 2);
}

QString isoDaysAgo(int days)
{
    // Counted back from the moment of the call, in UTC. An entry made by initialState therefore
    // keeps the date of the group's first use, while a call with 0 stamps the present moment.
    return QDateTime::currentDateTimeUtc().addDays(-days).toString(Qt::ISODate);
}

// One entry of a group's member list, not one person: the same userId may stand in several entries
// with different statuses. The field order matters, since entries are built by position: Member{5}
// is an active plain member, and the second and third values are role and roleSource.
struct Member
{
    int userId;
    QString role = QStringLiteral("member");
    QString roleSource = QStringLiteral("group");
    // One of "active", "inactive", "blocked" or "pending". Only an active entry gives its user a
    // role or a place among the moderators.
    QString status = QStringLiteral("active");
    // Decides whether the exit fields are sent at all: memberRecord skips exitedBy and leftAt
    // while this is empty.
    QString exitType = {};  // empty: none
    QString exitedBy = {};
    QString leftAt = {};
    QString invitedBy = QStringLiteral("Owner");
};

// What the requests can change in one group. The rest of a group's record comes from
// demoGroupDetailRecord on each read and is not stored here.
struct GroupState
{
    QString policy = QStringLiteral("moderators");
    // Starts as an explicit JSON null, so the key is present in the record with no limit set.
    // joinWindow works the same way.
    QJsonValue maxMember = QJsonValue::Null;
    QJsonValue joinWindow = QJsonValue::Null;
    QJsonObject edits;  // name, description, start_date once saved
    QList<Member> members;
    // Accounts that left, by user id. Kept apart from the entries because permissionsOf locks a
    // group for them, whatever entries they still have.
    QSet<int> left;
};

// Gives a group entries that cover each status, with repeats. The first three accounts get one
// entry each, whichever of them is the owner, so the list starts with 15 entries. For "102" the
// order is 3, 2, 1, 5, 4, 6, 6, 7, 8, 9, 9, 10, 11, 11, 11.
GroupState initialState(const QString& group)
{
    GroupState state;
    const int owner = ownerOf(group);
    state.members.append(Member{owner, QStringLiteral("moderator"), QStringLiteral("owner")});
    // The owner's entry is already in the list, so accounts 2, 1 and 3 are each skipped when they
    // are the owner; otherwise the owner would be listed twice.
    if (owner != 2)
        state.members.append(Member{2, QStringLiteral("admin"), QStringLiteral("global")});
    if (owner != 1) {
        Member dewi{1};
        if (group == QLatin1String("102"))
            dewi.role = QStringLiteral("moderator");
        if (group == QLatin1String("105") || group == QLatin1String("2")) {
            dewi.status = QStringLiteral("inactive");
            dewi.exitType = QStringLiteral("left");
            dewi.leftAt = isoDaysAgo(3);
            // The inactive entry and the set have to be filled together: the entry is what the
            // member list shows, the set is what locks the group for account 1.
            state.left.insert(1);
        }
        state.members.append(dewi);
    }
    if (owner != 3)
        state.members.append(Member{3, QStringLiteral("developer"), QStringLiteral("global")});
    state.members.append(Member{5, QStringLiteral("moderator"), QStringLiteral("group")});
    Member yohanes{4};
    yohanes.invitedBy = QStringLiteral("Maria Lestari");
    state.members.append(yohanes);
    state.members.append(Member{6});
    // Blocked once and active again: shows among the active members only.
    Member paulusBlocked{6};
    paulusBlocked.status = QStringLiteral("blocked");
    paulusBlocked.exitType = QStringLiteral("blocked");
    paulusBlocked.exitedBy = QStringLiteral("Budi Admin");
    paulusBlocked.leftAt = isoDaysAgo(30);
    state.members.append(paulusBlocked);
    Member rina{7};
    rina.status = QStringLiteral("pending");
    rina.invitedBy = QStringLiteral("Maria Lestari");
    state.members.append(rina);
    Member sinta{8};
    sinta.status = QStringLiteral("pending");
    state.members.append(sinta);
    // Removed, listed twice: shows once among those who left.
    Member andreas{9};
    andreas.status = QStringLiteral("inactive");
    andreas.exitType = QStringLiteral("removed");
    andreas.exitedBy = QStringLiteral("Maria Lestari");
    andreas.leftAt = isoDaysAgo(10);
    state.members.append(andreas);
    state.members.append(andreas);
    Member lukas{10};
    lukas.status = QStringLiteral("inactive");
    lukas.exitType = QStringLiteral("left");
    lukas.leftAt = isoDaysAgo(4);
    state.members.append(lukas);
    // Blocked twice and inactive once: shows once among the blocked.
    Member tomas{11};
    tomas.status = QStringLiteral("blocked");
    tomas.exitType = QStringLiteral("blocked");
    tomas.exitedBy = QStringLiteral("Budi Admin");
    tomas.leftAt = isoDaysAgo(5);
    state.members.append(tomas);
    state.members.append(tomas);
    // Copied from the blocked entry, so it keeps the same exitedBy and leftAt and differs only in
    // status and exitType.
    Member tomasLeft = tomas;
    tomasLeft.status = QStringLiteral("inactive");
    tomasLeft.exitType = QStringLiteral("left");
    state.members.append(tomasLeft);
    return state;
}

// A group's state, with the accounts that joined it while the server runs
// (demo_groups.h) among its active members.
GroupState& stateOf(const QString& group)
{
    // Lives as long as the process and is shared by the request handlers. Inserting another group
    // can move the stored states, so a returned reference should not be held across a call of
    // stateOf for a different group. Repeated calls for the same group are fine, as they insert
    // nothing.
    static QHash<QString, GroupState> states;
    if (!states.contains(group))
        states.insert(group, initialState(group));
    GroupState& state = states[group];
    // Runs on each call, because an account can join between two requests. The check for an active
    // entry keeps a second call from adding the account again. An account with only an inactive
    // entry keeps it as history and gains an active one beside it.
    for (const int joined : demoJoinedMembers(group.toInt())) {
        const bool listed = std::any_of(state.members.cbegin(), state.members.cend(), [joined](const Member& member) {
            return member.userId == joined && member.status == QLatin1String("active");
        });
        if (!listed) {
            state.members.append(Member{joined});
            // Without this a returning account would stay locked out by its earlier leave.
            state.left.remove(joined);
        }
    }
    return state;
}

// The role a user acts with in the group. An account role other than "member" wins over the
// group's entries, so it holds even in a group the account has no active entry in. Otherwise the
// first active entry decides, and anything but "moderator" counts as "member".
QString roleOf(const QString& group, int user)
{
    if (const DemoAccount* account = demoAccountById(user); account && account->role != QLatin1String("member"))
        return account->role;
    for (const Member& member : stateOf(group).members) {
        if (member.userId == user && member.status == QLatin1String("active"))
            return member.role == QLatin1String("moderator") ? member.role : QStringLiteral("member");
    }
    return QStringLiteral("member");
}

// The field order is the order of the braced return in permissionsOf. isStaff already includes
// owner and admin, but it says nothing about locked: a handler that changes something has to test
// both.
struct Permissions
{
    bool isOwner;
    bool isAdmin;
    bool isStaff;
    bool locked;
};

Permissions permissionsOf(const QString& group, int user, const QJsonObject& base)
{
    const QString role = roleOf(group, user);
    const bool isOwner = ownerOf(group) == user;
    const bool isAdmin = role == QLatin1String("admin") || role == QLatin1String("developer");
    // Either source is enough: the set knows those who left through this state, the base record
    // those the group detail reports. A key missing from the record reads as false.
    const bool left = stateOf(group).left.contains(user) || base.value("has_left").toBool();
    const bool archived = base.value("is_archived").toBool() || group == QLatin1String("105");
    // Account 1 in "102" is a moderator but not the owner, who is account 3: isOwner and isAdmin
    // are false and isStaff is true. In "105" the same account is locked twice over, as the group
    // is archived and the account has left it.
    return {isOwner, isAdmin, isOwner || isAdmin || role == QLatin1String("moderator"), left || archived};
}

// A member record, the picture as its full address: the app shows it as
// it stands.
QJsonObject memberRecord(const Member& member, const Permissions& viewer, int viewerId, int owner,
                         const RecordedRequest& request)
{
    QJsonObject record{{"user_id", member.userId},
                       {"name", demoPersonName(member.userId)},
                       {"role", member.role},
                       {"role_source", member.roleSource},
                       {"status", member.status},
                       {"invited_by_name", member.invitedBy}};
    if (const QString picture = demoPersonPicture(member.userId); !picture.isEmpty())
        record.insert("profile_picture", demoStorageUrl(request, picture));
    // An entry without an exit carries none of these keys, rather than empty ones. Someone who
    // left by their own choice through the leave request has no exited_by_name either, since
    // exitedBy stays empty there.
    if (!member.exitType.isEmpty()) {
        record.insert("exit_type", member.exitType);
        if (!member.exitedBy.isEmpty())
            record.insert("exited_by_name", member.exitedBy);
        record.insert("left_at", member.leftAt);
    }
    const bool targetIsStaff = member.role != QLatin1String("member");
    // Every condition must hold. A plain moderator may act on plain members only, while the owner
    // and admins may act on moderators too. With account 1 viewing an unlocked "102", account 4
    // gives true, account 5 false as a fellow moderator, account 2 false for its global role and
    // account 3 false as the owner.
    record.insert("can_moderate", viewer.isStaff && !viewer.locked && member.userId != viewerId && member.userId != owner
                                      && (!targetIsStaff || viewer.isOwner || viewer.isAdmin)
                                      && member.roleSource != QLatin1String("global"));
    return record;
}

// Builds the full reply in layers, and a later insert replaces an earlier one under the same key.
// Saved edits therefore hide the base name, description and start date, and the permission keys
// are written after the edits.
QJsonObject settingsRecord(const QString& group, int user, const RecordedRequest& request)
{
    QJsonObject record = demoGroupDetailRecord(group, user);
    GroupState& state = stateOf(group);
    const Permissions p = permissionsOf(group, user, record);
    const int owner = ownerOf(group);
    for (auto it = state.edits.constBegin(); it != state.edits.constEnd(); ++it)
        record.insert(it.key(), it.value());
    record.insert("max_member", state.maxMember);
    record.insert("member_join_window_days", state.joinWindow);
    record.insert("is_owner", p.isOwner);
    record.insert("current_user_role", roleOf(group, user));
    record.insert("creator_id", owner);
    record.insert("invite_policy", state.policy);
    if (group == QLatin1String("105")) {
        record.insert("is_archived", true);
    }
    // Reads the finished record, so it has to follow the override for "105" above; before it, that
    // group could miss its closing date.
    if (record.value("is_archived").toBool())
        record.insert("closes_on", QDate::currentDate().addDays(-20).toString(Qt::ISODate));
    if (state.left.contains(user)) {
        record.insert("has_left", true);
        record.insert("left_at", isoDaysAgo(3));
    }
    record.insert("can_change_invite_policy", p.isOwner || p.isAdmin);
    // The can_ flags follow role and policy alone and do not look at locked. The invite and
    // invite-policy handlers test locked as well.
    record.insert("can_invite", p.isStaff || state.policy == QLatin1String("members"));
    record.insert("can_manage_roles", p.isOwner || p.isAdmin);
    record.insert("can_unblock", p.isOwner || p.isAdmin);
    QJsonArray moderators;
    QJsonArray members;
    for (const Member& member : state.members) {
        const QJsonObject entry = memberRecord(member, p, user, owner, request);
        // Only active entries with a role above "member" go to the moderators. Blocked, pending
        // and former ones go to the other list whatever their role, and repeats are passed on as
        // they are. A fresh "102" gives 4 moderators and 11 members.
        if (member.role != QLatin1String("member") && member.status == QLatin1String("active"))
            moderators.append(entry);
        else
            members.append(entry);
    }
    record.insert("moderators", moderators);
    record.insert("members", members);
    return record;
}

// The name of the account with this number: the demo's accounts, and one
// more number that belongs to a member of the groups.
std::optional<QString> registeredName(const QString& number)
{
    if (const DemoAccount* account = demoAccountByPhone(number))
        return account->name;
    if (number == QLatin1String("6281234567890"))
        return demoPersonName(4);
    return std::nullopt;
}

} // namespace

// The handlers capture nothing and meet in stateOf's static map. Each first resolves the account,
// where 0 means the request belongs to none.
void installDemoGroupSettings(FakeApiServer& server)
{
    server.onPattern("GET", QStringLiteral("^/api/v1/groups/([^/]+)$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        return FakeResponse::json(200, QJsonObject{{"data", settingsRecord(request.match.captured(1), user, request)}});
    });

    server.onPattern("PUT", QStringLiteral("^/api/v1/groups/([^/]+)/update$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        const QString group = request.match.captured(1);
        const Permissions p = permissionsOf(group, user, demoGroupDetailRecord(group, user));
        if (!p.isStaff || p.locked)
            return FakeResponse::json(403, QJsonObject{{"message", "Anda tidak memiliki akses untuk mengubah grup ini."}});
        const QJsonObject body = request.json().toObject();
        GroupState& state = stateOf(group);
        // Only the owner can rename. A name sent by other staff is left out silently, and the rest
        // of their changes is still saved with a 200.
        if (p.isOwner)
            state.edits.insert("name", body.value("name"));
        // The body is taken as the whole form, not as a partial change. A missing key reads as
        // undefined, and inserting that into a QJsonObject removes the key, so an earlier edit is
        // dropped and the base description shows again.
        state.edits.insert("description", body.value("description"));
        state.edits.insert("start_date", body.value("start_date"));
        // A null sent here stays null in later replies. A missing key is stored as undefined,
        // which makes settingsRecord drop max_member from the record.
        state.maxMember = body.value("max_member");
        state.joinWindow = body.value("member_join_window_days");
        return metaReply(200, QStringLiteral("Grup berhasil diperbarui."));
    });

    server.onPattern("PUT", QStringLiteral("^/api/v1/groups/([^/]+)/invite-policy$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        const QString group = request.match.captured(1);
        const Permissions p = permissionsOf(group, user, demoGroupDetailRecord(group, user));
        // Stricter than the settings update: a plain moderator passes isStaff there but is refused
        // here.
        if (!(p.isOwner || p.isAdmin) || p.locked)
            return metaReply(403, QStringLiteral("Anda tidak bisa mengubah kebijakan undangan grup ini."));
        // A missing or non-text value falls back to "moderators". Other text is stored unchecked,
        // and only "members" opens inviting to everyone in the group.
        stateOf(group).policy = request.json().toObject().value("invite_policy").toString(QStringLiteral("moderators"));
        return metaReply(200, QStringLiteral("Kebijakan undangan diperbarui."));
    });

    server.onPattern("POST", QStringLiteral("^/api/v1/groups/([^/]+)/leave$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        const QString group = request.match.captured(1);
        if (ownerOf(group) == user)
            return metaReply(422, QStringLiteral("Pembuat grup tidak bisa keluar dari grup."));
        GroupState& state = stateOf(group);
        // Has to happen before the next stateOf call: while demo_groups.h still lists the account
        // as joined, that call would add a new active entry and undo the leave.
        removeDemoMembership(group.toInt(), user);
        state.left.insert(user);
        for (Member& member : state.members) {
            // Only the active entry is turned into an exit. Older entries of the same user keep
            // their own status and date.
            if (member.userId == user && member.status == QLatin1String("active")) {
                member.status = QStringLiteral("inactive");
                member.exitType = QStringLiteral("left");
                member.leftAt = isoDaysAgo(0);
            }
        }
        return metaReply(200, QStringLiteral("Berhasil keluar dari grup."));
    });

    server.onPattern(
        "PUT", QStringLiteral("^/api/v1/groups/([^/]+)/members/([^/]+)/role$"), [](const RecordedRequest& request) {
            const int user = demoAccountIdOf(request);
            if (user == 0)
                return unauthenticated();
            const QString group = request.match.captured(1);
            const int target = request.match.captured(2).toInt();
            const QString role = request.json().toObject().value("role").toString();
            // Changes the entry in place, so the person keeps their position. The next read sorts
            // them into the moderators or the members by the new role.
            for (Member& member : stateOf(group).members) {
                if (member.userId == target && member.status == QLatin1String("active")) {
                    member.role = role;
                    member.roleSource = QStringLiteral("group");
                }
            }
            return metaReply(200, role == QLatin1String("moderator") ? QStringLiteral("Anggota dijadikan moderator grup.")
                                                                     : QStringLiteral("Anggota dijadikan anggota biasa."));
        });

    server.onPattern("POST", QStringLiteral("^/api/v1/groups/([^/]+)/members/([^/]+)/(remove|block|unblock)$"),
                     [](const RecordedRequest& request) {
                         const int user = demoAccountIdOf(request);
                         if (user == 0)
                             return unauthenticated();
                         const QString group = request.match.captured(1);
                         const int target = request.match.captured(2).toInt();
                         const QString action = request.match.captured(3);
                         GroupState& state = stateOf(group);
                         // All entries of the target are replaced by a single new one at the end
                         // of the list, which also clears repeats. Unblocking account 11 in a
                         // fresh group turns its three entries into one, and the list shrinks from
                         // 15 to 13.
                         QList<Member> kept;
                         for (const Member& member : state.members) {
                             if (member.userId != target)
                                 kept.append(member);
                         }
                         // Starts from the defaults, so an earlier role is lost: a blocked or
                         // removed moderator comes out as "member".
                         Member changed{target};
                         changed.exitedBy = demoPersonName(user);
                         changed.leftAt = isoDaysAgo(0);
                         if (action == QLatin1String("block")) {
                             changed.status = QStringLiteral("blocked");
                             changed.exitType = QStringLiteral("blocked");
                         } else {
                             // Shared by "remove" and "unblock". Lifting a block does not make the
                             // person active again; it leaves them among the former members.
                             changed.status = QStringLiteral("inactive");
                             changed.exitType = QStringLiteral("removed");
                         }
                         kept.append(changed);
                         state.members = kept;
                         const QString name = demoPersonName(target);
                         if (action == QLatin1String("block"))
                             return metaReply(200, name + QStringLiteral(" diblokir dari grup."));
                         if (action == QLatin1String("unblock"))
                             return metaReply(200, QStringLiteral("Blokir ") + name + QStringLiteral(" dibuka."));
                         return metaReply(200, name + QStringLiteral(" dikeluarkan dari grup."));
                     });

    server.on("GET", QStringLiteral("/api/v1/users/check"), [](const RecordedRequest& request) {
        if (demoAccountIdOf(request) == 0)
            return unauthenticated();
        const QString number = request.query.queryItemValue(QStringLiteral("phone_number"));
        const std::optional<QString> name = registeredName(number);
        // An unknown number is still a 200 reply, with is_registered false and no name key.
        QJsonObject data{{"is_registered", name.has_value()}};
        if (name)
            data.insert("name", *name);
        return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}});
    });

    server.onPattern("POST", QStringLiteral("^/api/v1/groups/([^/]+)/invite$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        const QString group = request.match.captured(1);
        const QJsonObject base = demoGroupDetailRecord(group, user);
        const Permissions p = permissionsOf(group, user, base);
        GroupState& state = stateOf(group);
        // A locked group refuses even its owner. Otherwise staff may invite, and others only under
        // the "members" policy: account 1 in "101" is refused at first and accepted once that
        // policy is saved.
        if (p.locked || !(p.isStaff || state.policy == QLatin1String("members")))
            return metaReply(403, QStringLiteral("Anda tidak bisa mengundang anggota ke grup ini."));
        const QString number = request.json().toObject().value("phone_number").toString();
        const bool registered = registeredName(number).has_value();
        QJsonObject data;
        if (!registered) {
            // Derived from the group and number alone and stored nowhere, so asking again for the
            // same pair gives the same link. The 40 hex digits of the hash are cut to 16. A
            // registered number gets an empty data object instead.
            const QByteArray token =
                QCryptographicHash::hash((group + number).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
            data.insert("invite_link", QStringLiteral("https://tavelin.app/invite/") + QString::fromLatin1(token));
        }
        return FakeResponse::json(200, QJsonObject{{"data", data},
                                                   {"meta", QJsonObject{{"status", 200}, {"message", "Undangan dibuat."}}}});
    });
}
