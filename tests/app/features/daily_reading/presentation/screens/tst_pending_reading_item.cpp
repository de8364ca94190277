/*
 * Checks how one pending reading entry is read from server JSON and what is made of it: the chat
 * line, the confirmation sent back, and the value a QML view reads. The table tests pass JSON
 * literals through json() into PendingReadingItem::fromJson and compare one flat string, or expect
 * a ReadingFormatException. Missing and null fields take defaults, while a value of the wrong type
 * is refused. The tests share no state and do not depend on their order.
 */
#include "features/daily_reading/presentation/screens/pending_reading_item.h"
#include "features/group/data/reading_item.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Broken JSON stops the whole program. Returning an empty map instead would look like the "empty
// map" row and could let a mistyped literal pass as defaults.
QVariantMap json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", text);
    return doc.object().toVariantMap();
}

QString describe(const PendingReadingItem& p)
{
    // The last four texts go in through a single arg() call, so a percent sign with a digit inside
    // one of them is not taken for a placeholder.
    return u"%1|%2|%3|%4|%5|%6"_s.arg(p.type()).arg(p.id()).arg(p.label(),
                                                           p.menuText() ? *p.menuText() : u"<none>"_s,
                                                           p.hasOpened() ? u"opened"_s : u"unopened"_s, p.icon());
}
} // namespace

