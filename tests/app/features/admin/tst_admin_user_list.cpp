// The user list's search, counts and filters over a small fixture of
// accounts, in one table; the role colours and chip text; the rows of the
// two-column layout.
#include "features/admin/data/admin_user_list.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// An undefined name, phone or device leaves its key out, which differs from sending null or empty
// text. `blocked` is taken as any JSON value because accounts may carry 1 instead of true.
QJsonObject account(int id, const QJsonValue& name, const QJsonValue& phone, const QJsonValue& device,
                    const QJsonValue& blocked = false)
{
    QJsonObject record{{"id", id}, {"is_blocked", blocked}};
    if (!name.isUndefined())
        record.insert("name", name);
    if (!phone.isUndefined())
        record.insert("phone_number", phone);
    if (!device.isUndefined())
        record.insert("device", device);
    return record;
}

QJsonObject device(const QString& status, const QJsonArray& platforms)
{
    return QJsonObject{{"device_status", status}, {"platforms", platforms}};
}

// Ten accounts: numbers in every spelling, names with and without letters of
// the queries, one unexpected status, one without device, one without name.
QList<admin_user_list::Entry> fixture()
{
    const QJsonValue none(QJsonValue::Undefined);
    // The ids follow the order of the list, so expected results can be read off directly. Accounts
    // 7 (no device), 8 (device is not an object) and 10 (status "unknown") all count as unknown,
    // while the unexpected "sleeping" of account 6 keeps its own text.
    return admin_user_list::entriesOf({
        account(1, "Agus Siregar", "0812-3456-7001", device("active", {"android"})),
        account(2, "Sari Wijaya", "+62 812 9999 0002", device("inactive", {"ios"})),
        account(3, "Maria Halim", "812 1111 0003", device("active", {"android", "ios"})),
        account(4, "Paulus", "0821-3456-0004", device("uninstalled", {})),
        account(5, none, "62813 0000 0005", device("logged_out", {"android"})),
        account(6, "Ruth Santoso", none, device("sleeping", {"ios"})),
        account(7, "Daniel", "0857 0000 0007", none, 1),
        account(8, "Ester Pratama", "6281234560008", QJsonValue("not an object")),
        account(9, "Hana 812", "0899 0000 0009", device("active", {"ios"}), true),
        account(10, "Yosua", "0811 0000 0010", device("unknown", {"android"})),
    });
}

// `result.shown` holds positions in `entries`, not ids, so it has meaning only together with the
// list that was given to `apply()`. The order is kept, which makes the comparison cover sorting
// too.
QList<int> idsOf(const QList<admin_user_list::Entry>& entries, const admin_user_list::Result& result)
{
    QList<int> ids;
    for (qsizetype at : result.shown)
        ids << entries.at(at).id.toInt();
    return ids;
}

} // namespace

class AdminUserListTest : public QObject
{
    Q_OBJECT
private slots:
    void searchCountsAndFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");    // "" none
        QTest::addColumn<QString>("platform");  // "" none
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<QList<int>>("shown");
        // These count the accounts left by the search and the hidden own account, before the
        // status and platform filters are applied.
        QTest::addColumn<QString>("counts");    // "total android ios | status:n ..."

