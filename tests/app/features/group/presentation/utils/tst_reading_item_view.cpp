// What views read of a reading: its values from the record, a new value after
// the detail marks the reading opened, and rows of a list model.
#include "core/models/list_model.h"
#include "features/group/presentation/utils/reading_item_view.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Two introductions, day 4 in two parts, day 1, a reading without a day.
const char* kReply = R"({
  "kata_pengantars": [
    {"id": 5, "title": "Pengantar", "icon": null, "days_before": 3},
    {"id": 6, "title": null, "icon": {"a": 1}, "days_before": null, "attended_at": "2024-08-01T08:00:00"}
  ],
  "data": [
    {"id": 31, "day": 4, "menu_text": "Kej 1", "has_prologue": false, "title": "t", "opened_at": null},
    {"id": 40, "menu_text": "Mzm 1", "icon": "🔥"},
    {"id": 11, "day": 2, "menu_text": "Mat 1", "has_prologue": true, "opened_at": "2024-08-02T08:00:00"},
    {"id": 32, "day": 4, "menu_text": "Kej 2", "has_prologue": "yes"}
  ]
})";

QList<ReadingItem::Ptr> items()
{
    // The reply is parsed again on each call, so an item that one test marks opened is not the one
    // another test reads.
    return reading_item::buildReadingItems(QJsonDocument::fromJson(kReply).object());
}

// Ten fields become one line, so a failed row shows the whole view at once. A line break between
// menu texts turns into a slash, and the day is written as a dash unless hasDay is set, so a
// leftover number cannot pass for a real day.
QString describe(const ReadingItemView& v)
{
    return QStringList{v.key,
                       v.id,
                       v.introduction ? u"intro"_s : u"day"_s,
                       v.title,
                       v.emoji,
                       QString(v.menuText).replace(u'\n', u'/'),
                       v.hasDay ? QString::number(v.day) : u"-"_s,
                       v.hasPrologue ? u"prologue"_s : u"no prologue"_s,
                       v.opened ? u"opened"_s : u"unopened"_s,
                       v.attended ? u"attended"_s : u"unattended"_s}
        .join(u'|');
}
} // namespace

class ReadingItemViewTest : public QObject
{
    Q_OBJECT
private slots:
    // The index counts in the built list, not in the reply. Both introductions come first, then
    // the days in rising order, so reading 11 (day 2) stands at 2 and reading 31 (day 4) at 3.
    // Reading 40 has no day and goes last, though the reply lists it second.
    void valuesFromTheRecord_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // An introduction's days_before is shown as a negative day: 3 gives -3, and the null of
        // the next row gives -1.
        QTest::newRow("introduction") << 0 << u"kata_pengantar:5|5|intro|Pengantar|📖||-3|prologue|unopened|unattended"_s;
        QTest::newRow("introduction, null title, object icon, attended")
            << 1 << u"kata_pengantar:6|6|intro||{\"a\":1}||-1|prologue|unopened|attended"_s;
        QTest::newRow("opened day") << 2 << u"daily:11|11|day||✨|Mat 1|2|prologue|opened|unattended"_s;
        // Readings 31 and 32 share day 4 and become one row under the id of the first. The text
        // "yes" in the second part's has_prologue does not count as true.
        QTest::newRow("day of two parts") << 3 << u"daily:31|31|day|t|🌿|Kej 1/Kej 2|4|no prologue|unopened|unattended"_s;
        QTest::newRow("no day, own icon") << 4 << u"daily:40|40|day||🔥|Mzm 1|-|no prologue|unopened|unattended"_s;
    }
    void valuesFromTheRecord()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(describe(reading_item_view::of(*items().at(index))), expected);
    }

    // The detail marks the list's own item opened; the list's row takes the
    // new value and only that row changes.
    void aMarkedReadingUpdatesItsRow()
    {
        const auto list = items();
        ListModel<ReadingItemView> rows([](const ReadingItemView& v) { return v.key; });
        QList<ReadingItemView> views;
        for (const auto& item : list)
            views << reading_item_view::of(*item);
        rows.reset(views);
        // Set up after the reset, so the count below holds just the signals of the update.
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

        list[3]->markOpened(u"2024-08-05T10:00:00"_s);
        QVERIFY(rows.update(reading_item_view::of(*list[3])));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 3);
        QCOMPARE(rows.index(3).data(rows.roleOf("opened")), QVariant(true));
        QCOMPARE(rows.index(3).data(rows.roleOf("emoji")), QVariant(u"🌿"_s));
        QCOMPARE(rows.index(4).data(rows.roleOf("opened")), QVariant(false));
    }
};

QTEST_GUILESS_MAIN(ReadingItemViewTest)
#include "tst_reading_item_view.moc"
