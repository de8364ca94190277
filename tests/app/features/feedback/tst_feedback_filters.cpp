// The ticket list's pure rules, in a fixed time zone (UTC+7, no daylight
// saving): which tickets a search and the filters let through, how many
// filters are on, the summary chips, the times and the status chip colours.
#include "features/feedback/data/feedback_record.h"

#include <QTest>

#include <ctime>

namespace {

// Before anything reads the local time zone.
const bool zoneFixed = [] {
    // Runs while the program's globals are set up, ahead of main(), so no test or Qt application
    // code has asked for local time yet.
    qputenv("TZ", "Asia/Jakarta");
    // Makes the C library take over the new value, as changing the variable alone need not reach
    // it.
    tzset();
    return true;
}();

// Builds an open, unanswered ticket from Sari Dewi at noon on 10 March and lays the given fields
// over it, so each row names only what it is about.
QVariantMap ticket(const QVariantMap& fields)
{
    QVariantMap record{{"id", 1},
                       {"title", "Tombol Absen"},
                       {"description", "Tidak berfungsi"},
                       {"is_closed", false},
                       {"has_admin_reply", false},
                       {"created_at", "2026-03-10T12:00:00+07:00"},
                       {"user", QVariantMap{{"name", "Sari Dewi"}}}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // The text "<missing>" removes the key altogether, which is a different case from a null
        // value: null is stored under its key. The type is checked first, so numbers and booleans
        // are always stored as they are.
        if (it.value().typeId() == QMetaType::QString && it.value().toString() == "<missing>")
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
    return record;
}

// Without arguments nothing is filtered out. The scope is not a parameter here; tests that need
// one set it on the result.
FeedbackFilters filters(const QString& status = "all", const QString& reply = "all",
                        std::optional<QDate> from = std::nullopt, std::optional<QDate> to = std::nullopt)
{
    FeedbackFilters value;
    value.status = status;
    value.reply = reply;
    value.from = from;
    value.to = to;
    return value;
}

// The local day of the default ticket, so rows about dates can move either the ticket or the
// limit.
const QDate march10(2026, 3, 10);

} // namespace

class FeedbackFiltersTest : public QObject
{
    Q_OBJECT
private slots:
    // Uses the constant that sets the zone. A failure here stops the run before any test whose
    // expected times depend on UTC+7.
    void initTestCase() { QVERIFY(zoneFixed); }

    // Each row filters a list of one ticket, so "shown" stands for a result of one or none.
    void visibleTickets_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<FeedbackFilters>("filters");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("shown");

        QTest::newRow("no filters") << QVariantMap{} << filters() << "" << true;
        // The query is trimmed first, and an empty one matches every ticket.
        QTest::newRow("blank search") << QVariantMap{} << filters() << "   " << true;
        QTest::newRow("search title, any case, trimmed") << QVariantMap{} << filters() << "  tombol ABSEN " << true;
        QTest::newRow("search description") << QVariantMap{} << filters() << "berfungsi" << true;
        QTest::newRow("search sender name") << QVariantMap{} << filters() << "sari" << true;
        // The text searched is title, description and sender name joined by single spaces: "Tidak
        // berfungsi" and "Sari Dewi" meet as "berfungsi sari", which neither field holds alone.
        QTest::newRow("search across joined fields") << QVariantMap{} << filters() << "berfungsi sari" << true;
        QTest::newRow("search misses") << QVariantMap{} << filters() << "kalender" << false;
        QTest::newRow("search, missing title left out") << QVariantMap{{"title", "<missing>"}} << filters() << "tidak" << true;
        // A null description must add nothing to the searched text, least of all the word "null".
        QTest::newRow("search, null description left out")
            << QVariantMap{{"description", QVariant::fromValue(nullptr)}} << filters() << "null" << false;
        QTest::newRow("search, numeric title as text") << QVariantMap{{"title", 404}} << filters() << "404" << true;

