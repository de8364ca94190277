#include "demo_dashboard.h"

#include "demo_common.h"
#include "fake_api_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject invitations()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray data{
        QJsonObject{{"invite_id", 9001},
                    {"group_id", 201},
                    {"invited_by_name", "Yohanes Pratama"},
                    {"invited_by_profile_picture", QJsonValue()},
                    {"group_name", "Persekutuan Doa Subuh"},
                    {"description", "Membaca Mazmur dan berdoa bersama sebelum matahari terbit."},
                    {"role", "member"},
                    {"expires_at", now.addSecs(90 * 60).toString(Qt::ISODate)}},
        QJsonObject{{"invite_id", 9002},
                    {"group_id", 202},
                    {"invited_by_name", "Maria  Sitompul"},
                    {"invited_by_profile_picture", "storage/profile/maria.jpg"},
                    {"group_name", "Kelompok Tumbuh Bersama"},
                    {"description", QJsonValue()},
                    {"role", "member"},
                    {"expires_at", now.addDays(4).toString(Qt::ISODate)}},
        QJsonObject{{"invite_id", 9003},
                    {"group_id", 203},
                    {"invited_by_name", QJsonValue()},
                    {"invited_by_profile_picture", QJsonValue()},
                    {"group_name", QJsonValue()},
                    {"description", QJsonValue()},
                    {"role", "member"},
                    {"expires_at", now.addDays(6).toString(Qt::ISODate)}},
    };
    return {{"data", data}, {"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}};
}

struct DemoReadingPlan
{
    int groupId;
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
    if (!found)
        return otherReadings();
    const DemoReadingPlan& plan = *found;
    const char* const titles[] = {"Kejadian 1-2", "Kejadian 3-4", "Mazmur 1", "Matius 5", "Yohanes 3",
                                  "Roma 8", "Amsal 3", "Lukas 15", "Yesaya 40", "Filipi 4"};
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
    const int days = plan.startInDays < -30 ? 40 : 14;
    for (int day = 1; day <= days; ++day) {
        const QString title = QString::fromUtf8(titles[(day - 1) % 10]);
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
        if (!signedIn(request))
            return unauthenticated();
        return FakeResponse::json(200, invitations());
    });
    server.on("GET", QStringLiteral("/api/v1/readings"), [](const RecordedRequest& request) {
        if (!signedIn(request))
            return unauthenticated();
        return FakeResponse::json(200, readingsOf(request.query.queryItemValue(QStringLiteral("group_id")).toInt()));
    });
}
