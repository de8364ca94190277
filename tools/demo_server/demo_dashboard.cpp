/*
 * Serves the invitations and reading plans of the home page from fixed tables, with dates worked
 * out afresh for each request. The only state kept here is the set of invitation ids each account
 * has answered: the pending list leaves those out, and the answer route adds to them. Accepting
 * also passes the membership on to the groups module, so the group data changes there and not
 * here. Readings depend on the group id alone, and a group without a row in the table gets a short
 * general plan.
 */
#include "demo_dashboard.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "demo_groups.h"
#include "demo_storage.h"
#include "fake_api_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

// One row of the fixed invitation table. Rows are shared by the accounts, so whatever differs per
// account is kept apart in the answered sets.
struct DemoInvitation
{
    int id;
    int groupId;  // a group of demo_groups.cpp
    const char* invitedBy;  // nullptr: none
    const char* inviterPicture;  // a path under the storage folder; nullptr: none
    const char* groupName;  // nullptr: none
    const char* description;  // nullptr: none
    // An offset from the time of the request, not a date, so the remaining time never shrinks.
    // With 90 * 60 = 5400 seconds, a request at 10:00 shows 11:30 and one at 11:00 shows 12:30.
    qint64 expiresInSeconds;
};

// Every account is invited to these three groups until it answers.
const DemoInvitation demoInvitations[] = {
    {9001, 201, "Yohanes Pratama", nullptr, "Persekutuan Doa Subuh",
     "Membaca Mazmur dan berdoa bersama sebelum matahari terbit.", 90 * 60},
    {9002, 202, "Maria  Sitompul", "profile/maria.jpg", "Kelompok Tumbuh Bersama", nullptr, 4 * 86400},
    {9003, 203, nullptr, nullptr, nullptr, nullptr, 6 * 86400},
};

// The invitations each account has accepted or rejected, by account id.
QHash<int, QSet<int>>& answeredInvitations()
{
    // Created on first use and kept until the process ends, so the list and the answer route work
    // on the same sets.
    static QHash<int, QSet<int>> answered;
    return answered;
}

QJsonValue textOrNull(const char* text)
{
    // A null pointer must become JSON null. Converted directly it would turn into an empty string,
    // which a client could not tell from a name that is really empty.
    return text ? QJsonValue(QString::fromUtf8(text)) : QJsonValue(QJsonValue::Null);
}

