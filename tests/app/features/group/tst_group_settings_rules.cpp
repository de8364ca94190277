// The group settings' decisions: who may do what, how members fall into
// their lists, how a member reads, and what a tap on a member offers.
#include "features/group/presentation/settings/group_settings_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace group_settings;

namespace {

// Builds one member entry of the group JSON. The id is a QJsonValue so that a row can give it as
// the number 3 or the text "3", which the rules must treat as the same person.
QJsonObject member(const QJsonValue& id, const char* status)
{
    return QJsonObject{{"user_id", id}, {"status", QString::fromLatin1(status)}};
}

// Reads ids through idText, so numbers and text come out alike and the expected lists can be
// written as text. A member without a readable id shows as "-" instead of vanishing.
QStringList idsOf(const QList<QJsonObject>& members)
{
    QStringList ids;
    for (const QJsonObject& m : members)
        ids << idText(m.value("user_id")).value_or(QStringLiteral("-"));
    return ids;
}

// Flattens sheet entries to text so that one list comparison checks order, wording and whether an
// entry does anything. An entry with an empty action gets the suffix " (no action)", as the global
// moderator row expects.
QStringList labelsOf(const QList<SheetEntry>& entries)
{
    QStringList labels;
    for (const SheetEntry& e : entries)
        labels << e.label + (e.action.isEmpty() ? QStringLiteral(" (no action)") : QString());
    return labels;
}

} // namespace

