/*
 * Checks how a server reply becomes the list of readings and how that list then works with the
 * detail page. A reply goes through buildReadingItems, which gives shared items in day order, with
 * the readings of one day merged into a single item that keeps them as parts. Other tests change
 * items in place by marking them opened, or look one up with the type and id read from the detail
 * page's closing value. Several tests build from the same constant reply, so changing it shifts
 * the expected ids and counts in more than one place.
 */
#include "features/group/data/reading_item.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Malformed JSON stops the whole test program. Otherwise it would turn into an empty object, which
// looks like a reply without readings and could let a test pass for the wrong reason.
QJsonObject reply(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", text);
    return doc.object();
}

// A reply with two introductions, day 4 in two parts, day 1, and a reading
// without a day.
const char* kReply = R"({
  "kata_pengantars": [
    {"id": 5, "title": "Pengantar", "icon": null, "days_before": 3, "content": "<b>x</b>"},
    {"id": 6, "title": null, "days_before": null}
  ],
  "data": [
    {"id": 31, "day": 4, "menu_text": "Kej 1", "has_prologue": false, "prologue_text": "p", "start_id": 1,
     "end_id": 9, "opened_at": null, "attended_at": null, "title": "t"},
    {"id": 40, "menu_text": "Mzm 1"},
    {"id": 11, "day": 1, "menu_text": "Mat 1", "has_prologue": true},
    {"id": 32, "day": 4, "menu_text": "  Kej 2 ", "has_prologue": true}
  ],
  "pending_before": {
    "daily:31": [{"type": "daily", "id": 11, "label": "Hari ke-1", "has_opened": false},
                 {"type": "kata_pengantar", "id": 5, "label": "Kata Pengantar", "has_opened": false}],
    "daily:32": [{"type": "daily", "id": 99}],
    "kata_pengantar:6": {"not": "a list"}
  }
})";

// Joins the ids in list order, so one comparison checks the number of items, their order and which
// part gives its id to a merged day.
QString ids(const QList<ReadingItem::Ptr>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << reading_item::idText(item->value(u"id"_s));
    return out.join(u',');
}
} // namespace

// No state is kept between tests. Each builds its own items, which matters because marking an item
// changes it in place.
class ReadingItemTest : public QObject
{
    Q_OBJECT
private slots:
    void buildsIntroductionsAndDaysInDayOrder()
    {
        const auto items = reading_item::buildReadingItems(reply(kReply));
        // days -3 (5), -1 (6), 1 (11), 4 (31+32), 9999 (40)
        QCOMPARE(ids(items), u"5,6,11,31,40"_s);

        const auto& intro = items[0]->data();
        // An introduction gets a day of minus its days_before, so 3 becomes -3 and sorts ahead of
        // day 1. The null days_before of the second one reads as 1 and gives -1.
        QCOMPARE(intro.value(u"is_kata_pengantar"_s), QVariant(true));
        QCOMPARE(intro.value(u"days_before"_s).toLongLong(), 3);
        QCOMPARE(intro.value(u"day"_s).toLongLong(), -3);
        QCOMPARE(intro.value(u"order"_s).toInt(), 0);
        // The reply gives introductions neither has_prologue nor menu_text; the build fills them
        // in, so both kinds of item can be read alike.
        QCOMPARE(intro.value(u"has_prologue"_s), QVariant(true));
        QCOMPARE(intro.value(u"menu_text"_s), QVariant(QString()));
        // An introduction carries its own record as its single part, and its content is read from
        // there.
        QCOMPARE(items[0]->parts().size(), 1);
        QCOMPARE(items[0]->parts()[0].toMap().value(u"content"_s).toString(), u"<b>x</b>"_s);
        QCOMPARE(items[1]->value(u"days_before"_s).toLongLong(), 1);
        QCOMPARE(items[1]->value(u"day"_s).toLongLong(), -1);
        QCOMPARE(items[1]->value(u"order"_s).toInt(), 1);

        const auto& day4 = *items[3];
        QCOMPARE(day4.value(u"menu_text"_s).toString(), u"Kej 1\nKej 2"_s);
        // One part with a prologue is enough: the first part of day 4 says false, the second true.
        QCOMPARE(day4.value(u"has_prologue"_s), QVariant(true));
        QCOMPARE(day4.value(u"prologue_text"_s).toString(), u"p"_s);
        QCOMPARE(day4.value(u"start_id"_s).toLongLong(), 1);
        QCOMPARE(day4.partIds(), (QStringList{u"31"_s, u"32"_s}));
        // The merged day goes by the id of its first part, while partIds still lists both.
        QCOMPARE(reading_item::idText(day4.serverId()), u"31"_s);
        // A reading without a day sorts last, but the value used for sorting is not written into
        // the item.
        QVERIFY(!items[4]->data().contains(u"day"_s));
    }

