#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The decisions of the group settings page that need no page: who may do
// what, how the members fall into their lists, and how a member reads.
namespace group_settings {

// The page's permissions, from the group's record, the page's `readOnly`,
// the start date shown and today.
struct Flags
{
    bool isOwner = false;
    QString groupRole = QStringLiteral("member");
    bool isStaff = false;
    bool isLocked = false;
    bool canEditName = false;
    bool canEdit = false;
    bool canEditStartDate = false;
    bool canChangeInvitePolicy = false;
    bool canInvite = false;
    bool canLeave = false;

    bool operator==(const Flags&) const = default;
};
Flags flagsOf(const QJsonObject& group, bool readOnly, std::optional<QDate> startDate, QDate today);

// The members by status. Active and pending keep every entry; a blocked
// entry of a user who is also active, or an inactive entry of a user who is
// blocked or active, is left out, and blocked and exited users show once.
struct Split
{
    QList<QJsonObject> active;
    QList<QJsonObject> pending;
    QList<QJsonObject> exited;
    QList<QJsonObject> blocked;
};
Split split(const QJsonObject& group);

// A record's identifier as text (numbers and texts alike); none when missing or null.
std::optional<QString> idText(const QJsonValue& value);

// The member made the group: both `user_id` and the record's `creator_id`
// are present and equal as text.
bool isCreator(const QJsonObject& member, const QJsonObject& group);

// The start date's calendar day (local), none when missing or unreadable.
std::optional<QDate> startDateOf(const QJsonObject& group);

// "Hari ke-N" from the start day to today (1 on the start day); empty before
// the start or without a start date.
QString dayLabel(const QJsonObject& group, QDate today);

// How a member reads in a row.
QString displayName(const QJsonObject& member);
QString initialsOf(const QJsonObject& member);
// The picture's address when it is a web address (http or https), else "".
QString pictureOf(const QJsonObject& member);
// The "moderator" label applies: role "moderator", "admin" or "developer".
bool showsModeratorLabel(const QJsonObject& member);
// The line under a member's name: who invited them, or how and when they left.
QString inviterLabel(const QJsonObject& member);

// What a tap on a member offers.
struct MemberActions
{
    bool canChangeRole = false;
    bool canModerate = false;
    bool canUnblock = false;
    bool isModerator = false;
    bool isGlobal = false;

    bool any() const { return canChangeRole || canModerate || canUnblock; }
};
MemberActions actionsOf(const QJsonObject& member, const QJsonObject& group, bool readOnly, bool rowIsCreator);

// One entry of the member's sheet. An entry without `action` has none.
struct SheetEntry
{
    QString action;
    QString label;
    QString subtitle;
    QString icon;
    // "", "warning", "error" or "success": the icon's colour.
    QString tone;

    bool operator==(const SheetEntry&) const = default;
};
// The entries under the member's name: the statistics, then the role, the
// moderation and the unblock entries the flags allow.
QList<SheetEntry> sheetEntries(const MemberActions& actions);

// The confirmation of a moderation action ("remove", "block", "unblock").
struct ModerationQuestion
{
    QString title;
    QString text;
    QString confirmLabel;
    bool success = false;  // confirm in the success colour, else the error colour
};
ModerationQuestion moderationQuestion(const QString& action, const QJsonObject& member);

// The form as "Simpan" sends it, or the refusal to show.
struct SaveCheck
{
    std::optional<QString> refusal;
    QJsonObject body;
};
SaveCheck checkSave(const QString& name, const QString& description, std::optional<QDate> startDate,
                    const QString& maxMember, const QString& joinWindow);

// The page's arrangement at this width: two columns from 1000 on.
struct Layout
{
    bool twoColumns = false;
    double maxWidth = 760;
};
Layout layoutFor(double width);

} // namespace group_settings
