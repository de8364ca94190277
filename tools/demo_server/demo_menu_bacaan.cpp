/*
 * Answers the admin requests for a thirty-day reading menu and its introductions from two
 * in-memory stores. The install function creates one DemoMenu and one DemoIntroductions, and the
 * handlers share them through captured pointers, so a change made by one request shows in later
 * replies and is gone when the server ends. An edit checks for a bearer token, finds the record by
 * its id or by menu and day, changes a copy and writes it back with replace. Readings keep their
 * array slot when their days change; sortedByDay orders them only for a reply.
 */
#include "demo_menu_bacaan.h"

#include "demo_common.h"
#include "fake_api_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

// One day's range within a single book. The one book number fills both start_book_id and
// end_book_id of the record, so a range can't run from one book into the next.
struct Passage
{
    int book;
    const char* name;
    int startChapter;
    int startVerse;
    int endChapter;
    int endVerse;
};

// Ranges over the demo books (Kejadian 3, Rut 4, Mazmur 150, Yohanes 3
// chapters), one per day.
const Passage passages[] = {
    {1, "Kejadian", 1, 1, 1, 13},  {1, "Kejadian", 1, 14, 1, 31}, {1, "Kejadian", 2, 1, 2, 25},
    {1, "Kejadian", 3, 1, 3, 24},  {2, "Rut", 1, 1, 1, 22},        {2, "Rut", 2, 1, 2, 23},
    {2, "Rut", 3, 1, 3, 18},       {2, "Rut", 4, 1, 4, 22},        {3, "Mazmur", 1, 1, 1, 6},
    {3, "Mazmur", 8, 1, 8, 10},    {3, "Mazmur", 19, 1, 19, 15},   {3, "Mazmur", 23, 1, 23, 6},
    {3, "Mazmur", 27, 1, 27, 14},  {3, "Mazmur", 46, 1, 46, 12},   {3, "Mazmur", 91, 1, 91, 16},
    {3, "Mazmur", 100, 1, 100, 5}, {3, "Mazmur", 103, 1, 103, 22}, {3, "Mazmur", 119, 1, 119, 16},
    {3, "Mazmur", 121, 1, 121, 8}, {3, "Mazmur", 139, 1, 139, 24}, {3, "Mazmur", 150, 1, 150, 6},
    {4, "Yohanes", 1, 1, 1, 18},   {4, "Yohanes", 1, 19, 1, 51},   {4, "Yohanes", 2, 1, 2, 12},
    {4, "Yohanes", 2, 13, 2, 25},  {4, "Yohanes", 3, 1, 3, 21},    {4, "Yohanes", 3, 22, 3, 36},
    {1, "Kejadian", 1, 1, 2, 3},   {3, "Mazmur", 1, 1, 2, 12},     {2, "Rut", 1, 1, 4, 22},
};

// Shortens the end to a bare verse when both ends lie in one chapter: day 12 gives "Mazmur 23:1 -
// 6", while day 28 ends in another chapter and gives "Kejadian 1:1 - 2:3".
QString menuTextOf(const Passage& p)
{
    const QString start = QStringLiteral("%1 %2:%3").arg(QString::fromUtf8(p.name)).arg(p.startChapter).arg(p.startVerse);
    if (p.startChapter == p.endChapter)
        return start + QStringLiteral(" - %1").arg(p.endVerse);
    return start + QStringLiteral(" - %1:%2").arg(p.endChapter).arg(p.endVerse);
}

// Holds the records in the JSON form the replies send. Slots follow creation, not days: after a
// reorder only a record's day field differs.
struct DemoMenu
{
    QJsonArray readings;