// The rules are called directly with JSON and plain values, so no server or session is involved.
// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row;
// QTEST looks up the expected value by column name, so renaming a column means changing both
// slots.
class GroupSettingsRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The flags as one table. Columns: fields (name, others, start date),
    // "Simpan", add control, leave, policy note.
    void flagsFollowRoleAndState_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("startInDays");  // 99: no start date
        // One digit per flag, in the order name, edit, date, save, add, leave, policy. "0111110"
        // for the moderator means everything but renaming and changing the invite policy.
        QTest::addColumn<QString>("expected");
        const QByteArray plainMember = "{\"current_user_role\":\"member\",\"can_invite\":false}";
        // The creator also carries the moderator role, so is_owner has to win over it: the name
        // becomes editable and leaving is refused, unlike in the moderator row.
        const QByteArray creator = "{\"is_owner\":true,\"current_user_role\":\"moderator\",\"can_invite\":true,\"can_change_invite_policy\":true}";
        const QByteArray moderator = "{\"current_user_role\":\"moderator\",\"can_invite\":true}";
        const QByteArray admin = "{\"current_user_role\":\"admin\",\"can_invite\":true,\"can_change_invite_policy\":true}";
        // No can_invite here, so the fifth digit is 0 although the role may edit: adding members
        // follows the server's flag and not the role.
        const QByteArray developer = "{\"current_user_role\":\"developer\",\"can_change_invite_policy\":true}";
        // name,edit,date,save,add,leave,policy
        QTest::newRow("creator") << creator << false << 5 << "1111101";
        // The start date locks on the start day itself: with 0 days to go only the third digit
        // drops to 0, and with 1 day to go, in the next row, it is still 1.
        QTest::newRow("creator, start today") << creator << false << 0 << "1101101";
        QTest::newRow("creator, start tomorrow") << creator << false << 1 << "1111101";
        QTest::newRow("creator, no start date") << creator << false << 99 << "1111101";
        QTest::newRow("moderator") << moderator << false << 5 << "0111110";
        QTest::newRow("admin role") << admin << false << 5 << "0111111";
        QTest::newRow("developer role") << developer << false << 5 << "0111011";
        QTest::newRow("member") << plainMember << false << 5 << "0000010";
        QTest::newRow("no role at all") << QByteArray("{}") << false << 5 << "0000010";
        // Read-only clears every flag, leaving included, even when the server grants the right to
        // invite and to change the policy.
        QTest::newRow("creator read-only") << creator << true << 5 << "0000000";
        QTest::newRow("member read-only") << plainMember << true << 5 << "0000000";
        QTest::newRow("creator, archived") << QByteArray("{\"is_owner\":true,\"is_archived\":true,\"can_invite\":true,\"can_change_invite_policy\":true}")
                                           << false << 5 << "0000000";
        QTest::newRow("moderator, left") << QByteArray("{\"current_user_role\":\"moderator\",\"has_left\":true,\"can_invite\":true}")
                                         << false << 5 << "0000000";
    }
    void flagsFollowRoleAndState()
    {
        QFETCH(QByteArray, group);
        QFETCH(bool, readOnly);
        QFETCH(int, startInDays);
        QFETCH(QString, expected);
        const QDate today(2026, 3, 10);
        // 99 stands for a missing date and never reaches addDays; 0 gives 2026-03-10 and 5 gives
        // 2026-03-15.
        const std::optional<QDate> start = startInDays == 99 ? std::nullopt : std::optional<QDate>(today.addDays(startInDays));
        const Flags f = flagsOf(QJsonDocument::fromJson(group).object(), readOnly, start, today);
        const auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
        // canEdit fills both the second and the fourth place, because saving follows the same flag
        // as the other fields. A row whose second and fourth digits differ could not pass.
        const QString got = QString() + bit(f.canEditName) + bit(f.canEdit) + bit(f.canEditStartDate) + bit(f.canEdit)
                          + bit(f.canInvite) + bit(f.canLeave) + bit(f.canChangeInvitePolicy);
        QCOMPARE(got, expected);
    }

    void membersSplitByStatus_data()
    {
        QTest::addColumn<QJsonObject>("group");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<QStringList>("exited");
        QTest::addColumn<QStringList>("blocked");
        // Id 1 stands under both keys with different statuses. The active entry wins, so the
        // person is not listed as blocked as well.
        QTest::newRow("blocked and active: active only")
            << QJsonObject{{"moderators", QJsonArray{member(1, "active")}}, {"members", QJsonArray{member(1, "blocked")}}}
            << QStringList{"1"} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("inactive and blocked: blocked only")
            << QJsonObject{{"members", QJsonArray{member(2, "inactive"), member(2, "blocked")}}} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{"2"};
        // Ids are compared as text, so 3 and "3" make one blocked row. Only the blocked and exited
        // lists drop repeats; 5 and 6 appear twice because the active and pending lists keep each
        // entry.
        QTest::newRow("repeated blocked and inactive once, active and pending all")
            << QJsonObject{{"members", QJsonArray{member(3, "blocked"), member("3", "blocked"), member(4, "inactive"),
                                                  member(4, "inactive"), member(5, "active"), member(5, "active"),
                                                  member(6, "pending"), member(6, "pending")}}}
            << QStringList{"5", "5"} << QStringList{"6", "6"} << QStringList{"4"} << QStringList{"3"};
        // 9 leads because moderators are read before members; 7 and 8 keep the order they came in.
        // Sorting by id would give 7, 8, 9 and fail.
        QTest::newRow("moderators first, in the server's order")
            << QJsonObject{{"moderators", QJsonArray{member(9, "active")}},
                           {"members", QJsonArray{member(7, "active"), member(8, "active")}}}
            << QStringList{"9", "7", "8"} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("no status: no list")
            << QJsonObject{{"members", QJsonArray{QJsonObject{{"user_id", 1}}, member(2, "unknown")}}} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("no lists") << QJsonObject{} << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    }
    void membersSplitByStatus()
    {
        QFETCH(QJsonObject, group);
        const Split s = split(group);
        QTEST(idsOf(s.active), "active");
        QTEST(idsOf(s.pending), "pending");
        QTEST(idsOf(s.exited), "exited");
        QTEST(idsOf(s.blocked), "blocked");
    }

    // The id and creator_id may each be a number or text and still match. A missing value on
    // either side means no match, so an entry without an id is not taken for the creator.
    void theCreatorIsMatchedAsText()
    {
        QVERIFY(isCreator(member(7, "active"), QJsonObject{{"creator_id", "7"}}));
        QVERIFY(isCreator(member("7", "active"), QJsonObject{{"creator_id", 7}}));
        QVERIFY(!isCreator(member(7, "active"), QJsonObject{}));
        QVERIFY(!isCreator(QJsonObject{{"status", "active"}}, QJsonObject{{"creator_id", 7}}));
        QVERIFY(!isCreator(member(8, "active"), QJsonObject{{"creator_id", 7}}));
    }

    // The start day itself is day 1, so the label is the days passed plus one: from 1 March to 10
    // March nine days pass, which reads "Hari ke-10". A start still ahead, or one that cannot be
    // read, gives an empty label.
    void theDayLabelCountsFromTheStartDay_data()
    {
        QTest::addColumn<QJsonValue>("start");
        QTest::addColumn<QString>("label");
        QTest::newRow("today") << QJsonValue("2026-03-10") << "Hari ke-1";
        QTest::newRow("nine days ago") << QJsonValue("2026-03-01") << "Hari ke-10";
        QTest::newRow("tomorrow") << QJsonValue("2026-03-11") << "";
        QTest::newRow("unreadable") << QJsonValue("soon") << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
    }
    void theDayLabelCountsFromTheStartDay()
    {
        QFETCH(QJsonValue, start);
        QJsonObject group;
        if (!start.isUndefined())
            group.insert("start_date", start);
        QTEST(dayLabel(group, QDate(2026, 3, 10)), "label");
    }

    void aMemberReadsByNameAndPicture_data()
    {
        QTest::addColumn<QJsonObject>("member");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("picture");
        QTest::newRow("two words") << QJsonObject{{"name", "dewi anggota sari"}} << "dewi anggota sari" << "DA" << "";
        QTest::newRow("one word") << QJsonObject{{"name", "Budi"}} << "Budi" << "B" << "";
        QTest::newRow("blank") << QJsonObject{{"name", "   "}} << "   " << "?" << "";
        QTest::newRow("blanks between words") << QJsonObject{{"name", " Maria    Lestari "}} << " Maria    Lestari " << "ML" << "";
        // Without a name the fallback "Anggota" is shown, and the initials are taken from that
        // text, hence "A" and not "?".
        QTest::newRow("no name") << QJsonObject{} << "Anggota" << "A" << "";
        QTest::newRow("web picture") << QJsonObject{{"name", "X"}, {"profile_picture", "https://cdn.example/a.jpg"}} << "X"
                                     << "X" << "https://cdn.example/a.jpg";
        QTest::newRow("file picture is not loaded")
            << QJsonObject{{"name", "X"}, {"profile_picture", "file:///etc/passwd"}} << "X" << "X" << "";
    }
    void aMemberReadsByNameAndPicture()
    {
        QFETCH(QJsonObject, member);
        QTEST(displayName(member), "name");
        QTEST(initialsOf(member), "initials");
        QTEST(pictureOf(member), "picture");
    }

    void theInviterLineTellsWhoInvitedOrHowTheyLeft_data()
    {
        QTest::addColumn<QJsonObject>("member");
        QTest::addColumn<QString>("line");
        // Noon in the local zone, written as UTC text. Turned back to local time it falls on 5
        // August wherever the test runs, which a fixed UTC text near midnight would not ensure.
        const QString leftAt = QDateTime(QDate(2026, 8, 5), QTime(12, 0)).toUTC().toString(Qt::ISODate);
        QTest::newRow("invited by the creator") << QJsonObject{{"invited_by_name", "Owner"}} << "diundang oleh: Pembuat Grup";
        QTest::newRow("no inviter") << QJsonObject{} << "diundang oleh: Pembuat Grup";
        QTest::newRow("empty inviter") << QJsonObject{{"invited_by_name", ""}} << "diundang oleh: Pembuat Grup";
        QTest::newRow("invited by a name") << QJsonObject{{"invited_by_name", "Maria"}} << "diundang oleh: Maria";
        // exit_type replaces the inviter line: it picks the verb, then the name adds "oleh" and
        // the date follows after the dot. Either part is left out when it is missing.
        QTest::newRow("removed by, with a date")
            << QJsonObject{{"exit_type", "removed"}, {"exited_by_name", "Maria"}, {"left_at", leftAt}}
            << QString::fromUtf8("dikeluarkan oleh Maria · 5 Agu 2026");
        QTest::newRow("blocked without a name or date") << QJsonObject{{"exit_type", "blocked"}} << "diblokir";
        QTest::newRow("left on their own")
            << QJsonObject{{"exit_type", "left"}, {"exited_by_name", "X"}, {"left_at", leftAt}}
            << QString::fromUtf8("keluar sendiri · 5 Agu 2026");
        QTest::newRow("unreadable date") << QJsonObject{{"exit_type", "removed"}, {"left_at", "kemarin"}} << "dikeluarkan";
    }
    void theInviterLineTellsWhoInvitedOrHowTheyLeft()
    {
        QFETCH(QJsonObject, member);
        QTEST(inviterLabel(member), "line");
    }

    void theMemberSheetOffersWhatIsAllowed_data()
    {
        QTest::addColumn<QJsonObject>("member");
        QTest::addColumn<QJsonObject>("group");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("rowIsCreator");
        QTest::addColumn<QStringList>("entries");  // empty: statistics at once
        // These rights belong to the group and cover role changes and unblocking. Removing and
        // blocking depend on can_moderate, which each member carries separately.
        const QJsonObject manager{{"can_manage_roles", true}, {"can_unblock", true}};
        const QJsonObject plain{{"status", "active"}, {"role", "member"}, {"can_moderate", true}};
        const QString stats = QStringLiteral("Lihat statistik baca");
        QTest::newRow("plain member, full rights")
            << plain << manager << false << false
            << QStringList{stats, "Jadikan moderator grup", "Keluarkan dari grup", "Blokir dari grup"};
        QTest::newRow("moderator")
            << QJsonObject{{"status", "active"}, {"role", "moderator"}} << manager << false << false
            << QStringList{stats, "Jadikan anggota biasa"};
        // A role given globally cannot be switched in the group: a note without an action takes
        // the toggle's place, while can_moderate still allows removing and blocking.
        QTest::newRow("global moderator keeps removal")
            << QJsonObject{{"status", "active"}, {"role", "moderator"}, {"role_source", "global"}, {"can_moderate", true}}
            << manager << false << false
            << QStringList{stats, "Moderator dari menu Pengguna (no action)", "Keluarkan dari grup", "Blokir dari grup"};
        // Taking the toggle away leaves no action, since this row has no can_moderate. The list is
        // then empty and not just the statistics entry.
        QTest::newRow("creator row: no toggle")
            << QJsonObject{{"status", "active"}, {"role", "moderator"}} << manager << false << true << QStringList{};
        QTest::newRow("owner role source: no toggle")
            << QJsonObject{{"status", "active"}, {"role_source", "owner"}, {"can_moderate", true}} << manager << false << false
            << QStringList{stats, "Keluarkan dari grup", "Blokir dari grup"};
        // For a blocked member can_moderate adds nothing: role change, removal and block give way
        // to unblocking, which comes from the group's can_unblock.
        QTest::newRow("blocked: unblock")
            << QJsonObject{{"status", "blocked"}, {"can_moderate", true}} << manager << false << false
            << QStringList{stats, "Buka blokir"};
        QTest::newRow("blocked without the right") << QJsonObject{{"status", "blocked"}} << QJsonObject{} << false << false
                                                   << QStringList{};
        QTest::newRow("read-only: statistics") << plain << manager << true << false << QStringList{};
        QTest::newRow("exited: statistics") << QJsonObject{{"status", "inactive"}, {"can_moderate", true}} << manager << false
                                            << false << QStringList{};
    }
    void theMemberSheetOffersWhatIsAllowed()
    {
        QFETCH(QJsonObject, member);
        QFETCH(QJsonObject, group);
        QFETCH(bool, readOnly);
        QFETCH(bool, rowIsCreator);
        const MemberActions actions = actionsOf(member, group, readOnly, rowIsCreator);
        QTEST(actions.any() ? labelsOf(sheetEntries(actions)) : QStringList{}, "entries");
    }

    void theModerationQuestionNamesTheMember()
    {
        const auto remove = moderationQuestion("remove", QJsonObject{{"name", "Rina"}});
        QCOMPARE(remove.title, "Keluarkan Rina?");
        QCOMPARE(remove.confirmLabel, "Keluarkan");
        QVERIFY(!remove.success);
        const auto unblock = moderationQuestion("unblock", QJsonObject{});
        QCOMPARE(unblock.title, "Buka blokir anggota ini?");
        QCOMPARE(unblock.text, "anggota ini akan pindah ke kelompok Anggota Keluar dan bisa bergabung lagi.");
        QVERIFY(unblock.success);
        QCOMPARE(moderationQuestion("block", QJsonObject{{"name", "Tomas"}}).confirmLabel, "Blokir");
    }

    void theFormIsCheckedBeforeSaving_data()
    {
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("refusal");
        // The two sent columns count only for accepted rows. A refused row returns before they are
        // compared, so its nulls are mere filler.
        QTest::addColumn<QJsonValue>("sentMax");
        QTest::addColumn<QJsonValue>("sentWindow");
        // An explicit null differs from a missing key, which QJsonObject::value reports as
        // undefined. Rows expecting null therefore require that the key is sent.
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("empty fields are null") << true << "" << " " << "" << null << null;
        QTest::newRow("numbers") << true << " 12 " << "3" << "" << QJsonValue(12) << QJsonValue(3);
        // 0 is a real value for the window and must not be folded into null; for the member limit
        // the lowest value is 1.
        QTest::newRow("window 0 is accepted") << true << "" << "0" << "" << null << QJsonValue(0);
        QTest::newRow("limit 0 is refused") << true << "0" << "" << "Maksimal anggota harus berupa angka minimal 1." << null
                                            << null;
        QTest::newRow("limit not a number") << true << "1a" << "" << "Maksimal anggota harus berupa angka minimal 1." << null
                                            << null;
        QTest::newRow("negative window") << true << "" << "-1" << "Jumlah hari harus berupa angka 0 atau lebih." << null
                                         << null;
        QTest::newRow("no start date") << false << "5" << "" << "Tanggal mulai wajib diisi." << null << null;
    }
    void theFormIsCheckedBeforeSaving()
    {
        QFETCH(bool, hasDate);
        QFETCH(QString, max);
        QFETCH(QString, window);
        QFETCH(QString, refusal);
        const SaveCheck check = checkSave(QStringLiteral("  Grup  "), QStringLiteral(" Baca "),
                                          hasDate ? std::optional<QDate>(QDate(2026, 4, 2)) : std::nullopt, max, window);
        QCOMPARE(check.refusal.value_or(QString()), refusal);
        if (!refusal.isEmpty())
            return;
        QCOMPARE(check.body.value("name"), QJsonValue("Grup"));
        QCOMPARE(check.body.value("description"), QJsonValue("Baca"));
        QCOMPARE(check.body.value("start_date"), QJsonValue("2026-04-02"));
        QTEST(check.body.value("max_member"), "sentMax");
        QTEST(check.body.value("member_join_window_days"), "sentWindow");
    }

    // The change comes exactly at 1000: 999.5 still gives one column, so the width must not be
    // rounded first. The widest content grows from 760 to 1080 at the same point.
    void twoColumnsFrom1000()
    {
        QVERIFY(!layoutFor(999.5).twoColumns);
        QCOMPARE(layoutFor(999).maxWidth, 760.0);
        QVERIFY(layoutFor(1000).twoColumns);
        QCOMPARE(layoutFor(1000).maxWidth, 1080.0);
    }
};

// No window or widget is needed, so the core application is enough. The .moc file has to be
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(GroupSettingsRulesTest)
#include "tst_group_settings_rules.moc"