    // The key is the kind plus the id of the first part. Day 4 therefore takes the two entries
    // under "daily:31" and ignores the single one under "daily:32".
    void pendingListsAreFoundUnderTheFirstPartsKey()
    {
        const auto items = reading_item::buildReadingItems(reply(kReply));
        QCOMPARE(items[3]->pendingKey(), u"daily:31"_s);
        QCOMPARE(items[3]->value(u"pending_before"_s).toList().size(), 2);
        QCOMPARE(items[0]->pendingKey(), u"kata_pengantar:5"_s);
        // Without a list under its key, the item has no pending_before field at all, rather than
        // an empty list.
        QVERIFY(!items[0]->data().contains(u"pending_before"_s));
        QVERIFY(!items[1]->data().contains(u"pending_before"_s)); // not a list
    }

    // The two sides are not treated alike: a blank second text leaves the first untouched, outer
    // blanks included, while a blank first text gives the second one trimmed.
    void dayMenuTextsMerge_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        QTest::newRow("second empty: first unchanged") << u" Kej 1 "_s << u""_s << u" Kej 1 "_s;
        QTest::newRow("second blank: first unchanged") << u" Kej 1 "_s << u" \n "_s << u" Kej 1 "_s;
        QTest::newRow("first blank: second alone") << u"  "_s << u" Kej 2 "_s << u"Kej 2"_s;
        QTest::newRow("both: trimmed, one line break") << u" Kej 1 \n"_s << u" Kej 2 "_s << u"Kej 1\nKej 2"_s;
    }
    void dayMenuTextsMerge()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        const auto item = ReadingItem::fromDay({QVariantMap{{u"id"_s, 1}, {u"day"_s, 2}, {u"menu_text"_s, first}},
                                                QVariantMap{{u"id"_s, 2}, {u"day"_s, 2}, {u"menu_text"_s, second}}});
        QCOMPARE(item->value(u"menu_text"_s).toString(), expected);
    }

    // One wrongly typed day fails the whole build instead of dropping that record, and 2.5 is not
    // cut to 2. A missing day or a null days_before is allowed, as the shared reply shows.
    void nonIntegerDaysFailTheBuild_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("day as text") << QByteArray(R"({"data":[{"id":1,"day":"2"}]})");
        QTest::newRow("day with a fraction") << QByteArray(R"({"data":[{"id":1,"day":2.5}]})");
        QTest::newRow("days_before as text") << QByteArray(R"({"kata_pengantars":[{"id":1,"days_before":"3"}]})");
        QTest::newRow("record not an object") << QByteArray(R"({"data":[5]})");
    }
    void nonIntegerDaysFailTheBuild()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(ReadingFormatException, reading_item::buildReadingItems(reply(body.constData())));
    }

    // Null in place of either list counts as an empty list, not as a format error.
    void nullListsGiveNoItems()
    {
        QVERIFY(reading_item::buildReadingItems(reply(R"({"kata_pengantars":null,"data":null})")).isEmpty());
    }

    void theDetailWritesIntoTheListsOwnItem()
    {
        const auto list = reading_item::buildReadingItems(reply(kReply));
        // Copying the pointer does not copy the item, so what the detail page marks is visible in
        // the list without being handed back.
        ReadingItem::Ptr handedToDetail = list[3]; // what the readings page pushes
        QVERIFY(!list[3]->isOpened());
        handedToDetail->markOpened(u"2024-08-05T10:00:00"_s);
        QVERIFY(list[3]->isOpened());
        // With parts present, the time is written into every part, and the item's own opened_at
        // stays missing or null.
        for (const QVariant& part : list[3]->parts())
            QCOMPARE(part.toMap().value(u"opened_at"_s).toString(), u"2024-08-05T10:00:00"_s);
        QVERIFY(!list[3]->data().contains(u"opened_at"_s) || list[3]->value(u"opened_at"_s).isNull());

        // An item without parts has nowhere else to keep the time, so it goes into the item's own
        // field.
        const auto bare = ReadingItem::create({{u"id"_s, 3}});
        bare->markOpened(u"t"_s);
        QCOMPARE(bare->value(u"opened_at"_s).toString(), u"t"_s);
    }

    void openedAndAttendedFollowTheParts()
    {
        // One attended part makes the whole day attended, but attendedAt looks only at the first
        // part. It can therefore be invalid while isAttended is true, as here, where only the
        // second part has a value.
        const auto item = ReadingItem::fromDay({QVariantMap{{u"id"_s, 1}, {u"attended_at"_s, QVariant()}},
                                                QVariantMap{{u"id"_s, 2}, {u"attended_at"_s, u"x"_s}}});
        QVERIFY(item->isAttended());
        QVERIFY(!item->attendedAt().isValid()); // the detail reads parts[0]
        // With an empty parts list, both the attended state and the server id fall back to the
        // item's own fields.
        const auto emptyParts = ReadingItem::create({{u"id"_s, 9}, {u"attended_at"_s, u"y"_s}, {u"parts"_s, QVariantList{}}});
        QVERIFY(emptyParts->isAttended());
        QCOMPARE(emptyParts->attendedAt().toString(), u"y"_s);
        QCOMPARE(reading_item::idText(emptyParts->serverId()), u"9"_s);
    }

    void pendingEntriesAreMarkedOpened()
    {
        const auto items = reading_item::buildReadingItems(reply(kReply));
        // Entries are matched by type and id, with ids passed as text although the reply holds the
        // number 11.
        items[3]->markPendingOpened(u"daily"_s, {u"11"_s});
        // The list is read after the marking, because toList() returns a copy that later changes
        // would not reach.
        const QVariantList entries = items[3]->value(u"pending_before"_s).toList();
        QCOMPARE(entries[0].toMap().value(u"has_opened"_s), QVariant(true));
        QCOMPARE(entries[1].toMap().value(u"has_opened"_s), QVariant(false)); // other type, id 5
    }

    // Each row imitates the value the detail page closes with. Id 32 is the second part of day 4,
    // so the item found is the merged one that goes by id 31.
    void openReadingFindsTheItemByAnyPart_data()
    {
        QTest::addColumn<QVariant>("closingValue");
        QTest::addColumn<QString>("expectedId"); // "" when nothing opens
        QTest::newRow("second part of a day") << ReadingDetailResult::openReading(u"daily"_s, 32) << u"31"_s;
        QTest::newRow("first part of a day") << ReadingDetailResult::openReading(u"daily"_s, 11) << u"11"_s;
        QTest::newRow("introduction") << ReadingDetailResult::openReading(u"kata_pengantar"_s, 6) << u"6"_s;
        QTest::newRow("kind must match") << ReadingDetailResult::openReading(u"kata_pengantar"_s, 32) << u""_s;
        QTest::newRow("unknown id") << ReadingDetailResult::openReading(u"daily"_s, 77) << u""_s;
        // This value is built by hand to carry the id as text. It also shows that a reading
        // without a day can be opened.
        QTest::newRow("id sent as text")
            << QVariant(QVariantMap{{u"open_reading"_s, QVariantMap{{u"type"_s, u"daily"_s}, {u"id"_s, u"40"_s}}}})
            << u"40"_s;
    }
    void openReadingFindsTheItemByAnyPart()
    {
        QFETCH(QVariant, closingValue);
        QFETCH(QString, expectedId);
        const auto items = reading_item::buildReadingItems(reply(kReply));
        const ReadingDetailResult result = ReadingDetailResult::from(closingValue);
        // Reading the closing value does not consult the list, so the kind is OpenReading even for
        // an unknown id. Only the search below finds out that nothing matches.
        QCOMPARE(result.kind, ReadingDetailResult::Kind::OpenReading);
        const auto found = reading_item::findOpenReading(items, result.type, result.id);
        QCOMPARE(found ? reading_item::idText(found->value(u"id"_s)) : QString(), expectedId);
    }

    // Matching does not fall back as the attended state does: a missing parts field means the
    // item's own id is compared, but an empty list leaves nothing to match.
    void itemsWithoutPartsMatchThemselvesButEmptyPartsNever()
    {
        const auto own = ReadingItem::create({{u"id"_s, 8}});
        QVERIFY(own->matchesOpenReading(u"daily"_s, 8));
        const auto empty = ReadingItem::create({{u"id"_s, 8}, {u"parts"_s, QVariantList{}}});
        QVERIFY(!empty->matchesOpenReading(u"daily"_s, 8));
    }

    // Only true and a map whose open_reading is itself an object carry a meaning. The other values
    // here, such as false or the number 3 in place of the object, read as None and raise no error.
    void closingValuesAreRead_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::newRow("true") << ReadingDetailResult::attended() << int(ReadingDetailResult::Kind::Attended);
        QTest::newRow("nothing") << QVariant() << int(ReadingDetailResult::Kind::None);
        QTest::newRow("false") << QVariant(false) << int(ReadingDetailResult::Kind::None);
        QTest::newRow("open_reading not an object")
            << QVariant(QVariantMap{{u"open_reading"_s, 3}}) << int(ReadingDetailResult::Kind::None);
        QTest::newRow("open_reading") << ReadingDetailResult::openReading(u"daily"_s, 3)
                                      << int(ReadingDetailResult::Kind::OpenReading);
    }
    void closingValuesAreRead()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QCOMPARE(int(ReadingDetailResult::from(value).kind), kind);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ReadingItemTest)
#include "tst_reading_item.moc"
