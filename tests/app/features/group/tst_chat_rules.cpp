// The chat's decisions as tables of cases: the "@" token, the members offered
// and their order, the insertion of a picked member, the mentions still sent,
// the marked ranges of a message (mentions and search hits), the count pill,
// the suggestion panel's heights, the unread divider's count, day headers
// around local midnight and the avatar's address.
#include "features/group/presentation/chat/chat_composer_rules.h"
#include "features/group/presentation/chat/chat_mention_widgets.h"
#include "features/group/presentation/chat/chat_row_rules.h"

#include "core/config/app_env.h"
#include "core/theme/app_theme.h"
#include "core/widgets/count_badge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <time.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The text with each range wrapped in brackets: "[@Budi] halo".
QString marked(const QString& content, const QList<chat_mention_widgets::TextRange>& ranges)
{
    QString result = content;
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        result.insert(range->start + range->length, u']');
        result.insert(range->start, u'[');
    }
    return result;
}

QStringList namesOf(const QList<MentionMember>& members)
{
    QStringList names;
    for (const MentionMember& member : members)
        names << member.name;
    return names;
}

// A group of moderators and members in the record's own form.
const char* const groupJson = R"json({
  "moderators": [ {"user_id": 2, "name": "Budi Santoso", "status": "active"},
                  {"user_id": 9, "name": "Yosua", "status": "active"} ],
  "members": [ {"user_id": 1, "name": "Saya Sendiri"},
               {"user_id": 2, "name": "Budi Santoso (lagi)", "status": "active"},
               {"user_id": "5", "name": "ani Wijaya"},
               {"user_id": 6, "name": "Bunga", "status": "pending"},
               {"user_id": 7, "name": "Robby", "status": "inactive"},
               {"user_id": 8, "name": "Debu Rahayu", "status": "active", "profile_picture": "avatars/8.jpg"},
               {"name": "Tanpa Id"},
               "bukan objek",
               {"user_id": 9, "name": "Yosua lagi", "status": "active"},
               {"user_id": 10, "name": "Zakaria", "status": null} ]
})json";

} // namespace

class ChatRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Day headers are read in Jakarta time (UTC+7, no daylight saving).
        qputenv("TZ", "Asia/Jakarta");
        tzset();
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
    }

    void theMentionTokenEndsAtTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("query");

        QTest::newRow("a lone @ at the start") << u"@"_s << 1 << true << 0 << u""_s;
        QTest::newRow("after a space") << u"halo @bu"_s << 8 << true << 5 << u"bu"_s;
        QTest::newRow("after a new line") << u"halo\n@Ani"_s << 9 << true << 5 << u"Ani"_s;
        QTest::newRow("inside an e-mail address") << u"kirim ke budi@mail"_s << 18 << false << 0 << u""_s;
        QTest::newRow("a space after the query") << u"@budi "_s << 6 << false << 0 << u""_s;
        QTest::newRow("a second @ in the query") << u"@bu@di"_s << 6 << false << 0 << u""_s;
        QTest::newRow("the caret inside the query") << u"@budi santoso"_s << 3 << true << 0 << u"bu"_s;
        QTest::newRow("the caret moved away") << u"@budi lalu"_s << 10 << false << 0 << u""_s;
        QTest::newRow("the caret before the @") << u"halo @bu"_s << 4 << false << 0 << u""_s;
        QTest::newRow("a caret past the end is clamped") << u"@a"_s << 40 << true << 0 << u"a"_s;
    }

    void theMentionTokenEndsAtTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, found);
        QFETCH(int, start);
        QFETCH(QString, query);
        const auto token = chat_composer::activeMentionToken(text, caret);
        QCOMPARE(token.has_value(), found);
        if (found)
            QCOMPARE(*token, (chat_composer::MentionToken{start, query}));
    }

    void theCaretIsTheSelectionBase_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("caret");
        QTest::newRow("collapsed") << 3 << 3 << 3 << 3;
        QTest::newRow("a selection keeps its base") << 1 << 4 << 1 << 1;
        QTest::newRow("an invalid selection is the end of the text") << -1 << -1 << 2 << 5;
        QTest::newRow("a base past the text is clamped") << 2 << 9 << 9 << 5;
    }

    void theCaretIsTheSelectionBase()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, base);
        QFETCH(int, caret);
        QCOMPARE(chat_composer::caretOf(u"abcde"_s, start, end, base), caret);
    }

    void suggestionsAreTheMentionableMembersThatMatch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        // The user (1), the pending (6) and inactive (7) members, entries
        // without an id or not objects, and repeated ids are left out; names
        // sort by their lower case.
        QTest::newRow("an empty query offers everyone")
            << u""_s << QStringList{u"ani Wijaya"_s, u"Budi Santoso"_s, u"Debu Rahayu"_s, u"Yosua"_s, u"Zakaria"_s};
        QTest::newRow("bu anywhere in the name, any case")
            << u"bu"_s << QStringList{u"Budi Santoso"_s, u"Debu Rahayu"_s};
        QTest::newRow("an upper-case query") << u"WIJ"_s << QStringList{u"ani Wijaya"_s};
        QTest::newRow("nobody") << u"xyz"_s << QStringList{};
    }

    void suggestionsAreTheMentionableMembersThatMatch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        const auto members = chat_composer::mentionableMembers(object(groupJson), u"1"_s);
        QCOMPARE(namesOf(chat_composer::filterSuggestions(members, query)), names);
    }

    void mentionableMembersCarryTheirIdsAndAvatars()
    {
        const auto members = chat_composer::mentionableMembers(object(groupJson), u"1"_s);
        QCOMPARE(members.size(), 5);
        QCOMPARE(members.at(0).userId, u"5"_s);
        QCOMPARE(members.at(0).avatarInitial, u"A"_s);
        QCOMPARE(members.at(2).userId, u"8"_s);
        QVERIFY(members.at(2).avatarUrl.endsWith(u"/storage/avatars/8.jpg"_s));
        QVERIFY(chat_composer::mentionableMembers(std::nullopt, u"1"_s).isEmpty());
        // Without a signed-in id nobody is left out as the user.
        QCOMPARE(chat_composer::mentionableMembers(object(groupJson), std::nullopt).size(), 6);
        QVERIFY(chat_composer::sameMembers(members, members));
        QVERIFY(!chat_composer::sameMembers(members, members.mid(1)));
        QVERIFY(!chat_composer::sameMembers(members.mid(0, 2), members.mid(1, 2)));
    }

    void aPickedMemberReplacesTheToken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("newCaret");

        QTest::newRow("a partly typed two-word name")
            << u"Halo @bu"_s << 8 << u"Budi Santoso"_s << u"Halo @Budi Santoso "_s << 19;
        QTest::newRow("text after the caret stays")
            << u"@an, apa kabar"_s << 3 << u"ani Wijaya"_s << u"@ani Wijaya , apa kabar"_s << 12;
        QTest::newRow("a bare @ at the start") << u"@"_s << 1 << u"Yosua"_s << u"@Yosua "_s << 7;
        QTest::newRow("white space before the @ stays")
            << u"ayo\n@de"_s << 7 << u"Debu Rahayu"_s << u"ayo\n@Debu Rahayu "_s << 17;
    }

    void aPickedMemberReplacesTheToken()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QFETCH(int, newCaret);
        const auto insertion = chat_composer::insertMention(text, caret, name);
        QVERIFY(insertion);
        QCOMPARE(insertion->text, result);
        QCOMPARE(insertion->caret, newCaret);
        // No token after the inserted space.
        QVERIFY(!chat_composer::activeMentionToken(insertion->text, insertion->caret));
        QVERIFY(!chat_composer::insertMention(u"budi@x"_s, 6, name));
    }

    void onlyMentionsStillWrittenAreSent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("both names") << u"@Budi Santoso dan @Ani ayo"_s << QStringList{u"2"_s, u"5"_s};
        QTest::newRow("one deleted") << u"dan @Ani ayo"_s << QStringList{u"5"_s};
        QTest::newRow("shortened to the first word") << u"@Budi dan @Ani"_s << QStringList{u"5"_s};
        QTest::newRow("without the @") << u"Budi Santoso"_s << QStringList{};
    }

    void onlyMentionsStillWrittenAreSent()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, ids);
        chat_composer::PickedMentions picked;
        chat_composer::remember(picked, u"Budi Santoso"_s, u"9"_s);
        chat_composer::remember(picked, u"Ani"_s, u"5"_s);
        chat_composer::remember(picked, u"Budi Santoso"_s, u"2"_s);  // picked again: new id, first place
        QCOMPARE(picked.size(), 2);
        QCOMPARE(chat_composer::idsStillMentioned(picked, content), ids);
    }

    void mentionsAndHitsMarkTheCharactersThatMatched_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("mentions");
        QTest::addColumn<QString>("hits");

        QTest::newRow("the longer name first")
            << u"@Budi Santoso dan @Budi"_s << QStringList{u"Budi"_s, u"Budi Santoso"_s} << u""_s
            << u"[@Budi Santoso] dan [@Budi]"_s << u"@Budi Santoso dan @Budi"_s;
        QTest::newRow("only the shorter name mentioned")
            << u"@Budi Santoso"_s << QStringList{u"Budi"_s} << u""_s << u"[@Budi] Santoso"_s << u"@Budi Santoso"_s;
        QTest::newRow("regular-expression characters taken literally")
            << u"@J.R. (Ed) dan @JxR. (Ed)"_s << QStringList{u"J.R. (Ed)"_s} << u""_s
            << u"[@J.R. (Ed)] dan @JxR. (Ed)"_s << u"@J.R. (Ed) dan @JxR. (Ed)"_s;
        QTest::newRow("another letter case is no mention")
            << u"@budi"_s << QStringList{u"Budi"_s} << u""_s << u"@budi"_s << u"@budi"_s;
        QTest::newRow("blank and repeated names")
            << u"@ @Ani @Ani"_s << QStringList{u" "_s, u""_s, u"Ani"_s, u"Ani"_s} << u""_s << u"@ [@Ani] [@Ani]"_s
            << u"@ @Ani @Ani"_s;
        QTest::newRow("non-ASCII names")
            << u"@Ömer dan @Siti Ñoño"_s << QStringList{u"Ömer"_s, u"Siti Ñoño"_s} << u""_s
            << u"[@Ömer] dan [@Siti Ñoño]"_s << u"@Ömer dan @Siti Ñoño"_s;
        QTest::newRow("hits in any case, inside words, not overlapping")
            << u"Amin amin, AMINNN"_s << QStringList{} << u"amin"_s << u"Amin amin, AMINNN"_s
            << u"[Amin] [amin], [AMIN]NN"_s;
        QTest::newRow("repeated letters do not overlap") << u"aaaa"_s << QStringList{} << u"aa"_s << u"aaaa"_s
                                                         << u"[aa][aa]"_s;
        QTest::newRow("the query is trimmed") << u"baca Mazmur"_s << QStringList{} << u"  mazmur "_s
                                              << u"baca Mazmur"_s << u"baca [Mazmur]"_s;
        QTest::newRow("a query of spaces marks nothing") << u"a b"_s << QStringList{} << u"   "_s << u"a b"_s
                                                         << u"a b"_s;
        // Lower-casing "İ" gives two units: hits found in a lower-cased copy
        // would land one character early after it.
        QTest::newRow("after a letter whose lower case is longer")
            << u"İbadah di gereja"_s << QStringList{} << u"gereja"_s << u"İbadah di gereja"_s
            << u"İbadah di [gereja]"_s;
        QTest::newRow("a query whose lower case is longer")
            << u"Kota İSTANBUL dan İstanbul"_s << QStringList{} << u"İstanbul"_s << u"Kota İSTANBUL dan İstanbul"_s
            << u"Kota [İSTANBUL] dan [İstanbul]"_s;
        QTest::newRow("non-ASCII letters in any case") << u"Ökonomi ÖKONOMI"_s << QStringList{} << u"öko"_s
                                                       << u"Ökonomi ÖKONOMI"_s << u"[Öko]nomi [ÖKO]NOMI"_s;
        QTest::newRow("a mention that is also a hit")
            << u"@Budi datang"_s << QStringList{u"Budi"_s} << u"budi"_s << u"[@Budi] datang"_s << u"@[Budi] datang"_s;
    }

    void mentionsAndHitsMarkTheCharactersThatMatched()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, names);
        QFETCH(QString, query);
        QFETCH(QString, mentions);
        QFETCH(QString, hits);
        QCOMPARE(marked(content, chat_mention_widgets::mentionRanges(content, names)), mentions);
        QCOMPARE(marked(content, chat_mention_widgets::hitRanges(content, query)), hits);
    }

    void runsCutTheTextWhereItsMarksChange()
    {
        using Run = chat_mention_widgets::TextRun;
        QVERIFY(chat_mention_widgets::runs(u"biasa saja"_s, {u"Ani"_s}, u"xyz"_s).isEmpty());
        const QList<Run> runs = chat_mention_widgets::runs(u"@Budi datang"_s, {u"Budi"_s}, u"di da"_s);
        const QList<Run> expected{{0, 3, true, false}, {3, 2, true, true}, {5, 3, false, true}, {8, 4, false, false}};
        QCOMPARE(runs, expected);
    }

    void mentionColoursFollowTheThemeAndTheAuthor()
    {
        const ThemeData light = AppTheme::light();
        const ThemeData dark = AppTheme::dark();
        QCOMPARE(chat_mention_widgets::mentionColor(light, false), QColor::fromRgba(0xFF0D47A1));
        QCOMPARE(chat_mention_widgets::mentionColor(dark, false), QColor::fromRgba(0xFF90CAF9));
        QCOMPARE(chat_mention_widgets::mentionColor(light, true), QColor::fromRgba(0xFF9CC3FF));
        QCOMPARE(chat_mention_widgets::mentionColor(dark, true), BrandColorsX::brand(dark).onBrand);
    }

    void countBadgeTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << u"1"_s;
        QTest::newRow("99") << 99 << u"99"_s;
        QTest::newRow("100") << 100 << u"99+"_s;
        QTest::newRow("250") << 250 << u"99+"_s;
    }

    void countBadgeTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(count_badge::label(count), text);
    }

    void suggestionPanelHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withNav");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one") << 1 << false << 52 << 52 << false;
        QTest::newRow("three") << 3 << false << 156 << 156 << false;
        QTest::newRow("four scroll") << 4 << false << 156 << 156 << true;
        QTest::newRow("twelve") << 12 << false << 156 << 156 << true;
        QTest::newRow("one beside the navigation") << 1 << true << 52 << 140 << false;
        QTest::newRow("three beside the navigation") << 3 << true << 156 << 156 << false;
    }

    void suggestionPanelHeights()
    {
        QFETCH(int, count);
        QFETCH(bool, withNav);
        QFETCH(int, list);
        QFETCH(int, panel);
        QFETCH(bool, scrolls);
        QCOMPARE(chat_mention_widgets::suggestionListHeight(count), list);
        QCOMPARE(chat_mention_widgets::suggestionPanelHeight(count, withNav), panel);
        QCOMPARE(chat_mention_widgets::suggestionsScroll(count), scrolls);
    }

    void searchStatusTexts()
    {
        QCOMPARE(chat_mention_widgets::searchStatus(false, 0, 0), QString());
        QCOMPARE(chat_mention_widgets::searchStatus(true, 0, 0), u"Tidak ada"_s);
        QCOMPARE(chat_mention_widgets::searchStatus(true, 3, 1), u"1/3"_s);
    }

    void unreadDividerCountsNewerChatOfOthers_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<std::optional<qint64>>("anchor");
        QTest::addColumn<int>("count");
        const QByteArray mixed = R"([
            {"id": 9, "type": "chat", "user_id": 2},
            {"id": 8, "type": "chat", "user_id": "1"},
            {"id": 7, "type": "member_joined", "user_id": 3},
            {"id": "6", "type": "chat", "user_id": 3},
            {"id": "x", "type": "chat", "user_id": 3},
            {"id": 5, "type": "chat", "user_id": 2},
            {"id": 4, "type": "chat", "user_id": 2}])";
        QTest::newRow("no anchor") << mixed << std::optional<qint64>() << 0;
        QTest::newRow("own, notices and unparsable ids left out") << mixed << std::optional<qint64>(4) << 3;
        QTest::newRow("anchor at the newest") << mixed << std::optional<qint64>(9) << 0;
        QTest::newRow("a negative anchor counts an unparsable id as 0") << mixed << std::optional<qint64>(-1) << 5;
    }

    void unreadDividerCountsNewerChatOfOthers()
    {
        QFETCH(QByteArray, items);
        QFETCH(std::optional<qint64>, anchor);
        QFETCH(int, count);
        QList<QJsonObject> list;
        for (const QJsonValue& item : QJsonDocument::fromJson(items).array())
            list << item.toObject();
        QCOMPARE(chat_rows::unreadDividerCount(list, anchor, u"1"_s), count);
        QCOMPARE(chat_rows::dividerText(count), QString::number(count) + u" pesan belum dibaca"_s);
    }

    void dayHeadersFollowTheLocalDay_data()
    {
        QTest::addColumn<QStringList>("times");  // newest first
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("minutes apart across local midnight")
            << QStringList{u"2026-01-05T17:01:00Z"_s, u"2026-01-05T16:59:00Z"_s}
            << QStringList{u"Selasa, 6 Januari 2026"_s, u"Senin, 5 Januari 2026"_s};
        QTest::newRow("one local day across UTC midnight")
            << QStringList{u"2026-01-05T01:00:00Z"_s, u"2026-01-04T23:30:00.123456Z"_s}
            << QStringList{u""_s, u"Senin, 5 Januari 2026"_s};
        QTest::newRow("an offset other than UTC")
            << QStringList{u"2026-01-05T08:00:00+07:00"_s, u"2026-01-05T00:30:00+07:00"_s}
            << QStringList{u""_s, u"Senin, 5 Januari 2026"_s};
        QTest::newRow("an entry without a time has no header, and counts as another day")
            << QStringList{u"2026-01-05T03:00:00Z"_s, u"bukan waktu"_s, u"2026-01-05T02:00:00Z"_s}
            << QStringList{u"Senin, 5 Januari 2026"_s, u""_s, u"Senin, 5 Januari 2026"_s};
    }

    void dayHeadersFollowTheLocalDay()
    {
        QFETCH(QStringList, times);
        QFETCH(QStringList, headers);
        QList<QJsonObject> items;
        for (const QString& time : times)
            items << QJsonObject{{"created_at", time}};
        QStringList shown;
        for (int row = 0; row < items.size(); ++row)
            shown << (chat_rows::showsDayHeader(items, row)
                          ? chat_rows::dayHeaderText(*chat_rows::localTime(items.at(row).value(u"created_at"_s)))
                          : QString());
        QCOMPARE(shown, headers);
        QCOMPARE(chat_rows::clockText(QJsonValue(u"2026-01-05T16:59:00Z"_s)), u"23:59"_s);
        QCOMPARE(chat_rows::clockText(QJsonValue()), QString());
        QCOMPARE(chat_rows::clockText(QJsonValue(u"kemarin"_s)), QString());
    }

    void avatarAddresses_data()
    {
        QTest::addColumn<QJsonValue>("picture");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        const QString api = u"https://api.tavelin.id/api/v1"_s;
        QTest::newRow("a relative path under the storage") << QJsonValue(u"avatars/a.jpg"_s) << api
                                                            << u"https://api.tavelin.id/storage/avatars/a.jpg"_s;
        QTest::newRow("https unchanged") << QJsonValue(u"https://cdn.x.id/a.png"_s) << api << u"https://cdn.x.id/a.png"_s;
        QTest::newRow("http unchanged") << QJsonValue(u"http://cdn.x.id/a.png"_s) << api << u"http://cdn.x.id/a.png"_s;
        QTest::newRow("only the first /api/v1 goes") << QJsonValue(u"p.jpg"_s) << u"http://h.id/api/v1/x/api/v1"_s
                                                     << u"http://h.id/x/api/v1/storage/p.jpg"_s;
        QTest::newRow("a base without /api/v1") << QJsonValue(u"p.jpg"_s) << u"http://h.id"_s
                                                << u"http://h.id/storage/p.jpg"_s;
        QTest::newRow("an http-like scheme is no picture") << QJsonValue(u"httpx://h.id/p.jpg"_s) << api << u""_s;
        QTest::newRow("a file address is no picture") << QJsonValue(u"file:///etc/passwd"_s) << u"file://"_s << u""_s;
        QTest::newRow("empty") << QJsonValue(u""_s) << api << u""_s;
        QTest::newRow("none") << QJsonValue() << api << u""_s;
    }

    void avatarAddresses()
    {
        QFETCH(QJsonValue, picture);
        QFETCH(QString, base);
        QFETCH(QString, url);
        QCOMPARE(chat_rows::avatarUrl(picture, base), url);
    }

    void avatarInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("a name") << u"budi"_s << u"B"_s;
        QTest::newRow("none") << u""_s << u"?"_s;
        QTest::newRow("a non-ASCII letter") << u"ñoño"_s << u"Ñ"_s;
        QTest::newRow("a character outside the basic plane") << u"𝐀nna"_s << u"𝐀"_s;
    }

    void avatarInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(chat_rows::avatarInitial(name), initial);
    }

    void mentionedNamesAndBubbleWidths()
    {
        const QJsonObject item = object(R"({"mentions": [{"user_id": 1, "user": {"name": "Ani"}}, {"user_id": 2},
            {"user": {"name": null}}, "x", {"user": {"name": "Budi"}}]})");
        QCOMPARE(chat_rows::mentionedNames(item), (QStringList{u"Ani"_s, u"Budi"_s}));
        QVERIFY(chat_rows::mentionedNames(object(R"({"mentions": {}})")).isEmpty());
        QCOMPARE(chat_rows::bubbleMaxWidth(600), 420.0);
        QCOMPARE(chat_rows::bubbleMaxWidth(720), 504.0);
        QCOMPARE(chat_rows::bubbleMaxWidth(1300), 504.0);
    }
};

QTEST_APPLESS_MAIN(ChatRulesTest)
#include "tst_chat_rules.moc"
