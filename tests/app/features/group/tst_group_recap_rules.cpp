// The recap's pure rules: the search over names, the renumbered ranks, the
// week's emojis of a row, the name fallback, the empty texts and which rows
// open a member's statistics.
#include "features/group/presentation/recap/group_recap_rules.h"
#include "features/group/presentation/utils/reading_day_emoji.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace group_recap;

namespace {

// Tests use these by index: 0 and 1 are complete, 2 has no name, 3 has its id as text and a
// picture, 4 has a name but no id, and 5 has no user at all.
QList<QJsonObject> members()
{
    QList<QJsonObject> list;
    const QJsonArray parsed = QJsonDocument::fromJson(R"([
        {"user": {"id": 1, "name": "Budi Santoso"}},
        {"user": {"id": 2, "name": "RINA sari"}},
        {"user": {"id": 3}},
        {"user": {"id": "4", "name": "Maria Lestari", "profile_picture": "avatars/m.png"}},
        {"user": {"name": "Tamu"}},
        {}])").array();
    for (const QJsonValue& member : parsed)
        list << member.toObject();
    return list;
}

QStringList namesOf(const QList<QJsonObject>& shown)
{
    QStringList names;
    for (const RecapRow& row : rowsOf(shown))
        names << QString::number(row.rank) + u'.' + row.name;
    return names;
}

} // namespace

class GroupRecapRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // Ranks count the rows shown, not the places in the group: "ar" finds members 2 and 4, which
    // become 1 and 2.
    void searchFiltersAndRanksFromOne_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("empty");
        QTest::newRow("blank: everybody") << "   " << QStringList{"1.Budi Santoso", "2.RINA sari", "3.-", "4.Maria Lestari", "5.Tamu", "6.-"} << "";
        QTest::newRow("trimmed, any case") << "  rina " << QStringList{"1.RINA sari"} << "";
        QTest::newRow("anywhere in the name") << "SAR" << QStringList{"1.RINA sari"} << "";
        QTest::newRow("several, renumbered") << "ar" << QStringList{"1.RINA sari", "2.Maria Lestari"} << "";
        // The "-" is only put in for display. The search looks at the name itself, so it does not
        // find the two rows shown as "-".
        QTest::newRow("a nameless member never matches") << "-" << QStringList{} << "Anggota tidak ditemukan.";
        QTest::newRow("no match") << "yohanes" << QStringList{} << "Anggota tidak ditemukan.";
    }
    void searchFiltersAndRanksFromOne()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QFETCH(QString, empty);
        const auto filtered = filteredMembers(members(), search);
        QCOMPARE(namesOf(filtered), shown);
        // The empty text depends on both the filtered list and the search: it stays blank as long
        // as a row is left.
        QCOMPARE(emptyText(filtered, search), empty);
    }

    // A search of spaces counts as no search, so an empty group is reported as having no members
    // and not as a failed search.
    void anEmptyGroup()
    {
        QCOMPARE(emptyText({}, QString()), "Belum ada anggota.");
        QCOMPARE(emptyText({}, QStringLiteral("  ")), "Belum ada anggota.");
    }

    // Emojis follow the order of the entries. A null icon falls back to the emoji of its day, and
    // an introduction gets the book whether the flag or the type marks it, even if it also has a
    // day.
    void rowEmojisOfTheWeek_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("emojis");
        QTest::newRow("icons, then a day's own") << QByteArray(R"({"current_week": [{"icon": "🔥"}, {"icon": "🌿"}, {"icon": null, "day": 1}]})")
                                                 << QStringLiteral("🔥🌿") + reading_day_emoji::readingDayEmoji(1);
        QTest::newRow("an introduction") << QByteArray(R"({"current_week": [{"is_kata_pengantar": true, "day": 3}, {"type": "kata_pengantar"}]})")
                                         << "📖📖";
        QTest::newRow("entries that are not objects are left out") << QByteArray(R"({"current_week": [7, "x", {"day": 2}]})")
                                                                   << reading_day_emoji::readingDayEmoji(2);
        // An object in place of the list gives no emojis, although it has a usable day.
        QTest::newRow("not a list") << QByteArray(R"({"current_week": {"day": 2}})") << "";
        QTest::newRow("absent") << QByteArray("{}") << "";
    }
    void rowEmojisOfTheWeek()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, emojis);
        QCOMPARE(rowEmojis(QJsonDocument::fromJson(member).object()), emojis);
    }

    // The id becomes text whether it came as the number 2 or the string "4". A missing name is
    // passed on as no value, not as the "-" of the list.
    void onlyMembersWithAnIdOpenStatistics()
    {
        const auto list = members();
        const auto rina = statisticsOf(QStringLiteral("7"), list.at(1));
        QVERIFY(rina);
        QCOMPARE(*rina, (MemberStatisticsArgs{"7", "2", QStringLiteral("RINA sari"), std::nullopt}));
        const auto maria = statisticsOf(QStringLiteral("7"), list.at(3));
        QCOMPARE(*maria, (MemberStatisticsArgs{"7", "4", QStringLiteral("Maria Lestari"), QStringLiteral("avatars/m.png")}));
        const auto nameless = statisticsOf(QStringLiteral("7"), list.at(2));
        QCOMPARE(*nameless, (MemberStatisticsArgs{"7", "3", std::nullopt, std::nullopt}));
        // No statistics without an id: a user lacking one, a member lacking the user, and an id
        // that is an empty text.
        QVERIFY(!statisticsOf(QStringLiteral("7"), list.at(4)));
        QVERIFY(!statisticsOf(QStringLiteral("7"), list.at(5)));
        QVERIFY(!statisticsOf(QStringLiteral("7"), QJsonObject{{"user", QJsonObject{{"id", ""}}}}));
    }
};

QTEST_MAIN(GroupRecapRulesTest)
#include "tst_group_recap_rules.moc"
