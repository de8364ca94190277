/*
 * Builds a group's recap and a member's statistics from fixed rules rather than stored records,
 * after checking that the request is signed in. The recap runs a list of people through the user
 * and week builders, with a running number that varies their weeks. The statistics lay their weeks
 * around the current date, so past and upcoming days are both present whenever the server runs.
 */
#include "demo_statistics.h"

#include "demo_common.h"
#include "fake_api_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// An undefined id or name leaves its key out of the record, unlike the picture, whose key is
// present with null.
QJsonObject user(const QJsonValue& id, const QJsonValue& name)
{
    QJsonObject record{{"profile_picture", QJsonValue::Null}};
    if (!id.isUndefined())
        record.insert("id", id);
    if (!name.isUndefined())
        record.insert("name", name);
    return record;
}

// The seed decides both length and contents. Seed 4 gives the is_kata_pengantar entry and seven
// days, 8 to 14, with a leaf on day 9 because 4 + 2 is divisible by 6; seed 5 gives three days and
// a flame on day 8.
QJsonArray currentWeek(int seed)
{
    QJsonArray week;
    if (seed % 4 == 0)
        week.append(QJsonObject{{"is_kata_pengantar", true}});
    const int days = 3 + seed % 5;
    for (int day = 1; day <= days; ++day) {
        QJsonObject entry{{"day", 7 + day}};
        if ((seed + day) % 6 == 0)
            entry.insert("icon", seed % 2 ? "🔥" : "🌿");
        week.append(entry);
    }
    return week;
}

QJsonObject recap()
{
    const QList<QPair<QJsonValue, QJsonValue>> people{
        {1, "Budi Santoso"},   {2, "Rina Sari"},        {3, "Yohanes Pratama"}, {4, "Maria Lestari"},
        {5, QJsonValue::Undefined}, {6, "Andreas Wijaya"}, {QJsonValue::Undefined, "Tamu Tanpa Akun"},
        {8, "Siti Rahayu"},    {9, "Paulus Hutapea"},   {10, "Debora Simanjuntak"}, {11, "Stefanus Kurnia"},
        {12, "Lidya Natalia"},
    };
    QJsonArray members;
    int seed = 0;
    for (const auto& [id, name] : people)
        members.append(QJsonObject{{"user", user(id, name)}, {"current_week", currentWeek(seed++)}});
    return QJsonObject{{"data", QJsonObject{{"members", members}}}, {"meta", QJsonObject{{"message", "OK"}}}};
}

// A group's weeks from its start: days past are on time, late or missed by
// a fixed pattern, today and later are upcoming.
QJsonArray weeks(QDate start, int weekCount, int pattern)
{
    const QDate today = QDate::currentDate();
    QJsonArray list;
    int day = 1;
    for (int week = 1; week <= weekCount; ++week) {
        QJsonArray days;
        for (int weekday = 0; weekday < 7; ++weekday, ++day) {
            const QDate date = start.addDays(day - 1);
            QJsonObject entry{{"day", day},
                              {"menu_text", QStringLiteral("Mazmur %1:1-12").arg(day)},
                              {"date", date.toString(Qt::ISODate)}};
            QString status = "upcoming";
            if (date < today) {
                // Ten consecutive days give each value from 0 to 9 once, so six are on time, two
                // late and two missed; `pattern` only shifts which. With pattern 1, day 1 gives 8
                // (missed) and day 2 gives 5 (on time).
                const int kind = (day * 7 + pattern) % 10;
                status = kind < 6 ? "on_time" : kind < 8 ? "late" : "missed";
            }
            if (status == "on_time" || status == "late") {
                // A late day is completed on the following date. The hour stays within 6 to 8 and
                // the minute within 15 to 54, so the time is valid for every day number.
                const QDateTime at(status == "late" ? date.addDays(1) : date, QTime(6 + day % 3, 15 + day % 40),
                                   Qt::UTC);
                entry.insert("completed_at", at.toString(Qt::ISODate));
            }
            if (day % 9 == 4)
                entry.insert("icon", "🕊️");
            // Past days keep their status. With a start 30 days ago and six weeks, today is day
            // 31, and days 35 and 40 go without.
            if (!(date >= today && day % 5 == 0))  // some days sent without a status
                entry.insert("status", status);
            days.append(entry);
        }
        // An eighth entry with a number out of sequence, a status the pattern does not produce and
        // a date that does not parse. It does not advance `day`, so week 3 still starts at 15.
        if (week == 2)
            days.append(QJsonObject{{"day", 99}, {"status", "excused"}, {"date", "bukan tanggal"}});
        list.append(QJsonObject{{"week", week}, {"days", days}});
    }
    return list;
}