// The pending invitations of an account, as GET ".../invitations/pending"
// lists them: the inviter's picture as a full address, which the app uses
// as it stands.
QJsonObject pendingInvitations(int accountId, const RecordedRequest& request)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray data;
    for (const DemoInvitation& invitation : demoInvitations) {
        // Reading with value() gives an empty set for an account that has answered nothing, so it
        // sees all the rows and no entry is created for it.
        if (answeredInvitations().value(accountId).contains(invitation.id))
            continue;
        data.append(QJsonObject{
            {"invite_id", invitation.id},
            {"group_id", invitation.groupId},
            {"invited_by_name", textOrNull(invitation.invitedBy)},
            {"invited_by_profile_picture", invitation.inviterPicture
                                               ? QJsonValue(demoStorageUrl(request, QString::fromUtf8(invitation.inviterPicture)))
                                               : QJsonValue(QJsonValue::Null)},
            {"group_name", textOrNull(invitation.groupName)},
            {"description", textOrNull(invitation.description)},
            {"role", "member"},
            {"expires_at", now.addSecs(invitation.expiresInSeconds).toString(Qt::ISODate)}});
    }
    return {{"data", data}, {"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}};
}

// How far a group's plan has come. The readings are generated from these few numbers instead of
// being stored day by day.
struct DemoReadingPlan
{
    int groupId;
    // Used here only to choose the length of the plan; it must be kept in step with the group list
    // by hand.
    int startInDays;  // as the group list's demo group (negative: started)
    int openedDays;   // menu days 1..n opened
    bool introductionOpened;
};

// The group list's demo groups with their starts (demo_groups.cpp).
const DemoReadingPlan plans[] = {
    {101, -12, 9, true}, {102, 0, 0, false}, {103, 5, 0, false}, {104, -40, 38, true},
    {105, -300, 0, true}, {106, -3, 4, true}, {107, 14, 0, false},
};

// Any other group (the group page's own demo groups): five days, two opened.
QJsonObject otherReadings()
{
    QJsonArray data;
    const char* const titles[] = {"Kejadian 1-2", "Kejadian 3-4", "Mazmur 1", "Matius 5", "Yohanes 3"};
    for (int day = 1; day <= 5; ++day) {
        // Days 1 and 2 count as opened and the rest carry null. Day 3, for example, gets id 503
        // and the range 3000 to 3030.
        data.append(QJsonObject{{"id", 500 + day}, {"title", QString::fromUtf8(titles[day - 1])}, {"day", day},
                                {"order", 1}, {"menu_text", QString::fromUtf8(titles[day - 1])},
                                {"start_id", 1000 * day}, {"end_id", 1000 * day + 30},
                                {"opened_at", day < 3 ? QJsonValue("2026-01-01T06:00:00Z") : QJsonValue()},
                                {"attended_at", QJsonValue()}});
    }
    return {{"data", data}, {"kata_pengantars", QJsonArray()}};
}

QJsonObject readingsOf(int groupId)
{
    const DemoReadingPlan* found = nullptr;
    for (const DemoReadingPlan& candidate : plans) {
        if (candidate.groupId == groupId)
            found = &candidate;
    }
    // Also the way for a group id of 0, which is what a missing or non-numeric query value
    // becomes.
    if (!found)
        return otherReadings();
    const DemoReadingPlan& plan = *found;
    const char* const titles[] = {"Kejadian 1-2", "Kejadian 3-4", "Mazmur 1", "Matius 5", "Yohanes 3",
                                  "Roma 8", "Amsal 3", "Lukas 15", "Yesaya 40", "Filipi 4"};
    // One moment, a day before the request, stands for every opened entry, so the opening times do
    // not tell the days apart.
    const QString opened = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
    QJsonArray introductions{
        QJsonObject{{"id", groupId * 10 + 1}, {"title", "Kata Pengantar"}, {"icon", "🕊️"}, {"days_before", 3},
                    {"content", "Selamat datang di perjalanan membaca bersama."},
                    {"opened_at", plan.introductionOpened ? QJsonValue(opened) : QJsonValue()},
                    {"attended_at", QJsonValue()}},
        QJsonObject{{"id", groupId * 10 + 2}, {"title", "Persiapan"}, {"icon", "📖"}, {"days_before", 1},
                    {"content", "Siapkan hati dan waktu membaca."},
                    {"opened_at", plan.introductionOpened ? QJsonValue(opened) : QJsonValue()},
                    {"attended_at", QJsonValue()}},
    };
    QJsonArray data;
    // A start more than 30 days back gives the long plan: group 104 at -40 has 40 days, while
    // group 101 at -12 has 14.
    const int days = plan.startInDays < -30 ? 40 : 14;
    for (int day = 1; day <= days; ++day) {
        // The ten titles repeat, so day 11 starts again at "Kejadian 1-2" and day 14 is "Matius
        // 5".
        const QString title = QString::fromUtf8(titles[(day - 1) % 10]);
        // Ids stay distinct between groups as long as a plan has fewer than 1000 days: day 9 of
        // group 101 is 101009. With nine opened days that entry is opened and day 10 is not.
        data.append(QJsonObject{{"id", groupId * 1000 + day}, {"title", title}, {"day", day}, {"order", 1},
                                {"menu_text", title}, {"start_id", 1000 * day}, {"end_id", 1000 * day + 30},
                                {"opened_at", day <= plan.openedDays ? QJsonValue(opened) : QJsonValue()},
                                {"attended_at", QJsonValue()}});
    }
    return {{"data", data}, {"kata_pengantars", introductions}};
}

} // namespace

void installDemoDashboard(FakeApiServer& server)
{
    server.on("GET", QStringLiteral("/api/v1/groups/invitations/pending"), [](const RecordedRequest& request) {
        const int account = demoAccountIdOf(request);
        // Account id 0 means that the request belongs to no known account.
        if (account == 0)
            return unauthenticated();
        return FakeResponse::json(200, pendingInvitations(account, request));
    });
    // Accepting makes the account a member of the group (demo_groups.h);
    // either answer takes the invitation off its pending list.
    server.onPattern("POST", "/api/v1/invitations/([^/]+)/(accept|reject)", [](const RecordedRequest& request) {
        const int account = demoAccountIdOf(request);
        if (account == 0)
            return unauthenticated();
        // Text that is not a number converts to 0, which no row uses, so it ends in the 404 below.
        const int id = request.match.captured(1).toInt();
        const bool accepting = request.match.captured(2) == QLatin1String("accept");
        const auto pending = std::find_if(std::begin(demoInvitations), std::end(demoInvitations),
                                          [id](const DemoInvitation& invitation) { return invitation.id == id; });
        // An invitation can be answered once per account. A second answer gets the same 404 as an
        // unknown id, even if it repeats the first.
        if (pending == std::end(demoInvitations) || answeredInvitations().value(account).contains(id))
            return metaReply(404, QStringLiteral("Undangan tidak ditemukan."));
        // Checked before anything is recorded, so a rejection without a reason leaves the
        // invitation pending. A reason of spaces alone counts as empty.
        if (!accepting && request.json().toObject().value("reason").toString().trimmed().isEmpty())
            return metaReply(422, QStringLiteral("Alasan wajib diisi."));
        // Here the subscript operator is wanted, because it creates the account's set on its first
        // answer.
        answeredInvitations()[account].insert(id);
        if (accepting)
            addDemoMembership(pending->groupId, account);
        return ok(QJsonObject{{"invite_id", id}},
                  accepting ? QStringLiteral("Undangan diterima.") : QStringLiteral("Undangan ditolak."));
    });
    server.on("GET", QStringLiteral("/api/v1/readings"), [](const RecordedRequest& request) {
        if (!signedIn(request))
            return unauthenticated();
        return FakeResponse::json(200, readingsOf(request.query.queryItemValue(QStringLiteral("group_id")).toInt()));
    });
}
