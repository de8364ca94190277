/*
 * Turns the group and member JSON into what the settings screen shows and allows, without keeping
 * any state. Each function takes records and plain values and returns a value: flagsOf() and
 * actionsOf() decide permissions, split() sorts members into sections, and the label functions
 * word single rows. The results chain in places, as sheetEntries() builds its menu from the output
 * of actionsOf(), and moderationQuestion() knows actions by the same ids the menu hands out.
 * checkSave() goes the other way, from form input to a request body. Absent or oddly typed fields
 * fall back to defaults instead of failing.
 */
#include "group_settings_rules.h"

#include "core/network/reply_envelope.h"
#include "core/utils/initials.h"
#include "core/utils/user_roles.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <QUrl>

namespace group_settings {

namespace {

QString textOf(const QJsonObject& record, QLatin1String key)
{
    return reply_envelope::asText(record.value(key)).value_or(QString());
}

bool flag(const QJsonObject& record, QLatin1String key)
{
    return record.value(key).toBool(false);
}

// Tries the format with milliseconds first, then the plain one. Non-text and unreadable values
// both come back empty, so callers need one test only.
std::optional<QDateTime> dateTimeOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace

std::optional<QString> idText(const QJsonValue& value)
{
    return reply_envelope::asText(value);
}

Flags flagsOf(const QJsonObject& group, bool readOnly, std::optional<QDate> startDate, QDate today)
{
    Flags f;
    f.isOwner = flag(group, QLatin1String("is_owner"));
    // An absent role counts as plain member, the one with the fewest rights.
    f.groupRole = reply_envelope::asText(group.value(QLatin1String("current_user_role"))).value_or(QStringLiteral("member"));
    f.isStaff = f.groupRole == QLatin1String("moderator") || user_roles::isAdminRole(f.groupRole);
    // An archived group and one the user has left are locked alike, which turns off every
    // permission below.
    f.isLocked = flag(group, QLatin1String("is_archived")) || flag(group, QLatin1String("has_left"));
    f.canEditName = f.isOwner && !readOnly && !f.isLocked;
    f.canEdit = (f.isOwner || f.isStaff) && !readOnly && !f.isLocked;
    // The start date can be changed while it is unset or still ahead. With today at 10 May, 11 May
    // can be edited and 10 May can't.
    f.canEditStartDate = f.canEdit && (!startDate || *startDate > today);
    // The server's flag can grant this, but read-only mode and a locked group overrule it. The
    // same goes for inviting.
    f.canChangeInvitePolicy = !readOnly && !f.isLocked && flag(group, QLatin1String("can_change_invite_policy"));
    f.canInvite = !readOnly && !f.isLocked && flag(group, QLatin1String("can_invite"));
    f.canLeave = !f.isOwner && !readOnly && !f.isLocked;
    return f;
}

Split split(const QJsonObject& group)
{
    QList<QJsonObject> all;
    // The order matters: moderators come first in each section, and where repeated records are
    // dropped the first one wins.
    for (const QLatin1String key : {QLatin1String("moderators"), QLatin1String("members")}) {
        for (const QJsonValue& entry : group.value(key).toArray())
            all.append(entry.toObject());
    }
    const auto statusOf = [](const QJsonObject& m) { return m.value(QLatin1String("status")).toString(); };
    const auto userOf = [](const QJsonObject& m) { return idText(m.value(QLatin1String("user_id"))).value_or(QString()); };

    Split out;
    QSet<QString> activeIds;
    // Active and pending records are taken as they come. This pass has to end before the next ones
    // start, because they need the full set of active ids.
    for (const QJsonObject& member : all) {
        if (statusOf(member) == QLatin1String("active")) {
            out.active.append(member);
            activeIds.insert(userOf(member));
        } else if (statusOf(member) == QLatin1String("pending")) {
            out.pending.append(member);
        }
    }
    // Someone active again must not also show as blocked. If user 7 has a blocked record under
    // "moderators" and an active one under "members", only the active one is listed.
    QSet<QString> blockedIds;
    for (const QJsonObject& member : all) {
        if (statusOf(member) != QLatin1String("blocked"))
            continue;
        const QString id = userOf(member);
        if (activeIds.contains(id) || blockedIds.contains(id))
            continue;
        blockedIds.insert(id);
        out.blocked.append(member);
    }
    QSet<QString> exitedIds;
    // Exited comes last in rank: a user already listed as active or blocked is skipped, and
    // several exits by one user give a single row.
    for (const QJsonObject& member : all) {
        if (statusOf(member) != QLatin1String("inactive"))
            continue;
        const QString id = userOf(member);
        if (activeIds.contains(id) || blockedIds.contains(id) || exitedIds.contains(id))
            continue;
        exitedIds.insert(id);
        out.exited.append(member);
    }
    return out;
}

bool isCreator(const QJsonObject& member, const QJsonObject& group)
{
    const auto user = idText(member.value(QLatin1String("user_id")));
    const auto creator = idText(group.value(QLatin1String("creator_id")));
    // Both ids must be present; otherwise a member without an id would match a group without a
    // creator.
    return user && creator && *user == *creator;
}

std::optional<QDate> startDateOf(const QJsonObject& group)
{
    const auto parsed = dateTimeOf(group.value(QLatin1String("start_date")));
    if (!parsed)
        return std::nullopt;
    // Converted before the date is taken, as the day can differ by zone: 20:00 UTC on 1 May is
    // already 2 May at UTC+7.
    return parsed->toLocalTime().date();
}

QString dayLabel(const QJsonObject& group, QDate today)
{
    const auto start = startDateOf(group);
    if (!start)
        return {};
    // The start day itself is day 1. A start on 1 May with today at 3 May gives a difference of 2
    // and the label "Hari ke-3"; a start in the future gives no label.
    const qint64 days = start->daysTo(today);
    if (days < 0)
        return {};
    return QStringLiteral("Hari ke-") + QString::number(days + 1);
}

QString displayName(const QJsonObject& member)
{
    const auto name = reply_envelope::asText(member.value(QLatin1String("name")));
    return name ? *name : QStringLiteral("Anggota");
}

QString initialsOf(const QJsonObject& member)
{
    // Works from the display name, so a member without a name gets the initials of the placeholder
    // "Anggota".
    return initials::of(displayName(member).trimmed(), QStringLiteral("?"));
}

QString pictureOf(const QJsonObject& member)
{
    const QString picture = textOf(member, QLatin1String("profile_picture"));
    const QUrl url(picture);
    const QString scheme = url.scheme().toLower();
    // Only full http or https addresses with a host are passed on; relative paths, local files and
    // other schemes give an empty string, as does no picture at all.
    if (picture.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return picture;
}

bool showsModeratorLabel(const QJsonObject& member)
{
    const QString role = textOf(member, QLatin1String("role"));
    return role == QLatin1String("moderator") || user_roles::isAdminRole(role);
}

QString inviterLabel(const QJsonObject& member)
{
    const QJsonValue exitType = member.value(QLatin1String("exit_type"));
    // No exit type means the member hasn't left, so the row says who invited them. From here down
    // the wording is about leaving.
    if (exitType.isUndefined() || exitType.isNull()) {
        const QString inviter = textOf(member, QLatin1String("invited_by_name"));
        // An unknown inviter and the literal "Owner" both read as the group's creator.
        if (inviter.isEmpty() || inviter == QLatin1String("Owner"))
            return QStringLiteral("diundang oleh: Pembuat Grup");
        return QStringLiteral("diundang oleh: ") + inviter;
    }
    const auto exitedBy = reply_envelope::asText(member.value(QLatin1String("exited_by_name")));
    QString datePart;
    // The date is optional: an absent or unreadable "left_at" leaves the part empty and the rest
    // of the label still stands.
    if (const auto leftAt = dateTimeOf(member.value(QLatin1String("left_at"))))
        datePart = QStringLiteral(" · ")
                 + QLocale(QLocale::Indonesian, QLocale::Indonesia)
                       .toString(leftAt->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
    // Any type other than "blocked" or "removed" is worded as leaving by oneself, and that branch
    // names nobody. For "removed" by Ani on 5 May 2024 the label is "dikeluarkan oleh Ani · 5 Mei
    // 2024".
    const QString type = reply_envelope::asText(exitType).value_or(QString());
    QString what;
    if (type == QLatin1String("blocked"))
        what = QStringLiteral("diblokir");
    else if (type == QLatin1String("removed"))
        what = QStringLiteral("dikeluarkan");
    else
        return QStringLiteral("keluar sendiri") + datePart;
    if (exitedBy)
        what += QStringLiteral(" oleh ") + *exitedBy;
    return what + datePart;
}

// Works out what may be done to one row. Active and blocked exclude each other, so unblocking is
// never offered beside a role change or moderation.
MemberActions actionsOf(const QJsonObject& member, const QJsonObject& group, bool readOnly, bool rowIsCreator)
{
    const QString status = textOf(member, QLatin1String("status"));
    const bool isActive = status == QLatin1String("active");
    const bool isBlocked = status == QLatin1String("blocked");
    MemberActions a;
    const bool canManageRoles = isActive && flag(group, QLatin1String("can_manage_roles")) && !readOnly;
    // The creator's row is kept out twice, by the caller's flag and by the role source, so either
    // one is enough to protect that role.
    a.canChangeRole = canManageRoles && !rowIsCreator && textOf(member, QLatin1String("role_source")) != QLatin1String("owner");
    // This flag is read from the member's record, while the role and unblock flags come from the
    // group's.
    a.canModerate = isActive && flag(member, QLatin1String("can_moderate")) && !readOnly;
    a.canUnblock = isBlocked && flag(group, QLatin1String("can_unblock")) && !readOnly;
    a.isModerator = textOf(member, QLatin1String("role")) == QLatin1String("moderator");
    a.isGlobal = textOf(member, QLatin1String("role_source")) == QLatin1String("global");
    return a;
}

QList<SheetEntry> sheetEntries(const MemberActions& actions)
{
    QList<SheetEntry> entries;
    // Reading statistics are offered for every member, so the menu is never empty.
    entries.append(SheetEntry{QStringLiteral("statistics"), QStringLiteral("Lihat statistik baca"), {}, QStringLiteral("bar_chart"), {}});
    if (actions.canChangeRole) {
        // Must be tested before isModerator: a global moderator can have the moderator role as
        // well and would otherwise be offered a demotion. This entry has an empty id, as it only
        // explains where the role comes from.
        if (actions.isGlobal)
            entries.append(SheetEntry{{}, QStringLiteral("Moderator dari menu Pengguna"),
                            QStringLiteral("Otomatis moderator di semua grup yang diikuti."), QStringLiteral("security"), {}});
        else if (actions.isModerator)
            entries.append(SheetEntry{QStringLiteral("member"), QStringLiteral("Jadikan anggota biasa"),
                            QStringLiteral("Hanya berlaku di grup ini"), QStringLiteral("person_off"), {}});
        else
            entries.append(SheetEntry{QStringLiteral("moderator"), QStringLiteral("Jadikan moderator grup"),
                            QStringLiteral("Hanya berlaku di grup ini"), QStringLiteral("security"), {}});
    }
    if (actions.canModerate) {
        entries.append(SheetEntry{QStringLiteral("remove"), QStringLiteral("Keluarkan dari grup"),
                        QStringLiteral("Masih bisa bergabung lagi"), QStringLiteral("logout"), QStringLiteral("warning")});
        entries.append(SheetEntry{QStringLiteral("block"), QStringLiteral("Blokir dari grup"),
                        QStringLiteral("Tidak bisa bergabung lagi sampai blokir dibuka"), QStringLiteral("block"),
                        QStringLiteral("error")});
    }
    if (actions.canUnblock)
        entries.append(SheetEntry{QStringLiteral("unblock"), QStringLiteral("Buka blokir"), QStringLiteral("Pengguna bisa bergabung lagi"),
                        QStringLiteral("lock_open"), QStringLiteral("success")});
    return entries;
}

ModerationQuestion moderationQuestion(const QString& action, const QJsonObject& member)
{
    // A different fallback from displayName(), because the name is used inside a sentence here.
    const QString name = reply_envelope::asText(member.value(QLatin1String("name"))).value_or(QStringLiteral("anggota ini"));
    if (action == QLatin1String("remove"))
        return {QStringLiteral("Keluarkan ") + name + QStringLiteral("?"),
                name + QStringLiteral(" akan dikeluarkan dari grup. Datanya tetap tersimpan dan ia masih bisa bergabung lagi."),
                QStringLiteral("Keluarkan"), false};
    if (action == QLatin1String("block"))
        return {QStringLiteral("Blokir ") + name + QStringLiteral("?"),
                name
                    + QStringLiteral(" akan dikeluarkan dan tidak bisa bergabung lagi sampai pembuat grup, admin, atau "
                                     "developer membuka blokirnya."),
                QStringLiteral("Blokir"), false};
    // Reached for every action other than "remove" and "block", so a new action needs its own
    // branch above this line.
    return {QStringLiteral("Buka blokir ") + name + QStringLiteral("?"),
            name + QStringLiteral(" akan pindah ke kelompok Anggota Keluar dan bisa bergabung lagi."),
            QStringLiteral("Buka blokir"), true};
}

// Returns either a refusal text with an empty body or a complete body without a refusal. The first
// rule broken decides the text, in the order date, member limit, days.
SaveCheck checkSave(const QString& name, const QString& description, std::optional<QDate> startDate,
                    const QString& maxMember, const QString& joinWindow)
{
    SaveCheck check;
    if (!startDate || !startDate->isValid()) {
        check.refusal = QStringLiteral("Tanggal mulai wajib diisi.");
        return check;
    }
    const QString maxText = maxMember.trimmed();
    const QString windowText = joinWindow.trimmed();
    // A field left blank is sent as an explicit null, so both keys are in the body whatever the
    // user typed.
    QJsonValue max(QJsonValue::Null);
    QJsonValue window(QJsonValue::Null);
    bool ok = true;
    if (!maxText.isEmpty()) {
        // toInt() clears ok for text such as "12a" and for numbers too large for an int, so both
        // get the same refusal as 0 or a negative number.
        const int value = maxText.toInt(&ok);
        if (!ok || value < 1) {
            check.refusal = QStringLiteral("Maksimal anggota harus berupa angka minimal 1.");
            return check;
        }
        max = value;
    }
    if (!windowText.isEmpty()) {
        const int value = windowText.toInt(&ok);
        // Unlike the member limit, 0 is a valid entry here.
        if (!ok || value < 0) {
            check.refusal = QStringLiteral("Jumlah hari harus berupa angka 0 atau lebih.");
            return check;
        }
        window = value;
    }
    check.body.insert(QStringLiteral("name"), name.trimmed());
    check.body.insert(QStringLiteral("description"), description.trimmed());
    check.body.insert(QStringLiteral("start_date"), startDate->toString(QStringLiteral("yyyy-MM-dd")));
    check.body.insert(QStringLiteral("max_member"), max);
    check.body.insert(QStringLiteral("member_join_window_days"), window);
    return check;
}

Layout layoutFor(double width)
{
    // The limit belongs to the wide layout: 1000 gives {true, 1080}, and 999 gives {false, 760}.
    if (width >= 1000)
        return {true, 1080};
    return {false, 760};
}

} // namespace group_settings