class PendingReadingItemTest : public QObject
{
    Q_OBJECT
private slots:
    void readsPendingEntries_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty map: defaults") << json("{}") << u"daily|0||<none>|unopened|📖"_s;
        QTest::newRow("nulls: defaults")
            << json(R"({"type":null,"id":null,"label":null,"menu_text":null,"has_opened":null,"icon":null})")
            << u"daily|0||<none>|unopened|📖"_s;
        QTest::newRow("full entry")
            << json(R"({"type":"kata_pengantar","id":12,"label":"Kata Pengantar","menu_text":"Kej 1",
                        "has_opened":true,"icon":"🕊️","day":3})")
            << u"kata_pengantar|12|Kata Pengantar|Kej 1|opened|🕊️"_s;
        QTest::newRow("id written 7.0") << json(R"({"id":7.0})") << u"daily|7||<none>|unopened|📖"_s;
        QTest::newRow("id with a fraction: integer part") << json(R"({"id":7.9})") << u"daily|7||<none>|unopened|📖"_s;
        // Truncation, not rounding down: -7.9 becomes -7, where a floor would give -8.
        QTest::newRow("negative fraction toward zero") << json(R"({"id":-7.9})") << u"daily|-7||<none>|unopened|📖"_s;
        // An empty icon counts as missing and takes the default, unlike an empty label, which
        // stays empty. The next row shows that an icon with blanks is not trimmed.
        QTest::newRow("empty icon") << json(R"({"icon":""})") << u"daily|0||<none>|unopened|📖"_s;
        QTest::newRow("icon with spaces kept") << json(R"({"icon":" 🌿 "})") << u"daily|0||<none>|unopened| 🌿 "_s;
        // Reading leaves blanks alone. Trimming the menu text is left to chatLine(), which is
        // tested further down.
        QTest::newRow("blank and padded texts kept")
            << json(R"({"label":"  ","menu_text":"  Mat 5  "})") << u"daily|0|  |  Mat 5  |unopened|📖"_s;
    }
    void readsPendingEntries()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, expected);
        QCOMPARE(describe(PendingReadingItem::fromJson(entry)), expected);
    }

    void wrongValueTypesFail_data()
    {
        // Each row spoils a single field. Null is absent from the list because it is accepted as a
        // default above.
        QTest::addColumn<QVariantMap>("entry");
        QTest::newRow("id as text") << json(R"({"id":"7"})");
        QTest::newRow("id as bool") << json(R"({"id":true})");
        // A proper JSON number, but outside the range of the integer id. It has to be refused,
        // since converting such a double to an integer is undefined in C++.
        QTest::newRow("id too large") << json(R"({"id":1e300})");
        QTest::newRow("type as number") << json(R"({"type":1})");
        QTest::newRow("label as list") << json(R"({"label":["a"]})");
        QTest::newRow("menu_text as object") << json(R"({"menu_text":{}})");
        QTest::newRow("has_opened as number") << json(R"({"has_opened":1})");
        QTest::newRow("has_opened as text") << json(R"({"has_opened":"true"})");
        QTest::newRow("icon as number") << json(R"({"icon":5})");
    }
    void wrongValueTypesFail()
    {
        QFETCH(QVariantMap, entry);
        QVERIFY_THROWS_EXCEPTION(ReadingFormatException, PendingReadingItem::fromJson(entry));
    }

    void chatLineNamesTheReading_data()
    {
        // An introduction reads "icon text", a day "icon text (label)". The text is the trimmed
        // menu text, or the label when that is missing or blank, so a day without one names its
        // label twice.
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("introduction")
            << json(R"({"type":"kata_pengantar","label":"Kata Pengantar","icon":"🕊️"})") << u"🕊️ Kata Pengantar"_s;
        QTest::newRow("introduction with a menu text")
            << json(R"({"type":"kata_pengantar","label":"Kata Pengantar","menu_text":" Pengantar ","icon":"🕊️"})")
            << u"🕊️ Pengantar"_s;
        QTest::newRow("day with a padded menu text")
            << json(R"({"type":"daily","label":"Hari ke-3","menu_text":"  Kej 1:1-10 ","icon":"🌿"})")
            << u"🌿 Kej 1:1-10 (Hari ke-3)"_s;
        QTest::newRow("day without a menu text")
            << json(R"({"type":"daily","label":"Hari ke-3","icon":"🌿"})") << u"🌿 Hari ke-3 (Hari ke-3)"_s;
        QTest::newRow("day with a blank menu text")
            << json(R"({"type":"daily","label":"Hari ke-3","menu_text":" \n ","icon":"🌿"})")
            << u"🌿 Hari ke-3 (Hari ke-3)"_s;
        // The entry has no icon either, so the default book appears together with the form used
        // for days.
        QTest::newRow("unknown type reads like a day")
            << json(R"({"type":"other","label":"L","menu_text":"M"})") << u"📖 M (L)"_s;
    }
    void chatLineNamesTheReading()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, expected);
        QCOMPARE(PendingReadingItem::fromJson(entry).chatLine(), expected);
    }

    void confirmationCarriesTypeAndId()
    {
        const auto item = PendingReadingItem::fromJson(json(R"({"type":"kata_pengantar","id":4.0,"label":"x"})"));
        QCOMPARE(item.toConfirmationJson(), (QVariantMap{{u"type"_s, u"kata_pengantar"_s}, {u"id"_s, qint64(4)}}));
        // The id came in as 4.0 and must be written as 4, without a fraction. QJsonObject sorts
        // its keys, which is why "id" comes before "type" in the expected bytes.
        QCOMPARE(QJsonDocument(QJsonObject::fromVariantMap(item.toConfirmationJson())).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"id":4,"type":"kata_pengantar"})"));
    }

    // Views read an entry as a value, "menuText" "" when there is none.
    void viewsReadTheEntryAsAValue_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full entry")
            << json(R"({"type":"daily","id":12,"label":"Hari ke-3","menu_text":"Kej 1","has_opened":true,"icon":"🌿"})")
            << u"daily|12|Hari ke-3|[Kej 1]|true|🌿|🌿 Kej 1 (Hari ke-3)"_s;
        // With empty label and menu text the chat line is the icon, a space, nothing, a space and
        // "()", hence the two spaces in a row.
        QTest::newRow("defaults") << json("{}") << u"daily|0||[]|false|📖|📖  ()"_s;
    }
    void viewsReadTheEntryAsAValue()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, expected);
        QQmlEngine engine;
        engine.globalObject().setProperty(u"entry"_s, engine.toScriptValue(PendingReadingItem::fromJson(entry)));
        // join() prints undefined and null as nothing, so a missing property could pass for an
        // empty text. Inside the brackets an undefined menuText would show up as "[undefined]".
        const QJSValue read = engine.evaluate(
            u"[entry.type, entry.id, entry.label, '[' + entry.menuText + ']', entry.hasOpened, entry.icon, entry.chatLine]"
            ".join('|')"_s);
        QCOMPARE(read.toString(), expected);
    }
};

QTEST_GUILESS_MAIN(PendingReadingItemTest)
#include "tst_pending_reading_item.moc"
