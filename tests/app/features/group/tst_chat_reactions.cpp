// Reactions and the message menu of the chat: what a reaction posts and
// what each answer leaves behind, the menu's choices, the badge under a
// bubble, the details sheet and the emoji picker, against the fake server.
#include "chat_tools_harness.h"

#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "features/group/presentation/chat/chat_reactions.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace chat_tools_test;

namespace {

// The default harness holds the messages 3, 2 and 1, newest first, so row 0 is message 3, the one
// this path belongs to.
const QString reactPath = u"/api/v1/groups/7/histories/3/reactions"_s;
const QString thumbs = u"\U0001F44D"_s;
// The second code unit, U+FE0F, is part of the emoji as it is sent and compared; the bare U+2764
// would be a different string.
const QString heart = u"\u2764\uFE0F"_s;

QJsonObject entry(const QString& emoji, const QJsonValue& user, const QString& at = u"2026-01-05T03:07:00Z"_s)
{
    QJsonObject record{{"emoji", emoji}, {"created_at", at}};
    // A default QJsonValue is null and not undefined, so entry(thumbs, {}) writes "user": null.
    // Only an undefined value leaves the key out.
    if (!user.isUndefined())
        record.insert("user", user);
    return record;
}

QJsonObject person(const QString& name)
{
    return {{"name", name}, {"profile_picture", QJsonValue()}};
}

} // namespace

// The tests drive the page state directly and look at three outcomes: the requests recorded by the
// server, the "reactions" of the stored message, and the notices or sheets shown. Each harness is
// local to its test, so nothing carries over.
class ChatReactionsTest : public QObject
{
    Q_OBJECT

private slots:
    void theQuickReactionsAreTheSixInOrder()
    {
        QCOMPARE(chat_reactions::quickReactions(),
                 (QStringList{u"👍"_s, u"\u2764\uFE0F"_s, u"😂"_s, u"😮"_s, u"😢"_s, u"🙏"_s}));
        // Counts UTF-16 units: the heart must keep its variation selector, which a look at the
        // rendered list would not reveal.
        QCOMPARE(chat_reactions::quickReactions().at(1).size(), 2);
    }

    void aReactionEndsAsTheServerAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("notice");

