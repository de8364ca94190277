/*
 * Handles join codes from both sides, and creates groups. Someone who has a code previews and
 * accepts it against a fixed table, and accepting records the membership through demo_groups.h. A
 * group's own code is shown and regenerated from a separate map that lives as long as its
 * handlers. The two are not linked, so regenerating a group's code leaves the preview table as it
 * is.
 */
#include "demo_join_codes.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "demo_groups.h"
#include "fake_api_server.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QRandomGenerator>

#include <memory>

namespace {

// What a code tells before joining. A null text becomes JSON null in the reply, except a null
// status, which leaves the key out.
struct Preview
{
    const char* status;  // nullptr: the reply has none
    const char* message; // nullptr: none
    int groupId;
    const char* groupName;
    const char* description;
    const char* inviter;
};

const char* const alreadyMemberText = "Anda sudah menjadi anggota grup ini.";

// One code for each kind of answer: valid, closed, already a member, invalid, and a reply without
// a status. Lookup is exact, so a code in lower case is not found.
const QHash<QString, Preview>& previews()
{
    static const QHash<QString, Preview> all{
        {"ABCD1234", {"valid", nullptr, 103, "Keluarga Berkat", "Membaca Injil bersama keluarga setiap malam.", "Budi Admin"}},
        {"TUTUP123", {"closed", "Grup ini sedang tidak menerima anggota baru.", 106, "Sekolah Minggu Guru",
                      "Persiapan bahan mengajar setiap pekan.", "Citra Developer"}},
        {"ANGGOTA1", {"already_member", alreadyMemberText, 101, "Grup Baca Pagi", nullptr,
                      "Budi Admin"}},
        {"INVALID1", {"invalid", nullptr, 0, "", nullptr, nullptr}},
        {"KOSONG00", {nullptr, nullptr, 107, "Doa Malam", nullptr, nullptr}},
    };
    return all;
}

bool isValidCode(const Preview& preview)
{
    // The null test comes first, for the code without a status. Wrapping the status in a
    // QByteArray compares the text; comparing two plain char pointers would compare addresses.
    return preview.status && QByteArray(preview.status) == "valid";
}

// The code a group hands out, filled by position. `used` is a separate flag rather than a result
// of `uses`: a reusable code can have 3 uses and still be active.
struct GroupCode
{
    QString code;
    bool singleUse = false;
    int uses = 0;
    bool used = false;
    QString usedBy;  // "" with `used`: a user without a name
};

QString display(const QString& code)
{
    // Splits after the fourth character for reading: "PAGI2026" becomes "PAGI-2026". The stored
    // code and the QR value stay without the hyphen, while the share link carries it.
    return code.left(4) + u'-' + code.mid(4);
}

// used_by_name is null both for a code not yet used and for one used by somebody without a name;
// the status tells the two apart.
QJsonObject infoOf(const GroupCode& code)
{
    return {{"code", code.code},
            {"display_code", display(code.code)},
            {"qr_value", QStringLiteral("tvl://join/") + code.code},
            {"share_url", QStringLiteral("https://tavelin.app/j/") + display(code.code)},
            {"status", code.used ? "used" : "active"},
            {"single_use", code.singleUse},
            {"uses_count", code.uses},
            {"used_by_name", code.used && !code.usedBy.isEmpty() ? QJsonValue(code.usedBy) : QJsonValue(QJsonValue::Null)}};
}

QString freshCode()
{
    // 32 characters, without I, O, 0 and 1, which are easily confused. bounded() excludes its
    // upper limit, so the index runs from 0 to 31. The eight characters give display two halves of
    // four.
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    for (int i = 0; i < 8; ++i)
        code += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
    return code;
}

} // namespace