// The totals are taken as given, not counted from the weeks sent beside them, so changing the
// pattern in weeks() leaves them as they are.
QJsonObject summary(int onTime, int late, int missed, int streak)
{
    return {{"total_on_time", onTime}, {"total_late", late}, {"total_missed", missed}, {"longest_streak", streak}};
}

FakeResponse statistics(const RecordedRequest& request)
{
    if (!signedIn(request))
        return unauthenticated();
    const QString group = request.match.captured(1);
    const QString member = request.match.captured(2);
    const QDate today = QDate::currentDate();
    const QJsonObject overall{{"active_groups", 2},
                              {"khatam", 1},
                              {"total_on_time", 41},
                              {"total_late", 9},
                              {"total_given", 62},
                              {"all_time_streak", 1234},
                              {"scripture", QJsonObject{{"books_read", 12}, {"chapters_read", 2345},
                                                        {"verses_read", 1234567}}}};
    const QJsonObject who{{"name", member == "5" ? QJsonValue::Null : QJsonValue("Anggota " + member)},
                          {"profile_picture", QJsonValue::Null}};
    const QJsonObject current{{"name", group == "1" ? "Grup Baca Pagi" : "Grup " + group},
                              {"start_date", today.addDays(-30).toString(Qt::ISODate)}};
    // Here `groups` is empty and the group, summary and weeks stand beside it, so a client that
    // reads only the list finds nothing.
    if (member == "9") {
        return FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"user", who},
                                                                        {"overall", overall},
                                                                        {"groups", QJsonArray()},
                                                                        {"group", current},
                                                                        {"summary", summary(18, 4, 3, 6)},
                                                                        {"weeks", weeks(today.addDays(-30), 6, 3)}}}});
    }
    // The last group has no start date, no is_current and no weeks, which exercises a client's
    // handling of absent keys.
    const QJsonArray groups{
        QJsonObject{{"group", current}, {"summary", summary(18, 4, 3, 6)}, {"weeks", weeks(today.addDays(-30), 6, 1)},
                    {"is_current", true}},
        QJsonObject{{"group", QJsonObject{{"name", "Pemuda Sion"}, {"start_date", today.addDays(-100).toString(Qt::ISODate)}}},
                    {"summary", summary(23, 5, 2, 1500)},
                    {"weeks", weeks(today.addDays(-60), 9, 5)},
                    {"is_current", false}},
        QJsonObject{{"group", QJsonObject{{"name", "Doa Malam"}}}, {"summary", summary(0, 0, 0, 0)}, {"weeks", QJsonArray()}},
    };
    return FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"user", who}, {"overall", overall}, {"groups", groups}}}});
}

} // namespace

void installDemoStatistics(FakeApiServer& server)
{
    server.onPattern("GET", "/api/v1/groups/([^/]+)/recap", [](const RecordedRequest& request) {
        return signedIn(request) ? FakeResponse::json(200, recap()) : unauthenticated();
    });
    server.onPattern("GET", "/api/v1/groups/([^/]+)/members/([^/]+)/statistics", statistics);
}
