/*
 * Serves a group's reading list and records which readings an account has opened or attended. The
 * GET handler builds the list anew each time from the group id, fixed preset states and two
 * process-wide sets of text marks. The two POST handlers add marks to those sets, so the next GET
 * shows the change, and the marks last until the process ends. This works only because the
 * handlers build their marks with the same function, markOf.
 */
#include "demo_readings.h"

#include "demo_common.h"
#include "demo_groups.h"

#include "fake_api_server.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

// "<account>|<group>|<kind>:<id>" of every reading opened in this run.
QSet<QString>& opens()
{
    // Returned by reference, so an insert made by one handler is seen by the others.
    static QSet<QString> marks;
    return marks;
}

// The same marks for every attendance recorded in this run.
QSet<QString>& attendances()
{
    static QSet<QString> marks;
    return marks;
}

// The whole authorization header stands for the account, so another token starts without marks.
// Day 5 of group 101 gives "Bearer <token>|101|daily:101005".
QString markOf(const RecordedRequest& request, const QString& group, const QString& kind, qint64 id)
{
    return QString::fromUtf8(request.header("authorization")) + u'|' + group + u'|' + kind + u':'
        + QString::number(id);
}

// One fixed time stands for every opening and attendance; the moment of the request isn't kept.
const QString earlier = QStringLiteral("2026-01-01T06:00:00Z");

// An attendance counts as an opening too, so a reading attended without a separate open request
// still gets an opened_at. The reverse doesn't hold in attendedValue.
QJsonValue openedValue(bool opened, const QString& mark)
{
    if (opened || opens().contains(mark) || attendances().contains(mark))
        return earlier;
    return QJsonValue::Null;
}

QJsonValue attendedValue(bool attended, const QString& mark)
{
    if (attended || attendances().contains(mark))
        return earlier;
    return QJsonValue::Null;
}

// The last day of the menu: its attendance completes the menu.
constexpr int lastDay = 24;

QJsonObject readingsFor(const RecordedRequest& request)
{
    const QString group = request.query.queryItemValue(QStringLiteral("group_id"));
    // Gives each group its own range of ids: group 101 has days 101001 to 101024 and introductions
    // 101901 and 101902. A group that isn't a number gives base 0.
    const qint64 base = group.toLongLong() * 1000;

    QJsonArray introductions{
        QJsonObject{{"id", base + 901}, {"title", "Kata Pengantar"}, {"icon", "🕊️"}, {"days_before", 3},
                    {"content", "Selamat datang di perjalanan membaca bersama!\n"
                                "<b>Bacalah perlahan</b>, lalu <span style=\"color:#1565C0\">renungkan</span> "
                                "satu ayat yang paling menyentuh hati."},
                    {"opened_at", openedValue(true, markOf(request, group, "kata_pengantar", base + 901))},
                    {"attended_at", earlier}},
        QJsonObject{{"id", base + 902}, {"title", "Persiapan"}, {"icon", QJsonValue::Null}, {"days_before", 1},
                    {"content", "Siapkan waktu yang tenang setiap pagi.\n"
                                "<span style=\"color:#FFF59D\">Catat</span> pertanyaan yang muncul."},
                    {"opened_at", openedValue(false, markOf(request, group, "kata_pengantar", base + 902))},
                    {"attended_at", attendedValue(false, markOf(request, group, "kata_pengantar", base + 902))}},
    };

    QJsonArray data;
    // This bound has to agree with lastDay, or the completion would be tied to a day that isn't
    // the last in the list.
    for (int day = 1; day <= 24; ++day) {
        const qint64 id = base + day;
        // Days 1, 2 and 5 start as attended and day 4 as opened only; other days depend on the
        // marks alone.
        const bool attended = day <= 2 || day == 5;
        QJsonObject part{{"id", id},
                         {"title", QStringLiteral("Mazmur %1").arg(day)},
                         {"day", day},
                         {"menu_text", QStringLiteral("Mazmur %1:1-6").arg(day)},
                         {"has_prologue", day % 4 == 1},
                         {"start_id", verseId(3, day, 1)},
                         {"end_id", verseId(3, day, 6)},
                         {"opened_at", openedValue(attended || day == 4, markOf(request, group, "daily", id))},
                         {"attended_at", attendedValue(attended, markOf(request, group, "daily", id))}};
        // The same condition as has_prologue above (days 1, 5, 9 and so on to 21), so that flag
        // and text agree.
        if (day % 4 == 1)
            part.insert("prologue_text", QStringLiteral("Hari ke-%1: <i>bersyukurlah</i> untuk setiap pagi.\n"
                                                        "<span style=\"color:#C62828\">Ingat</span> sahabatmu.")
                                             .arg(day));
        // A range that crosses a chapter; the text and both verse ids are replaced together to
        // stay in step.
        if (day == 2) {
            part.insert("menu_text", "Kejadian 1:8-2:5");
            part.insert("start_id", verseId(1, 1, 8));
            part.insert("end_id", verseId(1, 2, 5));
        }
        // Day 3 holds two readings. The second has its own id, base + 103, so that it is opened
        // and attended separately. The continue keeps the first from being appended twice, and the
        // list ends up with 25 entries for 24 days.
        if (day == 3) {
            part.insert("menu_text", "Yohanes 3:1-6");
            part.insert("start_id", verseId(4, 3, 1));
            part.insert("end_id", verseId(4, 3, 6));
            part.insert("has_prologue", true);
            part.insert("prologue_text", "Nikodemus datang <b>pada waktu malam</b>.");
            data.append(part);
            data.append(QJsonObject{
                {"id", base + 100 + day},
                {"title", "Mazmur 23"},
                {"day", day},
                {"menu_text", "  Mazmur 23:1-6  "},
                {"has_prologue", true},
                {"prologue_text", "<span style=\"color:#2E7D32\">Gembala yang baik</span> menuntun kawanan-Nya."},
                {"start_id", verseId(3, 23, 1)},
                {"end_id", verseId(3, 23, 6)},
                {"opened_at", openedValue(false, markOf(request, group, "daily", base + 100 + day))},
                {"attended_at", attendedValue(false, markOf(request, group, "daily", base + 100 + day))}});
            continue;
        }
        data.append(part);
    }

    // The readings of the last days list the earlier days not attended yet.
    QJsonObject pending;
    for (int day = 18; day <= lastDay; ++day) {
        QJsonArray entries;
        for (const int earlierDay : {3, 4}) {
            const qint64 id = base + earlierDay;
            // An attendance mark removes the day from the lists of days 18 to 24 alike, as they
            // all ask for the same two.
            if (attendances().contains(markOf(request, group, "daily", id)))
                continue;
            entries.append(QJsonObject{{"type", "daily"},
                                       {"id", id},
                                       {"label", QStringLiteral("Hari ke-%1").arg(earlierDay)},
                                       {"menu_text", earlierDay == 3 ? "Yohanes 3:1-6" : "Mazmur 4:1-6"},
                                       {"has_opened", earlierDay == 4},
                                       {"icon", "🌿"}});
        }
        // A reading with nothing pending has no key, rather than an empty list. For group 101 the
        // keys run from "daily:101018" to "daily:101024".
        if (!entries.isEmpty())
            pending.insert(QStringLiteral("daily:%1").arg(base + day), entries);
    }
    return {{"data", data}, {"kata_pengantars", introductions}, {"pending_before", pending}};
}

} // namespace