void installDemoJoinCodes(FakeApiServer& server)
{
    // Shared ownership, because the handlers run after this function has returned. Both that use
    // the map capture the same pointer, so a regenerated code is what the next read shows.
    auto codes = std::make_shared<QHash<QString, GroupCode>>(QHash<QString, GroupCode>{
        {"101", {"PAGI2026", false, 3, false, {}}},
        {"102", {"SION7777", false, 0, false, {}}},
        {"103", {"ABCD1234", true, 0, false, {}}},
        {"104", {"WANITA04", true, 1, true, "Sari Wulandari"}},
        {"105", {"RETRET25", true, 1, true, {}}},
    });

    // A valid code of a group the account is already in reads as
    // "already_member", as the real server answers it.
    server.onPattern("GET", "/api/v1/join-codes/([^/]+)", [](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        const QString code = request.match.captured(1);
        const auto it = previews().constFind(code);
        if (it == previews().constEnd())
            return metaReply(404, QStringLiteral("Kode gabung tidak ditemukan."));
        const Preview& preview = *it;
        // Only a valid code is turned into "already_member"; a closed or invalid one keeps its own
        // status and message. For ABCD1234, account 2 is in group 103 and gets "already_member",
        // while account 1 gets "valid" until it has accepted the code.
        const bool joined = isValidCode(preview) && isDemoMember(preview.groupId, account->id);
        const char* message = joined ? alreadyMemberText : preview.message;
        QJsonObject data{{"code", code},
                         {"status_message", message ? QJsonValue(message) : QJsonValue(QJsonValue::Null)},
                         {"group_id", preview.groupId},
                         {"group_name", preview.groupName},
                         {"description", preview.description ? QJsonValue(preview.description) : QJsonValue(QJsonValue::Null)},
                         {"inviter_name", preview.inviter ? QJsonValue(preview.inviter) : QJsonValue(QJsonValue::Null)},
                         {"members_count", 8}};
        // Left out entirely when the table has no status, so that a client meets a reply without
        // the key.
        if (preview.status)
            data.insert("status", joined ? "already_member" : preview.status);
        return FakeResponse::json(200, envelope(data));
    });
    server.onPattern("POST", "/api/v1/join-codes/([^/]+)/accept", [](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        const auto it = previews().constFind(request.match.captured(1));
        // Unknown, closed and invalid codes get the same refusal here, while the preview answers
        // 404 for an unknown one.
        if (it == previews().constEnd() || !isValidCode(*it))
            return metaReply(422, QStringLiteral("Kode ini sudah tidak berlaku."));
        // Accepting a second time ends here, so one account joins only once. After the first time,
        // the group list and the settings both see the account through demo_groups.h.
        if (isDemoMember(it->groupId, account->id))
            return metaReply(422, QString::fromUtf8(alreadyMemberText));
        addDemoMembership(it->groupId, account->id);
        return FakeResponse::json(200, envelope(QJsonObject{{"group_id", it->groupId}}, QStringLiteral("Berhasil bergabung.")));
    });

    server.onPattern("GET", "/api/v1/groups/([0-9]+)/join-code", [codes](const RecordedRequest& request) {
        const QString group = request.match.captured(1);
        // A group outside the starting map gets a reusable code on its first request. It is
        // stored, so later reads return the same code until it is regenerated.
        if (!codes->contains(group))
            codes->insert(group, GroupCode{freshCode(), false, 0, false, {}});
        return FakeResponse::json(200, envelope(infoOf(codes->value(group))));
    });
    server.onPattern("POST", "/api/v1/groups/([0-9]+)/join-code/regenerate", [codes](const RecordedRequest& request) {
        const QString group = request.match.captured(1);
        // Read before the entry is overwritten, as the single-use setting is the one thing carried
        // over. Group 104 goes from a used code to an active single-use one with no uses. An
        // unknown group reads as false.
        const bool singleUse = codes->value(group).singleUse;
        (*codes)[group] = GroupCode{freshCode(), singleUse, 0, false, {}};
        return FakeResponse::json(200, envelope(infoOf(codes->value(group)), QStringLiteral("Kode baru dibuat.")));
    });

    server.on("POST", "/api/v1/groups", [](const RecordedRequest& request) {
        const int owner = demoAccountIdOf(request);
        if (owner == 0)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const QString name = body.value("name").toString().trimmed();
        if (name.isEmpty())
            return metaReply(422, QStringLiteral("Nama grup wajib diisi."));
        // A fixed way to get the refusal for a name already taken. The name is trimmed first and
        // case is ignored, so " Gagal " is refused too.
        if (name.compare(QStringLiteral("gagal"), Qt::CaseInsensitive) == 0)
            return metaReply(422, QStringLiteral("Nama grup sudah dipakai."));
        // Raised before use, so the first new group is 501, clear of the fixed table, whose ids
        // end at 203. The count starts over with the process.
        static int nextId = 500;
        const QString description = body.value("description").toString();
        // Has the same keys as the records of the group list, because the list sends it unchanged.
        // The creator is counted as its one member and one moderator. An empty description becomes
        // null, but a missing start date becomes an empty text.
        const QJsonObject record{{"id", ++nextId},
                                 {"name", name},
                                 {"description", description.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(description)},
                                 {"member_count", 1},
                                 {"moderator_count", 1},
                                 {"is_owner", true},
                                 {"is_member", true},
                                 {"is_active", true},
                                 {"is_archived", false},
                                 {"has_left", false},
                                 {"unread_chat_count", 0},
                                 {"start_date", body.value("start_date").toString()}};
        addDemoGroup(owner, record);
        return FakeResponse::json(201, envelope(record, QStringLiteral("Grup dibuat."), 201));
    });
}
