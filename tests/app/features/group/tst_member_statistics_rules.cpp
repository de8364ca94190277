// The member statistics' pure rules: percentages, thousands, dates, status
// names and colours, fallbacks of the header, the weekday header, the card
// of a reply in either form, the layout by width and the grey emoji image.
#include "features/group/presentation/statistics/grey_emoji_images.h"
#include "features/group/presentation/statistics/member_statistics_rules.h"

#include "features/group/presentation/chat/chat_row_rules.h"

#include "core/theme/app_theme.h"
#include "core/widgets/grey_scale.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace member_statistics;

namespace {

// fromJson gives a null document for malformed text, and object() on that is an empty object. A
// typo in one of the JSON literals therefore looks like an empty reply instead of stopping the
// test.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// A private slot is a test of its own, except that one ending in _data fills the table for the
// slot of the same name, which then runs once for each row. QFETCH finds a column by its name and
// type, so a renamed or retyped column must change in both slots. The rules are called directly
// with JSON or plain values, so no server or page is needed here.
class MemberStatisticsRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix the rounding as well as the guard for a zero total. Halves go away from zero: 1
    // of 8 is 12.5 and becomes 13, while -1 of 8 is -12.5 and becomes -13.
    void percentages_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing given") << qint64(0) << qint64(0) << "0%";
        // The zero total decides the result before the count matters, so 3 of 0 gives the same
        // text as 0 of 0 and nothing is divided by zero.
        QTest::newRow("some of nothing given") << qint64(3) << qint64(0) << "0%";
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << "67%";
        QTest::newRow("1 of 8 (12.5 rounds up)") << qint64(1) << qint64(8) << "13%";
        // 1 of 200 is exactly 0.5. Rounding halves to the nearest even number would give 0 here
        // and 12 in the row above, so these two rows tell the two ways of rounding apart.
        QTest::newRow("1 of 200 (a half rounds up)") << qint64(1) << qint64(200) << "1%";
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << "33%";
        QTest::newRow("all") << qint64(62) << qint64(62) << "100%";
        // Adding a half and taking the floor would turn -12.5 into -12. This row keeps the
        // rounding symmetric around zero.
        QTest::newRow("negative half away from zero") << qint64(-1) << qint64(8) << "-13%";
    }
    void percentages()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, given);
        QFETCH(QString, expected);
        QCOMPARE(percentage(n, given), expected);
    }

    // The rows sit at the edges of the grouping: 999 is the last number without a dot and 1000 the
    // first with one. 100000 has a full leading group of three digits, which must not get a dot in
    // front of it.
    void thousandsSeparators_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1.000";
        QTest::newRow("1234567") << qint64(1234567) << "1.234.567";
        QTest::newRow("100000") << qint64(100000) << "100.000";
        // The minus sign stays in front and does not count as a digit of a group.
        QTest::newRow("negative") << qint64(-1234) << "-1.234";
    }
    void thousandsSeparators()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(thousands(n), expected);
    }

    void figuresUseSeparatorsOnlyForScripture()
    {
        // The two percentages share total_given: 2 of 3 is 66.7 and rounds to 67, 1 of 3 is 33.3
        // and rounds to 33. The streak and the scripture counts both reach four digits, so the
        // difference in their separators shows.
        const auto figures = overallFigures(parse(R"({"total_on_time": 2, "total_late": 1, "total_given": 3,
            "all_time_streak": 1234, "scripture": {"books_read": 66, "chapters_read": 1189, "verses_read": 1234567}})"));
        // The positions are part of the contract, since the figures are looked up by index below:
        // the two punctuality figures, then books, chapters and verses, and the streak last.
        QCOMPARE(figures.size(), 6);
        QCOMPARE(figures.at(0).label, "Tepat Waktu (67%)");
        QCOMPARE(figures.at(0).value, "2 / 3");
        QCOMPARE(figures.at(1).label, "Terlambat (33%)");
        QCOMPARE(figures.at(1).value, "1 / 3");
        QCOMPARE(figures.at(2).value, "66");
        QCOMPARE(figures.at(3).value, "1.189");
        QCOMPARE(figures.at(4).value, "1.234.567");
        QCOMPARE(figures.at(5).label, "All Time Streak");
        QCOMPARE(figures.at(5).value, "1234");
        // A figure holds its tone as a plain int, so the enum value is cast before it is compared.
        QCOMPARE(figures.at(0).tone, int(Tone::success));
        QCOMPARE(figures.at(1).tone, int(Tone::error));
        QCOMPARE(figures.at(5).tone, int(Tone::primary));

        // Nothing at all: every number is 0.
        const auto empty = overallFigures({});
        // The label goes through the same zero guard as percentage(), so an empty object still
        // gives a readable label instead of a failed division.
        QCOMPARE(empty.at(0).label, "Tepat Waktu (0%)");
        QCOMPARE(empty.at(0).value, "0 / 0");
        QCOMPARE(empty.at(4).value, "0");

        // A summary tile is plain digits; a fraction is cut, text counts as 0.
        const auto tiles = summaryTiles(parse(R"({"total_on_time": 1500, "total_late": 2.9, "total_missed": "4"})"));
        QCOMPARE(tiles.at(0).value, "1500");
        // The fraction is dropped and not rounded: 2.9 shows as 2, where rounding would show 3.
        QCOMPARE(tiles.at(1).value, "2");
        QCOMPARE(tiles.at(2).value, "0");
        // This tile's key is not in the object at all, and it ends at 0 just as the text value of
        // the tile before it does.
        QCOMPARE(tiles.at(3).value, "0");
        QCOMPARE(tiles.at(2).title, "Terlewat");
        QCOMPARE(tiles.at(2).tone, int(Tone::warning));
        QCOMPARE(tiles.at(3).tone, int(Tone::brand));
    }

    // The column holds a QJsonValue and not a string, so that a number and an absent value can be
    // tested next to real text.
    void dates_data()
    {
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QString>("tanggal");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("a date") << QJsonValue("2024-08-05") << "Senin, 5 Agustus 2024" << "Sen";
        // 23:30 UTC is already Monday the 5th in a zone seven hours ahead. Expecting Sunday the
        // 4th shows that the calendar date is taken as written.
        QTest::newRow("a date-time, not converted") << QJsonValue("2026-01-04T23:30:00Z") << "Minggu, 4 Januari 2026" << "Min";
        QTest::newRow("with a space") << QJsonValue("2026-12-31 08:00:00") << "Kamis, 31 Desember 2026" << "Kam";
        // The opposite case: 01:00 at +07:00 is still 18:00 on the 26th in UTC, but the written
        // 27th is kept.
        QTest::newRow("with an offset") << QJsonValue("2026-02-27T01:00:00+07:00") << "Jumat, 27 Februari 2026" << "Jum";
        QTest::newRow("unreadable") << QJsonValue("besok") << "-" << "";
        // The digits would read as a date if the number were turned into text. A JSON number is
        // refused, whatever its digits.
        QTest::newRow("a number") << QJsonValue(20240805) << "-" << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "-" << "";
    }
    void dates()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QString, tanggal);
        QFETCH(QString, weekday);
        const auto read = readDate(date);
        // The dash comes from the test and stands for readDate() returning no date. shortWeekday()
        // takes the raw value and handles an unreadable one itself, with an empty string.
        QCOMPARE(read ? formatTanggal(*read) : QStringLiteral("-"), tanggal);
        QCOMPARE(shortWeekday(date), weekday);
    }

    // Hours and minutes are both padded to two digits and joined by a dot, so 7:05 becomes 07.05
    // and midnight 00.00.
    void clockTimes()
    {
        QCOMPARE(formatJam(QTime(7, 5)), "07.05");
        QCOMPARE(formatJam(QTime(0, 0)), "00.00");
        QCOMPARE(formatJam(QTime(23, 59)), "23.59");
    }

    // The label and tone columns belong to the sheet, the style and dot columns to the calendar
    // cell. The dot tone turns to error for a late day and is success in the other rows, even
    // where the style is faded or grey.
    void statuses_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tone");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("dot");
        QTest::newRow("on time") << QJsonValue("on_time") << "Tepat waktu" << int(Tone::success) << int(DayStyle::dotted) << int(Tone::success);
        QTest::newRow("late") << QJsonValue("late") << "Terlambat" << int(Tone::error) << int(DayStyle::dotted) << int(Tone::error);
        QTest::newRow("missed") << QJsonValue("missed") << "Belum dibaca (sudah lewat jadwal)" << int(Tone::warning) << int(DayStyle::faded) << int(Tone::success);
        QTest::newRow("upcoming") << QJsonValue("upcoming") << "Belum waktunya dibaca" << int(Tone::outline) << int(DayStyle::grey) << int(Tone::success);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "Belum waktunya dibaca" << int(Tone::outline) << int(DayStyle::grey) << int(Tone::success);
        // An unknown status shares the sheet text and tone of an upcoming day but not its cell
        // style: the cell is dotted here, and grey for an upcoming or absent status.
        QTest::newRow("unknown: green dot") << QJsonValue("excused") << "Belum waktunya dibaca" << int(Tone::outline) << int(DayStyle::dotted) << int(Tone::success);
    }
    void statuses()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QString, label);
        QFETCH(int, tone);
        QFETCH(int, style);
        QFETCH(int, dot);
        QJsonObject day{{"day", 3}};
        // Leaving the key out makes the absent row a day without any status, which is not the same
        // input as a status of null.
        if (!status.isUndefined())
            day.insert("status", status);
        // One day object goes through both dayCell() and dayDetail(), so a change to how a status
        // is read in one of them shows up against the other.
        const StatisticsDay cell = dayCell(day);
        QCOMPARE(cell.style, style);
        QCOMPARE(cell.dotTone, dot);
        const StatisticsSheet sheet = dayDetail(day);
        QCOMPARE(sheet.statusLabel, label);
        QCOMPARE(sheet.statusTone, tone);
    }

    // Tones that follow the theme are checked in the light and the dark one. The two fixed colours
    // at the end are checked for the light theme alone.
    void toneColours()
    {
        for (const ThemeData& theme : {AppTheme::light(), AppTheme::dark()}) {
            QCOMPARE(toneColor(Tone::success, theme), app_theme::successColor(theme));
            QCOMPARE(toneColor(Tone::error, theme), theme.scheme.error);
            QCOMPARE(toneColor(Tone::outline, theme), theme.scheme.outline);
            QCOMPARE(toneColor(Tone::brand, theme), theme.brand.brand);
        }
        // fromRgba() takes the top byte as alpha, so the leading FF is what makes the expected
        // colour opaque.
        QCOMPARE(toneColor(Tone::purple, AppTheme::light()), QColor::fromRgba(0xFF6A1B9A));
        QCOMPARE(toneColor(Tone::warning, AppTheme::light()), QColor::fromRgba(0xFFBF360C));
    }

    void dayDetails()
    {
        // The time is late in the evening in UTC on purpose: in a zone seven hours ahead, 22:05 on
        // the 6th is 05:05 on the 7th, so the date of the attendance can move as well as the hour.
        const QDateTime attended = QDateTime(QDate(2026, 1, 6), QTime(22, 5), Qt::UTC);
        const StatisticsSheet sheet = dayDetail(QJsonObject{{"day", 4}, {"menu_text", "Mazmur 4"}, {"status", "late"},
                                                           {"date", "2026-01-05"}, {"icon", "🔥"},
                                                           {"completed_at", attended.toString(Qt::ISODate)}});
        QCOMPARE(sheet.title, "Hari ke-4");
        QCOMPARE(sheet.menuText, "Mazmur 4");
        QCOMPARE(sheet.emoji, "🔥");
        QCOMPARE(sheet.schedule, "Senin, 5 Januari 2026");
        // Attendance is a moment and is shown in local time, unlike the scheduled date above,
        // which is never shifted. The expected text is computed with the machine's own zone, so
        // the test passes in any zone.
        const QDateTime local = attended.toLocalTime();
        QCOMPARE(sheet.attendance, formatTanggal(local.date()) + ", pukul " + formatJam(local.time()));

        // No day, no readable date, no attendance.
        const StatisticsSheet bare = dayDetail(QJsonObject{{"date", "nanti"}, {"completed_at", QJsonValue::Null}});
        // A missing day number counts as 0 in the title. The two dates fall back differently: an
        // unreadable schedule becomes a dash, a null attendance an empty string.
        QCOMPARE(bare.title, "Hari ke-0");
        QCOMPARE(bare.schedule, "-");
        QCOMPARE(bare.attendance, "");
        QCOMPARE(bare.menuText, "");
    }

    void headerFallbacks_data()
    {
        QTest::addColumn<QJsonObject>("user");
        // An invalid QVariant means that the caller gave no name. That is kept apart from an empty
        // name, which a plain string column could not do.
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("the reply's name") << parse(R"({"name": "rina"})") << QVariant("Budi") << "rina" << "R";
        QTest::newRow("the caller's name") << QJsonObject() << QVariant("budi") << "budi" << "B";
        QTest::newRow("neither") << QJsonObject() << QVariant() << "Anggota" << "A";
        // An empty name in the reply still counts as given, so the caller's Budi is not used. The
        // initial then has no letter to take and becomes a question mark.
        QTest::newRow("an empty name") << parse(R"({"name": ""})") << QVariant("Budi") << "" << "?";
        // This emoji takes two UTF-16 units in a QString. Taking the first unit alone would leave
        // half a character as the initial.
        QTest::newRow("an emoji name: its first code point") << parse(R"({"name": "😀 Ceria"})") << QVariant() << "😀 Ceria" << "😀";
    }
    void headerFallbacks()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QVariant, given);
        QFETCH(QString, name);
        QFETCH(QString, initial);
        // The table's invalid QVariant becomes nullopt here, the form in which displayName()
        // expects a missing fallback.
        const auto fallback = given.isValid() ? std::optional<QString>(given.toString()) : std::nullopt;
        QCOMPARE(displayName(user, fallback), name);
        // The initial is made by the chat's rule from the name already chosen, so it follows
        // whichever fallback won.
        QCOMPARE(chat_rows::avatarInitial(displayName(user, fallback)), initial);
    }

    void pictures_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QString>("url");
        QTest::newRow("an address") << QJsonObject{{"profile_picture", "https://cdn.example/a.png"}} << QVariant() << "https://cdn.example/a.png";
        // A relative path is joined to the server's root and not to the API base: /api/v1 is cut
        // from the base passed below and /storage/ goes in its place. The port stays.
        QTest::newRow("a storage path") << parse(R"({"profile_picture": "avatars/a.png"})") << QVariant() << "http://api.example:8000/storage/avatars/a.png";
        QTest::newRow("the caller's picture") << QJsonObject() << QVariant("avatars/b.png") << "http://api.example:8000/storage/avatars/b.png";
        QTest::newRow("the reply wins") << parse(R"({"profile_picture": "avatars/a.png"})") << QVariant("avatars/b.png") << "http://api.example:8000/storage/avatars/a.png";
        QTest::newRow("none") << parse(R"({"profile_picture": null})") << QVariant() << "";
        // As with the name, an empty picture in the reply is an answer in itself and keeps the
        // caller's picture from being used.
        QTest::newRow("empty") << parse(R"({"profile_picture": ""})") << QVariant("avatars/b.png") << "";
        // The text begins with the letters http but has a different scheme, so looking at those
        // letters alone would not be enough. It is not taken for a storage path either, and the
        // result is empty.
        QTest::newRow("another scheme") << parse(R"({"profile_picture": "httpx:evil"})") << QVariant() << "";
    }
    void pictures()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QVariant, given);
        QFETCH(QString, url);
        const auto fallback = given.isValid() ? std::optional<QString>(given.toString()) : std::nullopt;
        QCOMPARE(pictureUrl(user, fallback, QStringLiteral("http://api.example:8000/api/v1")), url);
    }

    void weekdayHeader_data()
    {
        QTest::addColumn<QByteArray>("weeks");
        QTest::addColumn<QStringList>("header");
        // The header has three names for the three days of the first week. The Monday of the
        // second week adds none, so only the first week names the columns.
        QTest::newRow("a week") << QByteArray(R"([{"days": [{"date": "2026-01-05"}, {"date": "2026-01-06T06:00:00Z"}, {"date": "2026-01-11"}]},
                                                 {"days": [{"date": "2026-01-12"}]}])")
                                << QStringList{"Sen", "Sel", "Min"};
        // The unreadable day keeps its place as an empty name. Dropping it would move Rab over the
        // wrong column.
        QTest::newRow("one unreadable date") << QByteArray(R"([{"days": [{"date": "x"}, {"date": "2026-01-07"}]}])")
                                             << QStringList{"", "Rab"};
        QTest::newRow("every date unreadable: no header") << QByteArray(R"([{"days": [{"date": "x"}, {}]}])") << QStringList();
        QTest::newRow("no weeks") << QByteArray("[]") << QStringList();
    }
    void weekdayHeader()
    {
        QFETCH(QByteArray, weeks);
        QFETCH(QStringList, header);
        QCOMPARE(calendarHeader(QJsonDocument::fromJson(weeks).array()), header);
    }

    void cardsOfEitherForm()
    {
        // The first entry mixes a number in among its days and the second has empty objects
        // throughout, so one reply covers skipped items and missing fields.
        const QJsonObject listed = parse(R"({"groups": [
            {"group": {"name": "Grup Pagi", "start_date": "2026-01-05"}, "summary": {"total_on_time": 5, "total_late": 2},
             "weeks": [{"week": 1, "days": [{"day": 1, "status": "on_time"}, 7, {"day": 2, "icon": "🔥"}]}], "is_current": true},
            {"group": {}, "summary": {}, "weeks": []}]})");
        const auto entries = groupEntries(listed);
        QCOMPARE(entries.size(), 2);
        const StatisticsGroupCard first = groupCard(entries.at(0), 0);
        QCOMPARE(first.title, "Grup Pagi");
        // The count is the sum of on time and late, 5 + 2 = 7. The start date is shown as it came,
        // without being put into words.
        QCOMPARE(first.subtitle, "Grup ini • Mulai 2026-01-05 • 7 dibaca");
        QVERIFY(first.current);
        QCOMPARE(first.weeks.size(), 1);
        // Weeks and days sit in variant lists, so each level has to be taken out with its exact
        // type. Asking for the wrong type would give a default-made value and not an error.
        const auto week = first.weeks.first().value<StatisticsWeek>();
        QCOMPARE(week.label, "Minggu 1");
        QCOMPARE(week.days.size(), 2);  // the number is not a day
        // The second day of the list is at index 1, directly after the first, because the number
        // between them leaves no gap.
        QCOMPARE(week.days.at(1).value<StatisticsDay>().emoji, "🔥");
        const StatisticsGroupCard second = groupCard(entries.at(1), 1);
        QCOMPARE(second.title, "-");
        // The parts of the subtitle that have nothing to show are left out together with their
        // separator, so only the count remains.
        QCOMPARE(second.subtitle, "0 dibaca");
        QVERIFY(!second.current);
        QVERIFY(!second.hasWeeks);

        // No groups: the top-level group is the only, current one.
        for (const char* json : {R"({"groups": [], "group": {"name": "Solo"}, "summary": {"total_late": 1}, "weeks": []})",
                                 R"({"group": {"name": "Solo"}, "summary": {"total_late": 1}})"}) {
            // An empty list and a missing one must lead to the same single entry. Neither reply
            // has is_current, so the fallback itself has to mark the group as the current one.
            const auto single = groupEntries(parse(json));
            QCOMPARE(single.size(), 1);
            const StatisticsGroupCard card = groupCard(single.first(), 0);
            QCOMPARE(card.title, "Solo");
            QVERIFY(card.current);
            QCOMPARE(card.subtitle, "Grup ini • 1 dibaca");
        }
    }

    // The expected tile widths are written as sums: the content width less a gap of 12 between
    // neighbours, divided by the columns. At 600 that is 600 - 48 = 552, and (552 - 12) / 2 = 270.
    void layoutByWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<double>("tileWidth");
        QTest::addColumn<int>("cards");
        // A narrow page has no tile columns and therefore a tile width of 0, so the width must not
        // be used as a divisor or a size there.
        QTest::newRow("narrow") << 400.0 << false << 16.0 << 0 << 0.0 << 1;
        QTest::newRow("600") << 600.0 << true << 24.0 << 2 << (552.0 - 12) / 2 << 1;
        QTest::newRow("700") << 700.0 << true << 24.0 << 2 << (652.0 - 12) / 2 << 1;
        // The step to three columns depends on the width inside the margins, not on the page: 947
        // - 48 = 899 stays at two, and one pixel more gives 900 and three.
        QTest::newRow("just under 900 available") << 947.0 << true << 24.0 << 2 << (899.0 - 12) / 2 << 1;
        QTest::newRow("900 available") << 948.0 << true << 24.0 << 3 << (900.0 - 24) / 3 << 2;
        QTest::newRow("1000") << 1000.0 << true << 24.0 << 3 << (952.0 - 24) / 3 << 2;
        // The margins would leave 1300 - 48 = 1252, which is over the limit. The content stays at
        // 1080 and the rest is split evenly, (1300 - 1080) / 2 = 110 on either side.
        QTest::newRow("1300: at most 1080 wide") << 1300.0 << true << 110.0 << 3 << (1080.0 - 24) / 3 << 2;
    }
    void layoutByWidth()
    {
        QFETCH(double, width);
        QFETCH(bool, tablet);
        QFETCH(double, margin);
        QFETCH(int, tiles);
        QFETCH(double, tileWidth);
        QFETCH(int, cards);
        const StatisticsLayout layout = layoutFor(width);
        QCOMPARE(layout.tablet, tablet);
        QCOMPARE(layout.sideMargin, margin);
        QCOMPARE(layout.topMargin, tablet ? 24.0 : 20.0);
        QCOMPARE(layout.bottomMargin, 32.0);
        // Margins and content must add up to the page again, also where the limit has widened the
        // margins: 1300 - 2 * 110 = 1080.
        QCOMPARE(layout.contentWidth, width - 2 * margin);
        QCOMPARE(layout.tileColumns, tiles);
        // QCOMPARE allows a tiny relative difference between doubles, so a width such as 928 / 3
        // need not match to the last bit.
        QCOMPARE(layout.tileWidth, tileWidth);
        QCOMPARE(layout.cardColumns, cards);
        QCOMPARE(layout.emojiSize, tablet ? 20.0 : 22.0);
        QCOMPARE(layout.weekLabelWidth, tablet ? 72.0 : 64.0);
    }

    // The grey emoji: every pixel the luminance of the coloured one by the
    // weights, at a quarter of its alpha; served from the cache afterwards.
    void greyEmojiPixels()
    {
        const QString emoji = QStringLiteral("🔥");
        // paint() gives the coloured source and render() the grey result, both at the same size,
        // so pixels at the same position can be compared one to one.
        const QImage colour = grey_emoji::paint(emoji, 50);
        const QImage grey = grey_emoji::render(emoji, 50);
        QCOMPARE(grey.size(), colour.size());
        // Both premultiplied: the raw pixels, no conversion in between.
        QCOMPARE(colour.format(), QImage::Format_ARGB32_Premultiplied);
        // The scan lines are read as QRgb below, which is right only for a format of 32 bits per
        // pixel. Another format would make the loop compare meaningless bytes.
        QCOMPARE(grey.format(), QImage::Format_ARGB32_Premultiplied);
        int coloured = 0;
        int opaque = 0;
        for (int y = 0; y < colour.height(); ++y) {
            const auto* sourceLine = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
            const auto* greyLine = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
            for (int x = 0; x < colour.width(); ++x) {
                const QRgb source = sourceLine[x];
                const QRgb result = greyLine[x];
                // Pixels with unequal channels prove that a colour emoji was drawn. A blank or
                // one-coloured image would pass the checks in this loop without testing anything,
                // so the totals are checked after it.
                if (qRed(source) != qGreen(source) || qGreen(source) != qBlue(source))
                    ++coloured;
                if (qAlpha(source) == 255)
                    ++opaque;
                // The channels are premultiplied, so this weighted sum already contains the alpha.
                // Multiplying by the alpha again would make the soft edges too dark.
                const double luminance = grey_scale::redWeight * qRed(source) + grey_scale::greenWeight * qGreen(source)
                    + grey_scale::blueWeight * qBlue(source);
                const QString at = QStringLiteral("%1,%2").arg(x).arg(y);
                // Results are whole numbers from 0 to 255, hence the tolerance of one: an alpha of
                // 255 should become 63.75 and can be stored as 63 or 64.
                QVERIFY2(std::abs(qAlpha(result) - qAlpha(source) * 0.25) <= 1.0, qPrintable(at));
                QVERIFY2(qRed(result) == qGreen(result) && qGreen(result) == qBlue(result), qPrintable(at));
                // A premultiplied channel may not be larger than its alpha, so the luminance is
                // capped at the source alpha before it is quartered. A fully opaque pixel can
                // therefore reach at most 255 * 0.25 = 63.75.
                QVERIFY2(std::abs(qRed(result) - std::min(luminance, double(qAlpha(source))) * 0.25) <= 1.0, qPrintable(at));
            }
        }
        QVERIFY2(coloured > 100, "the emoji font drew no colour");
        QVERIFY(opaque > 100);

        // The count is compared as a difference, so images cached earlier do not matter. Two
        // requests for the same emoji and size may add one entry only.
        const int before = grey_emoji::cachedCount();
        QCOMPARE(grey_emoji::cached(emoji, 50), grey);
        QCOMPARE(grey_emoji::cached(emoji, 50), grey);
        QCOMPARE(grey_emoji::cachedCount(), before + 1);
        // The source holds the size and then the emoji as percent-encoded UTF-8, four bytes for
        // this one. The coloured form puts one more segment in front of the size.
        QCOMPARE(grey_emoji::sourceFor(emoji, 50), "image://tavelin-grey-emoji/50/%F0%9F%94%A5");
        // The emoji in colour: the painted image, cached apart from the grey one.
        QCOMPARE(grey_emoji::cached(emoji, 50, grey_emoji::Tone::Colour), colour);
        QCOMPARE(grey_emoji::cachedCount(), before + 2);
        QCOMPARE(grey_emoji::sourceFor(emoji, 50, grey_emoji::Tone::Colour),
                 "image://tavelin-grey-emoji/colour/50/%F0%9F%94%A5");
        GreyEmojiImageProvider provider;
        QSize served;
        QCOMPARE(provider.requestImage(QStringLiteral("colour/50/%F0%9F%94%A5"), &served, {}), colour);
        QCOMPARE(provider.requestImage(QStringLiteral("50/%F0%9F%94%A5"), &served, {}), grey);
        // The last call set this size. No size was requested, so the 50 comes from the id.
        QCOMPARE(served, QSize(50, 50));
    }
};

// The macro writes main() with the application object that drawing text needs. The moc file is
// included below it because the test class, with its Q_OBJECT, is declared in this source file.
QTEST_MAIN(MemberStatisticsRulesTest)
#include "tst_member_statistics_rules.moc"