        QTest::newRow("200: the server's list") << 200 << true << u""_s;
        // A refusal with 403 or 422 is silent and leaves the message as it was; of the failures
        // listed here only the 500 tells the user.
        QTest::newRow("403: nothing") << 403 << false << u""_s;
        QTest::newRow("422: nothing") << 422 << false << u""_s;
        QTest::newRow("500: the failure notice") << 500 << false << u"Gagal memberi reaksi"_s;
    }

    void aReactionEndsAsTheServerAnswers()
    {
        QFETCH(int, status);
        QFETCH(bool, replaced);
        QFETCH(QString, notice);

        ChatHarness harness;
        // The answer holds a second reaction that the client never sent, so finding it in the
        // model proves that the server's list was taken over and not built locally.
        const QJsonArray answer{entry(thumbs, person(u"Budi"_s)), entry(heart, QJsonValue())};
        harness.server.onJson("POST", reactPath, status, QJsonObject{{"data", answer}});
        auto& state = harness.open();
        const QJsonObject item = state.history()->at(0);
        // The returned task is kept in a named variable, so it lives through the waits below
        // instead of ending with this statement.
        auto task = state.react(item, thumbs);
        QTRY_COMPARE(harness.server.requestsTo(reactPath).size(), 1);
        // The silent cases expect no notice, which is true from the start; the pause gives a wrong
        // notice time to appear before the comparison.
        QTest::qWait(150);
        QTRY_COMPARE(harness.platform.notices.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});

        const RecordedRequest sent = harness.server.requestsTo(reactPath).first();
        QCOMPARE(sent.json().toObject(), (QJsonObject{{"emoji", thumbs}}));
        QCOMPARE(sent.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        // Messages start with an empty list, so an empty array after a failure also shows that no
        // provisional reaction was left behind.
        QCOMPARE(state.history()->at(0).value("reactions"), replaced ? QJsonValue(answer) : QJsonValue(QJsonArray()));
    }

    // The server goes away with every connection to it: the reaction gets
    // no answer at all, shows the failure notice and leaves the list alone.
    void aReactionWithoutAConnectionShowsTheFailureAndKeepsTheList()
    {
        ChatHarness harness;
        // A successful answer is prepared on purpose: if the request got through after all, the
        // list would change and the notice would be missing.
        harness.server.onJson("POST", reactPath, 200, QJsonObject{{"data", QJsonArray{entry(thumbs, {})}}});
        auto& state = harness.open();
        const QList<QJsonObject> before = state.history()->items();
        // Closing the listeners only stops new connections. Those left open from loading the page
        // could still carry the request, so they are aborted as well.
        for (QTcpServer* listening : harness.server.servers())
            listening->close();
        for (QTcpSocket* connection : harness.server.findChildren<QTcpSocket*>())
            connection->abort();
        auto task = state.react(state.history()->at(0), thumbs);
        QTRY_COMPARE(harness.platform.notices.texts(), QStringList{u"Gagal memberi reaksi"_s});
        // The request never arrived, so the notice comes from the connection failure and not from
        // an error status.
        QVERIFY(harness.server.requestsTo(reactPath).isEmpty());
        QCOMPARE(state.history()->items(), before);
    }

    void theSameEmojiTwiceSendsTwiceAndShowsEachAnswer()
    {
        ChatHarness harness;
        int calls = 0;
        harness.server.on("POST", reactPath, [&](const RecordedRequest&) {
            ++calls;
            // The first answer holds one reaction and the second none, as when a server takes the
            // repeated emoji as a removal.
            const QJsonArray list = calls == 1 ? QJsonArray{entry(thumbs, person(u"Budi"_s))} : QJsonArray();
            return FakeResponse::json(200, QJsonObject{{"data", list}});
        });
        auto& state = harness.open();
        auto* model = state.history();
        // menuReact() takes no message and acts on the one the menu was opened for, so the menu is
        // opened again before the second reaction.
        state.showContextMenu(model->at(0));
        state.menuReact(thumbs);
        // Waiting for the count of 1 makes sure the first answer is in the model before the second
        // request leaves.
        QTRY_COMPARE(model->data(model->index(0), GroupHistoryModel::ReactionCountRole).toInt(), 1);
        QCOMPARE(model->data(model->index(0), GroupHistoryModel::ReactionEmojisRole).toStringList(), QStringList{thumbs});
        state.showContextMenu(model->at(0));
        state.menuReact(thumbs);
        // The badge falls back to 0 because the second answer is empty; the client sends the same
        // request both times.
        QTRY_COMPARE(model->data(model->index(0), GroupHistoryModel::ReactionCountRole).toInt(), 0);
        QCOMPARE(harness.server.requestsTo(reactPath).size(), 2);
    }

    void aMessageNoLongerLoadedChangesNothing()
    {
        ChatHarness harness;
        // The request goes to message 99 and not to reactPath, so the handler accepts any message
        // id.
        harness.server.onPattern("POST", u"^/api/v1/groups/7/histories/([^/]+)/reactions$"_s,
                                 [](const RecordedRequest&) {
                                     return FakeResponse::json(200, QJsonObject{{"data", QJsonArray{entry(thumbs, {})}}});
                                 });
        auto& state = harness.open();
        const QList<QJsonObject> before = state.history()->items();
        // 99 is not among the loaded messages. The reaction is still sent, but its answer finds no
        // row to update and is dropped without a notice.
        auto task = state.react(chatMessage(99), thumbs);
        QTRY_COMPARE(harness.server.requestsTo(u"/api/v1/groups/7/histories/99/reactions"_s).size(), 1);
        QTest::qWait(100);
        QCOMPARE(state.history()->items(), before);
        QVERIFY(harness.platform.notices.texts().isEmpty());
    }

    void closingThePageDuringAReactionShowsNothing()
    {
        ChatHarness harness;
        harness.server.on("POST", reactPath, [](const RecordedRequest&) {
            // On an open page a 500 shows the failure notice, so silence here can only come from
            // the page being closed.
            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
        });
        auto& state = harness.open();
        state.showContextMenu(state.history()->at(0));
        state.menuReact(thumbs);
        // The page may close only once the request is in flight, or no late answer would be
        // tested.
        QTRY_COMPARE(harness.server.withheldCount(), 1);
        harness.closePage();
        harness.server.releaseWithheld();
        QTest::qWait(150);
        QVERIFY(harness.platform.notices.texts().isEmpty());
    }

    void theMenuOpensOnlyForChatMessagesOfAWritableGroup_data()
    {
        QTest::addColumn<QJsonObject>("group");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a chat message") << QJsonObject{} << u"chat"_s << true;
        QTest::newRow("a member-joined notice") << QJsonObject{} << u"member_joined"_s << false;
        QTest::newRow("a system notice") << QJsonObject{} << u"reading_opened"_s << false;
        // The last two rows keep the type "chat", so the group's state alone must stop the menu.
        QTest::newRow("archived group") << QJsonObject{{"is_archived", true}} << u"chat"_s << false;
        QTest::newRow("left group") << QJsonObject{{"has_left", true}} << u"chat"_s << false;
    }

    void theMenuOpensOnlyForChatMessagesOfAWritableGroup()
    {
        QFETCH(QJsonObject, group);
        QFETCH(QString, type);
        QFETCH(bool, opens);

        HistorySetup setup = history(3, {}, {}, group);
        // The type is captured by value because the harness calls this function later, whenever it
        // builds a page.
        setup.item = [type](int id) {
            QJsonObject item = chatMessage(id);
            item.insert("type", type);
            return item;
        };
        ChatHarness harness(setup);
        auto& state = harness.open();
        state.requestMessageMenu(0);
        // Checked without waiting: the request either opens the sheet within the call or not at
        // all.
        QCOMPARE(state.sheets()->isOpen(), opens);
        if (opens)
            QCOMPARE(state.sheets()->sheet(), u"messageMenu"_s);
    }

    void theMenusReplyAndCopy()
    {
        ChatHarness harness;
        auto& state = harness.open();
        // Rows count from the newest message, so of three messages row 1 is message 2 and row 2 is
        // message 1.
        state.requestMessageMenu(1);
        state.menuReply();
        QTRY_VERIFY(state.hasReply());
        QCOMPARE(state.replyTo()->value("id"), QJsonValue(2));
        QVERIFY(!state.sheets()->isOpen());

        state.requestMessageMenu(2);
        state.menuCopy();
        QTRY_COMPARE(harness.platform.clipboard->text(), u"Pesan 1"_s);
        QCOMPARE(harness.server.requestsTo(reactPath).size(), 0);
    }

    void theEmojiPickerReactsWithThePick()
    {
        ChatHarness harness;
        harness.server.onJson("POST", reactPath, 200, QJsonObject{{"data", QJsonArray()}});
        auto& state = harness.open();
        state.requestMessageMenu(0);
        state.menuPicker();
        // The picker takes the place of the menu in the same sheet host, so the name has to be
        // checked as well as the open state.
        QTRY_COMPARE(state.sheets()->sheet(), u"emojiPicker"_s);
        QVERIFY(state.sheets()->isOpen());
        EmojiPanelState* panel = state.emojiPanel();
        QVERIFY(panel);
        // A fresh harness has no recent emojis, and the panel starts on that empty list.
        QCOMPARE(panel->emptyText(), u"No Recents"_s);
        panel->openSearch();
        panel->setQuery(u"grinning"_s);
        QVERIFY(panel->cells().count() > 0);
        // The emoji is read from the first cell before it is picked, so the test does not depend
        // on how the search ranks its results.
        const QString chosen = panel->cells().rows().first().emoji;
        panel->pick(0);
        QTRY_COMPARE(harness.server.requestsTo(reactPath).size(), 1);
        QCOMPARE(harness.server.requestsTo(reactPath).first().json().toObject().value("emoji"), QJsonValue(chosen));
        QVERIFY(!state.sheets()->isOpen());
        // A pick does more than send the reaction and close the sheet: it also puts the emoji at
        // the front of the recents.
        QCOMPARE(panel->recents().first(), chosen);
    }

    void theBadgeShowsTheDistinctEmojisAndTheCount_data()
    {
        QTest::addColumn<QJsonValue>("reactions");
        QTest::addColumn<QStringList>("emojis");
        QTest::addColumn<int>("count");
        // This is a null value under "reactions", which must give the same empty badge as an empty
        // array.
        QTest::newRow("none") << QJsonValue() << QStringList() << 0;
        QTest::newRow("empty") << QJsonValue(QJsonArray()) << QStringList() << 0;
        QTest::newRow("one") << QJsonValue(QJsonArray{entry(heart, person(u"Ani"_s))}) << QStringList{heart} << 1;
        // Three entries with two different emojis: duplicates are dropped from the list, which
        // keeps the order of first appearance, while the count stays at 3.
        QTest::newRow("three of two emojis")
            << QJsonValue(QJsonArray{entry(thumbs, person(u"Ani"_s)), entry(heart, {}), entry(thumbs, {})})
            << QStringList{thumbs, heart} << 3;
        // A missing emoji reads as an empty string and the entry still counts, so list and count
        // remain consistent.
        QTest::newRow("an entry without emoji") << QJsonValue(QJsonArray{QJsonObject{{"created_at", "x"}}})
                                                << QStringList{u""_s} << 1;
    }

    void theBadgeShowsTheDistinctEmojisAndTheCount()
    {
        QFETCH(QJsonValue, reactions);
        QFETCH(QStringList, emojis);
        QFETCH(int, count);
        // The badge roles are derived from the item alone, so the model is tested without a
        // harness or a server.
        GroupHistoryModel model;
        QJsonObject item = chatMessage(1);
        if (reactions.isUndefined())
            item.remove("reactions");
        else
            item.insert("reactions", reactions);
        model.reset({item});
        QCOMPARE(model.data(model.index(0), GroupHistoryModel::ReactionEmojisRole).toStringList(), emojis);
        QCOMPARE(model.data(model.index(0), GroupHistoryModel::ReactionCountRole).toInt(), count);
    }

    void theDetailsListWhoReactedWithWhat()
    {
        QCOMPARE(chat_reactions::detailsTitle(1), u"1 Reaction"_s);
        QCOMPARE(chat_reactions::detailsTitle(2), u"2 Reactions"_s);
        // Zero takes the singular form too; the plural starts at 2.
        QCOMPARE(chat_reactions::detailsTitle(0), u"0 Reaction"_s);

        // One complete entry, one with a null user and an unreadable time, and one whose user has
        // a picture but no name.
        const QList<QJsonObject> entries{
            entry(thumbs, QJsonObject{{"name", "Ani Wijaya"}, {"profile_picture", "https://cdn.example/a.png"}}),
            entry(heart, {}, u"not a time"_s),
            entry(thumbs, QJsonObject{{"profile_picture", "p.png"}})};
        const QVariantList rows = chat_reactions::detailRows(entries, u"https://api.example/api/v1"_s);
        QCOMPARE(rows.size(), 3);
        const QVariantMap first = rows.at(0).toMap();
        QCOMPARE(first.value("name").toString(), u"Ani Wijaya"_s);
        QCOMPARE(first.value("initial").toString(), u"A"_s);
        QCOMPARE(first.value("avatarUrl").toString(), u"https://cdn.example/a.png"_s);
        // The expected time is converted to local time in the same way, so the test holds in any
        // time zone.
        QCOMPARE(first.value("time").toString(),
                 QDateTime::fromString(u"2026-01-05T03:07:00Z"_s, Qt::ISODate).toLocalTime().toString(u"HH:mm"_s));
        QCOMPARE(first.value("emoji").toString(), thumbs);
        // Without a user the fallback name is shown and the initial comes from that name; a time
        // that cannot be parsed gives an empty text, not an error.
        const QVariantMap nobody = rows.at(1).toMap();
        QCOMPARE(nobody.value("name").toString(), u"Seseorang"_s);
        QCOMPARE(nobody.value("initial").toString(), u"S"_s);
        QCOMPARE(nobody.value("avatarUrl").toString(), QString());
        QCOMPARE(nobody.value("time").toString(), QString());
        QCOMPARE(rows.at(2).toMap().value("name").toString(), u"Seseorang"_s);
    }

    void theDetailsSheetOpensWithTheRowsOfAMessage()
    {
        HistorySetup setup;
        // Every message gets the same two reactions, so the sheet's title and rows do not depend
        // on which row is opened.
        setup.item = [](int id) {
            QJsonObject item = chatMessage(id);
            item.insert("reactions", QJsonArray{entry(thumbs, person(u"Ani"_s)), entry(heart, {})});
            return item;
        };
        ChatHarness harness(setup);
        auto& state = harness.open();
        state.showReactionDetailsOfRow(0);
        QTRY_VERIFY(state.sheets()->isOpen());
        QCOMPARE(state.sheets()->sheet(), u"reactionDetails"_s);
        // The sheet receives its finished title and rows as arguments; both are derived from the
        // two reactions of the message.
        QCOMPARE(state.sheets()->arguments().value("title").toString(), u"2 Reactions"_s);
        QCOMPARE(state.sheets()->arguments().value("rows").toList().size(), 2);
    }

    void aLiveReactionChangeReplacesTheList()
    {
        ChatHarness harness;
        auto& state = harness.open();
        const QJsonArray list{entry(heart, person(u"Sari"_s))};
        // A result above 0 shows that the page was listening on the channel; without this check a
        // missing subscription would look like an ignored event.
        QVERIFY(harness.channels.push(u"private-group.7"_s, u"GroupHistoryReactionUpdated"_s,
                                      QJsonObject{{"history_id", 3}, {"reactions", list}}) > 0);
        // The pushed list replaces the empty one although this client sent no reaction itself.
        QTRY_COMPARE(state.history()->at(0).value("reactions"), QJsonValue(list));
    }
};

// As Q_OBJECT stands in a source file, the generated moc code has to be included after the class
// definition.
QTEST_MAIN(ChatReactionsTest)
#include "tst_chat_reactions.moc"