        const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Android and iOS add up to 8 for 10 accounts: account 3 has both platforms and counts in
        // each, while 4, 7 and 8 have none.
        QTest::newRow("empty query shows every account, nameless too")
            << "" << "" << "" << "" << all << "10 4 4 | active:3 inactive:1 uninstalled:1 logged_out:1 sleeping:1 unknown:3";
        QTest::newRow("own account hidden and not counted")
            << "" << "" << "" << "3" << QList<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}
            << "9 3 3 | active:2 inactive:1 uninstalled:1 logged_out:1 sleeping:1 unknown:3";
        // The leading 0 becomes 62, and stored numbers are brought to the same form:
        // "0812-3456-7001", "+62 812 9999 0002" and "812 1111 0003" all begin with 62812. "Hana
        // 812" is not found, since names are searched for the text as typed.
        QTest::newRow("0812 finds every spelling of 62812")
            << "0812" << "" << "" << "" << QList<int>{1, 2, 3, 8} << "4 2 2 | active:2 inactive:1 unknown:1";
        // As a number this is again 62812, but the typed text also occurs in the name "Hana 812",
        // which adds account 9.
        QTest::newRow("812 searches the same") << "812" << "" << "" << "" << QList<int>{1, 2, 3, 8, 9}
                                               << "5 2 3 | active:3 inactive:1 unknown:1";
        QTest::newRow("62812 searches the same") << "62812" << "" << "" << "" << QList<int>{1, 2, 3, 8}
                                                 << "4 2 2 | active:2 inactive:1 unknown:1";
        // The query becomes 623456, which no number contains, although 3456 itself occurs in
        // accounts 1, 4 and 8.
        QTest::newRow("digits from the middle look for 62 before them")
            << "3456" << "" << "" << "" << QList<int>{} << "0 0 0 |";
        // A query without digits must skip the number search. An empty digit string is contained
        // in every number and would otherwise match each account that has one.
        QTest::newRow("letters never match a number")
            << "an" << "" << "" << "" << QList<int>{6, 7, 9} << "3 0 2 | active:1 sleeping:1 unknown:1";
        QTest::newRow("name in any case") << "SARI" << "" << "" << "" << QList<int>{2} << "1 0 1 | inactive:1";
        // The filter narrows `shown` to three accounts while the counts stay at ten, so the
        // figures for the other statuses do not drop when one is chosen.
        QTest::newRow("status filter keeps counts of the search")
            << "" << "active" << "" << "" << QList<int>{1, 3, 9}
            << "10 4 4 | active:3 inactive:1 uninstalled:1 logged_out:1 sleeping:1 unknown:3";
        // Account 6 with "sleeping" is left out: an unexpected status is not folded into
        // "unknown".
        QTest::newRow("unknown status is its own text, never under a chosen filter")
            << "" << "unknown" << "" << "" << QList<int>{7, 8, 10}
            << "10 4 4 | active:3 inactive:1 uninstalled:1 logged_out:1 sleeping:1 unknown:3";
        // The search finds account 2, which is inactive. The chosen status then leaves nothing to
        // show, yet the total stays 1.
        QTest::newRow("selected status at 0 shows nothing")
            << "sari" << "active" << "" << "" << QList<int>{} << "1 0 1 | inactive:1";
        // Both filters must hold: of the active accounts 1, 3 and 9, the first has no iOS.
        QTest::newRow("platform and status together") << "" << "active" << "ios" << "" << QList<int>{3, 9}
            << "10 4 4 | active:3 inactive:1 uninstalled:1 logged_out:1 sleeping:1 unknown:3";
        QTest::newRow("android filter") << "" << "" << "android" << "" << QList<int>{1, 3, 5, 10}
            << "10 4 4 | active:3 inactive:1 uninstalled:1 logged_out:1 sleeping:1 unknown:3";
    }

    void searchCountsAndFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QString, platform);
        QFETCH(QString, ownId);
        QFETCH(QList<int>, shown);
        QFETCH(QString, counts);

        const auto entries = fixture();
        // Unset filters are passed as nullopt, not as empty text, so the empty table cells are
        // turned into values only when they say something.
        admin_user_list::Query query{search, std::nullopt, std::nullopt, ownId};
        if (!status.isEmpty())
            query.status = status;
        if (!platform.isEmpty())
            query.platform = platform;
        const auto result = admin_user_list::apply(entries, query);
        QCOMPARE(idsOf(entries, result), shown);

        // "4 2 2 | active:2 inactive:1" splits into the three totals and the status pairs. A cell
        // that ends at the bar yields no pairs, so just the totals are checked.
        const QStringList parts = counts.split(u'|');
        const QStringList totals = parts.at(0).split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(result.counts.total, totals.at(0).toInt());
        QCOMPARE(result.counts.android, totals.at(1).toInt());
        QCOMPARE(result.counts.ios, totals.at(2).toInt());
        // Only the statuses named in the row are compared; a status missing from the cell is not
        // required to be 0.
        for (const QString& pair : parts.at(1).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList keyCount = pair.split(u':');
            QCOMPARE(result.counts.of(keyCount.at(0)), keyCount.at(1).toInt());
        }
    }

    void blockedIsTrueOrOne_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        // The type matters as well as the value: the text "1" does not block, and neither does a
        // number other than 1.
        QTest::newRow("text 1") << QJsonValue("1") << false;
        QTest::newRow("2") << QJsonValue(2) << false;
    }

    void blockedIsTrueOrOne()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, blocked);
        QCOMPARE(admin_user_list::isBlocked(QJsonObject{{"is_blocked", value}}), blocked);
    }

    void rolesHaveTheirColoursAndIcons_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        QTest::addColumn<QString>("icon");
        QTest::newRow("developer") << "developer" << "#b71c1c" << "#e57373" << "code";
        QTest::newRow("admin") << "admin" << "#7b1fa2" << "#ce93d8" << "admin_panel_settings";
        QTest::newRow("moderator") << "moderator" << "#1b5e20" << "#81c784" << "gavel";
        QTest::newRow("member") << "member" << "#1565c0" << "#64b5f6" << "person";
        // A role outside the known ones gets the member's colours and icon instead of none.
        QTest::newRow("anything else") << "owner" << "#1565c0" << "#64b5f6" << "person";
    }

    void rolesHaveTheirColoursAndIcons()
    {
        QFETCH(QString, role);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QFETCH(QString, icon);
        QCOMPARE(admin_user_list::roleIdentityColor(role, false).name(), light);
        QCOMPARE(admin_user_list::roleIdentityColor(role, true).name(), dark);
        QCOMPARE(admin_user_list::roleIcon(role), icon);
    }

    void chipTextFollowsTheFillsLuminance()
    {
        // 0.179 is the turning point: just above gives black at 87 %.
        QCOMPARE(admin_user_list::onChipFill(QColor(Qt::white)), QColor::fromRgbF(0, 0, 0, 0.87f));
        // Relative luminance of this grey is about 0.184, just over the turning point, so the text
        // is black.
        QCOMPARE(admin_user_list::onChipFill(QColor("#777777")), QColor::fromRgbF(0, 0, 0, 0.87f));
        // Four steps darker the luminance is about 0.171, just under the turning point, and the
        // text turns white. The two greys hold the limit from both sides.
        QCOMPARE(admin_user_list::onChipFill(QColor("#737373")), QColor(Qt::white));
        // A coloured fill, about 0.155: green weighs most in the sum, but 0x7D is not enough to
        // lift it over the limit.
        QCOMPARE(admin_user_list::onChipFill(QColor("#2E7D32")), QColor(Qt::white));
    }

    void rowsOfTheLayout()
    {
        // A last row that is only partly filled still counts: five entries in two columns need
        // three rows.
        QCOMPARE(admin_user_list::rowCount(5, 2), 3);
        QCOMPARE(admin_user_list::rowCount(4, 2), 2);
        QCOMPARE(admin_user_list::rowCount(5, 1), 5);
        QCOMPARE(admin_user_list::rowCount(0, 2), 0);
        QCOMPARE(admin_user_list::columnsFor(1300, 1000), 2);
        // One less than the row above in the second argument gives a single column, so its limit
        // is exactly 1000.
        QCOMPARE(admin_user_list::columnsFor(1300, 999), 1);
        // The second argument is well over its limit here, but the small first one still forces
        // one column: both have to be large enough.
        QCOMPARE(admin_user_list::columnsFor(599, 1200), 1);
    }
};

// No GUI application is created. The colour checks still work, because QColor is a plain value
// that needs none.
QTEST_GUILESS_MAIN(AdminUserListTest)
#include "tst_admin_user_list.moc"