    DemoMenu()
    {
        // The table is read at day - 1, so it needs at least as many rows as this bound; with
        // fewer, the read would run past its end. Ids are 100 + day, so day 12 starts as record
        // 112 and keeps that id when moved to another day.
        for (int day = 1; day <= 30; ++day) {
            const Passage& p = passages[day - 1];
            QJsonObject record{{"id", 100 + day},        {"menu_id", 1},
                               {"day", day},             {"icon", QJsonValue::Null},
                               {"has_prologue", false},  {"start_book_id", p.book},
                               {"end_book_id", p.book},  {"start_chapter", p.startChapter},
                               {"end_chapter", p.endChapter}, {"start_verse", p.startVerse},
                               {"end_verse", p.endVerse}};
            // Day 7 has no menu_text key at all, rather than an empty or null one; its range is
            // then told only by the chapter and verse fields.
            if (day != 7)
                record.insert("menu_text", menuTextOf(p));
            if (day == 1)
                record.insert("icon", QStringLiteral("\U0001F305"));  // sunrise
            else if (day == 12)
                record.insert("icon", QStringLiteral("\U0001F411"));  // sheep
            else if (day == 22)
                record.insert("icon", QStringLiteral("\u2728"));      // sparkles
            // Day 12 mixes nested tags, colours, an entity, a no-break space and two-character
            // line ends, while days 1 and 26 have one bold heading and a plain newline. The other
            // days have no prologue_text key.
            if (day == 12) {
                record.insert("has_prologue", true);
                record.insert("prologue_text",
                              QStringLiteral("<b>Renungan hari ke-12</b>\r\n<i>Tuhan adalah gembalaku</i>, "
                                             "<u>takkan kekurangan</u> aku.\r\n"
                                             "<span style=\"color:#F44336\"><b>Merah tebal</b></span>, "
                                             "<span style=\"color:#2196F3\"><i><u>biru miring bergaris</u></i></span>, "
                                             "<span style=\"color:#1A2B4C\">biru tua</span> dan "
                                             "<span style=\"color:#4CAF50\">hijau</span>.\r\n"
                                             "Ayat\u00A023:1 &amp; doa pagi."));
            } else if (day == 1 || day == 26) {
                record.insert("has_prologue", true);
                record.insert("prologue_text",
                              QStringLiteral("<b>Renungan hari ke-%1</b>\nBacalah perlahan dan catat satu ayat yang "
                                             "paling menyentuh hatimu.")
                                  .arg(day));
            }
            readings.append(record);
        }
    }

    // Sorts a copy and leaves the stored slots alone. The sort is stable, so records that hold the
    // same day come out in slot order.
    QJsonArray sortedByDay() const
    {
        QList<QJsonObject> records;
        for (const QJsonValue& value : readings)
            records << value.toObject();
        std::stable_sort(records.begin(), records.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("day").toInt() < b.value("day").toInt();
        });
        QJsonArray sorted;
        for (const QJsonObject& record : records)
            sorted.append(record);
        return sorted;
    }

    // Compares ids as text because the routes deliver them as text: "112" finds slot 11, whereas
    // "0112" or "abc" finds nothing and gives -1.
    int indexOf(const QString& id) const
    {
        for (int i = 0; i < readings.size(); ++i) {
            if (QString::number(readings.at(i).toObject().value("id").toInteger()) == id)
                return i;
        }
        return -1;
    }
};

// The prefix has 7 characters, so a size above 7 demands at least one character of token after it.
// Which account the token belongs to plays no part here.
bool hasBearerToken(const RecordedRequest& request)
{
    return request.header("authorization").startsWith("Bearer ") && request.header("authorization").size() > 7;
}

// The introductions of menu 1, in the order the server lists them.
struct DemoIntroductions
{
    QJsonArray items;
    // The constructor uses ids 1 to 4. The counter only grows, so the id of a deleted introduction
    // isn't given to a later one.
    int nextId = 5;