void installDemoReadings(FakeApiServer& server)
{
    server.on("GET", QStringLiteral("/api/v1/readings"), [](const RecordedRequest& request) {
        if (!signedIn(request))
            return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
        return FakeResponse::json(200, readingsFor(request));
    });
    server.on("POST", QStringLiteral("/api/v1/readings/opens"), [](const RecordedRequest& request) {
        if (!signedIn(request))
            return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
        const QJsonObject body = request.json().toObject();
        // Going through a variant accepts the group as a number or as text; both 101 and "101"
        // give the "101" that the GET query has in its marks.
        const QString group = body.value("group_id").toVariant().toString();
        const bool introduction = body.contains("kata_pengantar_id");
        const qint64 id = body.value(introduction ? "kata_pengantar_id" : "menu_daily_reading_id").toInteger();
        // A set ignores repeats, so opening a reading again also answers 201.
        opens().insert(markOf(request, group, introduction ? "kata_pengantar" : "daily", id));
        return FakeResponse::json(201, QJsonObject{{"data", QJsonObject{{"group_id", group}, {"id", id}}},
                                                   {"meta", QJsonObject{{"status", 201}, {"message", "Tercatat."}}}});
    });
    server.on("POST", QStringLiteral("/api/v1/readings/attendances"), [](const RecordedRequest& request) {
        if (!signedIn(request))
            return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
        const QJsonObject body = request.json().toObject();
        const QString group = body.value("group_id").toVariant().toString();
        const bool introduction = body.contains("kata_pengantar_id");
        const QString kind = introduction ? QStringLiteral("kata_pengantar") : QStringLiteral("daily");
        const qint64 id = body.value(introduction ? "kata_pengantar_id" : "menu_daily_reading_id").toInteger();
        const QString mark = markOf(request, group, kind, id);
        // Tested before anything is inserted, so a repeated attendance records none of its
        // confirmed readings either.
        if (attendances().contains(mark))
            return FakeResponse::json(422, QJsonObject{{"message", "Bacaan ini sudah diabsen."}});
        attendances().insert(mark);
        // Entries carry the type and id given in pending_before. Attending 101018 with 101003 and
        // 101004 confirmed marks all three, and the next GET has an empty pending_before. A
        // confirmed reading that already has its mark is no error.
        for (const QJsonValue& confirmed : body.value("confirmed_reading_ids").toArray()) {
            const QJsonObject entry = confirmed.toObject();
            attendances().insert(markOf(request, group, entry.value("type").toString(), entry.value("id").toInteger()));
        }
        QJsonObject reply{{"data", QJsonObject{{"group_id", group}, {"id", id}}}, {"message", "Absen tercatat."}};
        const qint64 base = group.toLongLong() * 1000;
        // For group 101 only the daily reading 101024 gets a completion. If the group has no
        // summary, the name is sent empty and the attendance still counts.
        if (!introduction && id == base + lastDay) {
            const std::optional<DemoGroupSummary> summary = demoGroupSummary(group);
            reply.insert("completion", QJsonObject{{"khatam_count", 1},
                                                   {"last_menu_text", QStringLiteral("Mazmur %1:1-6").arg(lastDay)},
                                                   {"group_name", summary ? summary->name : QString()}});
        }
        return FakeResponse::json(201, reply);
    });
}