        QTest::newRow("open shows open") << QVariantMap{} << filters("open") << "" << true;
        QTest::newRow("open hides closed") << QVariantMap{{"is_closed", true}} << filters("open") << "" << false;
        QTest::newRow("closed hides open") << QVariantMap{} << filters("closed") << "" << false;
        QTest::newRow("closed shows closed") << QVariantMap{{"is_closed", true}} << filters("closed") << "" << true;
        // Only a real boolean counts as closed; the text "true" leaves the ticket open.
        QTest::newRow("closed: text true is not true") << QVariantMap{{"is_closed", "true"}} << filters("closed") << "" << false;
        QTest::newRow("replied hides waiting") << QVariantMap{} << filters("all", "replied") << "" << false;
        QTest::newRow("replied shows replied") << QVariantMap{{"has_admin_reply", true}} << filters("all", "replied") << "" << true;
        QTest::newRow("waiting hides replied") << QVariantMap{{"has_admin_reply", true}} << filters("all", "waiting") << "" << false;
        // A ticket without the flag counts as not yet answered.
        QTest::newRow("waiting shows missing flag") << QVariantMap{{"has_admin_reply", "<missing>"}}
                                                    << filters("all", "waiting") << "" << true;

        QTest::newRow("00:10 on from") << QVariantMap{{"created_at", "2026-03-10T00:10:00+07:00"}}
                                       << filters("all", "all", march10) << "" << true;
        // 17:10 UTC on the 9th is 00:10 on the 10th at UTC+7. Comparing by UTC day would hide this
        // ticket.
        QTest::newRow("00:10 local from UTC on from") << QVariantMap{{"created_at", "2026-03-09T17:10:00Z"}}
                                                      << filters("all", "all", march10) << "" << true;
        QTest::newRow("23:59 the day before from") << QVariantMap{{"created_at", "2026-03-09T23:59:00+07:00"}}
                                                   << filters("all", "all", march10) << "" << false;
        // The last day counts in full, up to its end, and not just to its first moment.
        QTest::newRow("23:59 on to") << QVariantMap{{"created_at", "2026-03-10T23:59:00+07:00"}}
                                     << filters("all", "all", std::nullopt, march10) << "" << true;
        // The same shift at the other end: 17:10 UTC on the 10th is already 00:10 on the 11th, one
        // day too late.
        QTest::newRow("00:10 after to, given in UTC") << QVariantMap{{"created_at", "2026-03-10T17:10:00Z"}}
                                                      << filters("all", "all", std::nullopt, march10) << "" << false;
        QTest::newRow("from and to the same day") << QVariantMap{} << filters("all", "all", march10, march10) << "" << true;
        // A reversed range, here the 11th to the 10th, is not swapped and lets nothing through.
        QTest::newRow("from after to") << QVariantMap{} << filters("all", "all", march10.addDays(1), march10) << "" << false;
        // A time that cannot be read passes no date limit, whichever end is set. Without limits,
        // as two rows below, the time is not looked at and the ticket stays.
        QTest::newRow("bad created_at, a date set") << QVariantMap{{"created_at", "kemarin"}}
                                                    << filters("all", "all", std::nullopt, march10) << "" << false;
        QTest::newRow("missing created_at, a date set") << QVariantMap{{"created_at", "<missing>"}}
                                                        << filters("all", "all", march10) << "" << false;
        QTest::newRow("bad created_at, no dates") << QVariantMap{{"created_at", "kemarin"}} << filters() << "" << true;
        // All conditions must hold together: status, reply, both dates and the search.
        QTest::newRow("every filter at once")
            << QVariantMap{{"is_closed", true}, {"has_admin_reply", true}}
            << filters("closed", "replied", march10, march10) << "sari" << true;
    }
    void visibleTickets()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(FeedbackFilters, filters);
        QFETCH(QString, query);
        QFETCH(bool, shown);
        const QList<QVariantMap> tickets{ticket(fields)};
        QCOMPARE(feedback_filters::visible(tickets, filters, query).size(), shown ? 1 : 0);
    }

    void visibleKeepsTheServersOrder()
    {
        QList<QVariantMap> tickets;
        // Even ids are closed, so the open filter drops only 2. The remaining 5, 9, 1 are in
        // neither rising nor falling order, so any sorting would show.
        for (int id : {5, 2, 9, 1})
            tickets << ticket({{"id", id}, {"is_closed", id % 2 == 0}});
        QList<int> ids;
        for (const QVariantMap& shown : feedback_filters::visible(tickets, filters("open"), ""))
            ids << shown.value("id").toInt();
        QCOMPARE(ids, (QList<int>{5, 9, 1}));
    }

    void activeCount_data()
    {
        QTest::addColumn<FeedbackFilters>("filters");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("count");
        QTest::newRow("defaults") << filters() << "all" << 0;
        QTest::newRow("only to") << filters("all", "all", std::nullopt, march10) << "all" << 1;
        // The two dates form one filter, so setting either or both adds 1.
        QTest::newRow("both dates count once") << filters("all", "all", march10, march10) << "all" << 1;
        QTest::newRow("scope") << filters() << "mine" << 1;
        // Scope, status, reply and dates add 1 each, which makes 4, the highest count in the
        // table.
        QTest::newRow("every filter") << filters("open", "waiting", march10) << "mine" << 4;
    }
    void activeCount()
    {
        QFETCH(FeedbackFilters, filters);
        QFETCH(QString, scope);
        QFETCH(int, count);
        // The fetched filters are a local copy, so setting the scope here does not touch the
        // table's row.
        filters.scope = scope;
        QCOMPARE(filters.activeCount(), count);
    }

    void summaryChips_data()
    {
        QTest::addColumn<FeedbackFilters>("filters");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("none") << filters() << "all" << true << QStringList{};
        QTest::newRow("admin, mine") << filters() << "mine" << true << QStringList{"Milik Saya"};
        // Chips depend on the role but activeCount() does not: a member's "mine" still counts as 1
        // there while no chip is shown.
        QTest::newRow("member, mine shows nothing") << filters() << "mine" << false << QStringList{};
        // The order is fixed as scope, status, reply, dates, and both dates share one chip.
        QTest::newRow("all four in order")
            << filters("closed", "replied", march10, QDate(2026, 8, 5)) << "mine" << true
            << QStringList{"Milik Saya", "Ditutup", "Sudah Ditanggapi", "10 Mar 2026 \u2013 5 Agu 2026"};
        QTest::newRow("open, waiting") << filters("open", "waiting") << "all" << true
                                       << QStringList{"Terbuka", "Belum Ditanggapi"};
        // An open end is written as an ellipsis, so the chip still reads as a range and shows
        // which side has no limit.
        QTest::newRow("only from") << filters("all", "all", march10) << "all" << false
                                   << QStringList{"10 Mar 2026 \u2013 \u2026"};
        QTest::newRow("only to") << filters("all", "all", std::nullopt, march10) << "all" << false
                                 << QStringList{"\u2026 \u2013 10 Mar 2026"};
    }
    void summaryChips()
    {
        QFETCH(FeedbackFilters, filters);
        QFETCH(QString, scope);
        QFETCH(bool, isAdmin);
        QFETCH(QStringList, labels);
        filters.scope = scope;
        QStringList seen;
        for (const auto& chip : feedback_filters::chips(filters, isAdmin))
            seen << chip.label;
        QCOMPARE(seen, labels);
    }

    void times_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // 07:30 UTC plus seven hours is 14:30, written with a dot and the Indonesian short month
        // name.
        QTest::newRow("UTC to local") << QVariant("2026-08-05T07:30:00Z") << "5 Agu 2026, 14.30";
        // Already at UTC+7, so the hour stays. Seconds and their fraction are simply left out.
        QTest::newRow("with fraction and offset") << QVariant("2026-01-31T23:05:09.123456+07:00") << "31 Jan 2026, 23.05";
        QTest::newRow("no zone is local") << QVariant("2026-12-01T08:00:00") << "1 Des 2026, 08.00";
        QTest::newRow("unparsable") << QVariant("besok") << "";
        // An invalid QVariant is what a lookup of an absent key gives; the next row holds a
        // present but null value. Both must give empty text.
        QTest::newRow("missing") << QVariant() << "";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "";
    }
    void times()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(feedback_record::formatTime(value), text);
    }

    void statusChipColours()
    {
        const QColor base(0xFF1B5E20);
        const QColor fill = feedback_colors::statusChipFill(base);
        // rgb() leaves the alpha out, so this checks that the hue is unchanged and the next line
        // checks the transparency by itself.
        QCOMPARE(fill.rgb(), base.rgb());
        // QColor stores alpha in whole steps, so 0.1 comes back only approximately.
        QVERIFY(qAbs(fill.alphaF() - 0.1) < 0.01);
        const QColor label = feedback_colors::statusChipForeground(QColor(0, 100, 200), QColor(200, 200, 0));
        // The label mixes 65% of the first colour with 35% of the second: red 0 + 70 = 70, green
        // 65 + 70 = 135, blue 130 + 0 = 130.
        QCOMPARE(label.red(), 70);
        QCOMPARE(label.green(), 135);
        QCOMPARE(label.blue(), 130);
    }
};

QTEST_MAIN(FeedbackFiltersTest)
#include "tst_feedback_filters.moc"