    // Fills the list directly, without apply, and so can hold what apply would refuse: entry 3 has
    // a title of two spaces. Its icon is an empty string, where entry 2 has null. The list isn't
    // ordered by days_before, which runs 7, 3, 1, 14.
    DemoIntroductions()
    {
        items.append(QJsonObject{{"id", 1}, {"menu_id", 1}, {"title", "Selamat Datang di Tavelin"}, {"days_before", 7},
                                 {"icon", "\U0001F44B"},
                                 {"content", "<b>Selamat datang!</b>\nSeminggu lagi kelompokmu mulai membaca. "
                                             "Siapkan waktu <i>sepuluh menit</i> setiap pagi."}});
        items.append(QJsonObject{{"id", 2}, {"menu_id", 1}, {"title", "Tata Tertib Komunitas TVL"}, {"days_before", 3},
                                 {"icon", QJsonValue::Null},
                                 {"content", "<u>Hormati</u> sesama anggota, &amp; bagikan renungan dengan "
                                             "<span style=\"color:#F44336\">santun</span>."}});
        items.append(QJsonObject{{"id", 3}, {"menu_id", 1}, {"title", "  "}, {"days_before", 1}, {"icon", ""},
                                 {"content", "Besok kita mulai. Sampai jumpa di hari pertama!"}});
        QString longText;
        for (int i = 1; i <= 12; ++i)
            longText += QStringLiteral("Bagian %1: bacalah perikop hari ini dengan tenang, catat satu ayat yang "
                                       "menyentuh hatimu, lalu bagikan kepada kelompokmu. ")
                            .arg(i);
        items.append(QJsonObject{{"id", 4}, {"menu_id", 1},
                                 {"title", "Panduan panjang untuk anggota baru yang ingin memahami cara membaca "
                                           "bersama, mencatat renungan, dan berbagi di ruang obrolan kelompok"},
                                 {"days_before", 14}, {"icon", "\U0001F4DC"},
                                 {"content", "<b>Panduan</b>\n" + longText.trimmed()}});
    }

    int indexOf(const QString& id) const
    {
        for (int i = 0; i < items.size(); ++i) {
            if (QString::number(items.at(i).toObject().value("id").toInteger()) == id)
                return i;
        }
        return -1;
    }

    // The fields of an add or update body, or a refusal text.
    static QString apply(const QJsonObject& body, QJsonObject& record)
    {
        // Missing or mistyped fields come out as empty text or 0, so the single test below refuses
        // them along with blank ones. A days_before sent as the string "3" also becomes 0.
        const QString title = body.value("title").toString().trimmed();
        const int days = body.value("days_before").toInt();
        const QString content = body.value("content").toString();
        // Both 1 and 30 are accepted. The content is trimmed only for this test and stored with
        // its own spacing, unlike the title. Nothing is written before this point, so a refusal
        // leaves the record unchanged.
        if (title.isEmpty() || content.trimmed().isEmpty() || days < 1 || days > 30)
            return QStringLiteral("Data tidak lengkap.");
        record.insert("title", title);
        record.insert("days_before", days);
        record.insert("content", content);
        const QJsonValue icon = body.value("icon");
        // A missing, empty or non-text icon is stored as null, so an update sent without one
        // clears the icon the record had.
        record.insert("icon", icon.isString() && !icon.toString().isEmpty() ? icon : QJsonValue(QJsonValue::Null));
        return {};
    }
};

} // namespace

void installDemoMenuBacaan(FakeApiServer& server)
{
    // The copies of this pointer in the handlers keep the menu alive after the install function
    // returns. Calling the function again would start from a fresh menu.
    auto menu = std::make_shared<DemoMenu>();

    server.on("GET", "/api/v1/admin/menu-readings", [menu](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        return FakeResponse::json(200, envelope(menu->sortedByDay()));
    });

    server.on("POST", "/api/v1/admin/menu-readings/reorder", [menu](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        const QJsonArray changes = request.json().toObject().value("readings").toArray();
        // The request has to list as many entries as the menu has readings; a missing list reads
        // as empty and is refused here too, before a day is changed.
        if (changes.size() != menu->readings.size())
            return FakeResponse::json(422, refusal(422, QStringLiteral("Urutan tidak lengkap.")));
        for (const QJsonValue& change : changes) {
            const QJsonObject c = change.toObject();
            const int at = menu->indexOf(QString::number(c.value("id").toInteger()));
            if (at < 0)
                return FakeResponse::json(422, refusal(422, QStringLiteral("Bacaan tidak dikenal.")));
            // at() gives a copy, so the new day takes effect only through replace. If record 101
            // gets day 2 and 102 gets day 1, they stay in slots 0 and 1, and the reply lists 102
            // first.
            QJsonObject record = menu->readings.at(at).toObject();
            record.insert("day", c.value("day").toInt());
            menu->readings.replace(at, record);
        }
        return FakeResponse::json(200, envelope(menu->sortedByDay(), QStringLiteral("Urutan disimpan.")));
    });

    server.onPattern("PUT", "/api/v1/admin/menu-readings/([^/]+)/icon", [menu](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        const int at = menu->indexOf(request.match.captured(1));
        if (at < 0)
            return FakeResponse::json(404, refusal(404, QStringLiteral("Bacaan tidak ditemukan.")));
        QJsonObject record = menu->readings.at(at).toObject();
        const QJsonValue icon = request.json().toObject().value("icon");
        record.insert("icon", icon.isString() && !icon.toString().isEmpty() ? icon : QJsonValue(QJsonValue::Null));
        menu->readings.replace(at, record);
        return FakeResponse::json(200, envelope(record, QStringLiteral("Ikon disimpan.")));
    });

    server.on("POST", "/api/v1/admin/menu-readings/prologue", [menu](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        const QJsonObject body = request.json().toObject();
        for (int i = 0; i < menu->readings.size(); ++i) {
            QJsonObject record = menu->readings.at(i).toObject();
            // Found by menu and current day, so after a reorder the text goes to the reading that
            // now has that day. JSON types count in the comparison: a day sent as "12" doesn't
            // match the number 12 and ends in the 404 below.
            if (record.value("menu_id") == body.value("menu_id") && record.value("day") == body.value("day")) {
                const QString prologue = body.value("prolog").toString();
                record.insert("prologue_text", prologue);
                // An empty text takes the prologue away: the flag turns false, while the
                // prologue_text key stays with an empty value.
                record.insert("has_prologue", !prologue.isEmpty());
                menu->readings.replace(i, record);
                return FakeResponse::json(200, envelope(record, QStringLiteral("Prolog disimpan.")));
            }
        }
        return FakeResponse::json(404, refusal(404, QStringLiteral("Bacaan tidak ditemukan.")));
    });

    auto introductions = std::make_shared<DemoIntroductions>();

    server.on("GET", "/api/v1/admin/kata-pengantars", [introductions](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        // A request without menu_id counts as one for another menu and gets an empty list with
        // status 200, not an error.
        if (request.query.queryItemValue("menu_id") != QStringLiteral("1"))
            return FakeResponse::json(200, envelope(QJsonArray{}));
        return FakeResponse::json(200, envelope(introductions->items));
    });

    server.on("POST", "/api/v1/admin/kata-pengantars", [introductions](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        const QJsonObject body = request.json().toObject();
        // The id is only a candidate until apply accepts the body. A refused request leaves nextId
        // as it was, so the first accepted addition gets 5 and the next one 6.
        QJsonObject record{{"id", introductions->nextId}, {"menu_id", body.value("menu_id").toInt(1)}};
        const QString refused = DemoIntroductions::apply(body, record);
        if (!refused.isEmpty())
            return FakeResponse::json(422, refusal(422, refused));
        ++introductions->nextId;
        introductions->items.append(record);
        return FakeResponse::json(201, envelope(record, QStringLiteral("Kata pengantar disimpan.")));
    });

    server.onPattern("PUT", "/api/v1/admin/kata-pengantars/([^/]+)", [introductions](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        const int at = introductions->indexOf(request.match.captured(1));
        if (at < 0)
            return FakeResponse::json(404, refusal(404, QStringLiteral("Kata pengantar tidak ditemukan.")));
        // Starting from the stored record keeps id and menu_id, which apply doesn't write. The
        // other four fields are set anew, so the body must carry the complete entry, not just what
        // changed.
        QJsonObject record = introductions->items.at(at).toObject();
        const QString refused = DemoIntroductions::apply(request.json().toObject(), record);
        if (!refused.isEmpty())
            return FakeResponse::json(422, refusal(422, refused));
        introductions->items.replace(at, record);
        return FakeResponse::json(200, envelope(record, QStringLiteral("Kata pengantar diperbarui.")));
    });

    server.onPattern("DELETE", "/api/v1/admin/kata-pengantars/([^/]+)", [introductions](const RecordedRequest& request) {
        if (!hasBearerToken(request))
            return FakeResponse::json(401, refusal(401, QStringLiteral("Unauthenticated.")));
        const int at = introductions->indexOf(request.match.captured(1));
        if (at < 0)
            return FakeResponse::json(404, refusal(404, QStringLiteral("Kata pengantar tidak ditemukan.")));
        // Later entries move down one slot, which is why each request looks its index up again by
        // id. Repeating the deletion gets the 404 above.
        introductions->items.removeAt(at);
        return FakeResponse::json(200, envelope(QJsonValue::Null, QStringLiteral("Kata pengantar dihapus.")));
    });
}
