// The chat page's composer and rows through its state, against the fake
// server and channel: what a send posts and what each answer leaves behind,
// the message that arrives both as the reply and on the channel, the mention
// suggestions of the group's members, the highlight pulse on the fake clock
// and the message menu's hook.
#include "features/group/presentation/detail/group_detail_screen.h"

#include "features/group/data/group_realtime_service.h"

#include "fake_channel_server.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Registers the fake server's answer to a post and filters the recorded requests in posts(). The 7
// is also the group id that open() passes and the one in the channel name, so these have to change
// together.
const QString chatPath = u"/api/v1/groups/7/histories/chat"_s;

// One shape serves the loaded page, the answer to a post and the channel event, so the same
// message can arrive by two ways. The items share one timestamp; it is the id that tells them
// apart. Pass another type, as for "member_joined", to get a row that is not a chat message.
QJsonObject message(int id, int author, const QString& name, const QString& content, const QString& type = u"chat"_s)
{
    return {{"id", id},
            {"type", type},
            {"user_id", author},
            {"user", QJsonObject{{"name", name}}},
            {"content", content},
            {"created_at", "2026-01-05T03:00:00Z"}};
}

// Construction registers the routes for the first load, and open() then creates the state that
// uses them. Tests add the answer to a post after open(), which is early enough because nothing is
// posted before sendChat().
struct Harness : SessionFixture
{
    FakeChannelServer channels;
    // Owned here and null until open(). type() and rowIds() dereference it, so open() has to come
    // first, and once per harness, since a second call would overwrite the pointer.
    GroupDetailScreenState* state = nullptr;

    explicit Harness(QJsonObject group = {})
    {
        // The channel server is started before the settings below take its port.
        channels.start();
        channels.installAuthRoute(server, u"/api/v1/broadcasting/auth"_s);
        RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                  server.baseUrl() + u"/api/v1"_s};
        // Overridden before open() builds the state from this container. The lambda holds a copy
        // of the settings, because it is called after this constructor has returned.
        container().override(group_realtime_service::realtimeSettingsProvider,
                             std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        // The session belongs to user 1, Budi, who is also in the members below and is the author
        // in created(). That makes him the "oneself" whom the suggestions leave out.
        server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}, {"name", "Budi"}});
        // Sari stands only among the moderators and Ani among the members, yet both are suggested,
        // so the suggestions have to draw on the two lists. Andi is there as the pending member
        // who must be left out.
        QJsonObject record{{"id", 7},
                           {"name", "Pemuda"},
                           {"moderators", QJsonArray{QJsonObject{{"user_id", 2}, {"name", "Sari Wulandari"}}}},
                           {"members", QJsonArray{QJsonObject{{"user_id", 1}, {"name", "Budi"}},
                                                  QJsonObject{{"user_id", 5}, {"name", "Ani Wijaya"}, {"status", "active"}},
                                                  QJsonObject{{"user_id", 6}, {"name", "Andi"}, {"status", "pending"}}}}};
        // insert() replaces a key that exists and adds one that does not, so a test can change one
        // field, such as is_archived, and keep the rest of the record.
        for (auto it = group.constBegin(); it != group.constEnd(); ++it)
            record.insert(it.key(), it.value());
        server.onJson("GET", u"/api/v1/groups/7"_s, 200, QJsonObject{{"data", record}});
        server.onJson("GET", u"/api/v1/readings"_s, 200, QJsonObject{{"data", QJsonArray()}});
        // Newest first: rows 0, 1 and 2 hold ids 12, 11 and 10. Tests address rows by these
        // indexes, and row 1 is the one that is not a chat message.
        const QJsonArray data{message(12, 2, u"Sari Wulandari"_s, u"Sudah baca?"_s),
                              message(11, 5, u"Ani Wijaya"_s, u"Ani bergabung"_s, u"member_joined"_s),
                              message(10, 1, u"Budi"_s, u"Selamat pagi"_s)};
        // Read up to 11 with one unread chat message, which is 12. The divider therefore starts at
        // row 0 with a count of 1.
        server.onJson("GET", u"/api/v1/groups/7/histories"_s, 200,
                      QJsonObject{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", 3},
                                  {"unread_chat_count", 1}, {"last_read_history_id", 11}});
        server.onJson("POST", u"/api/v1/groups/7/histories/mark-read"_s, 200,
                      QJsonObject{{"last_read_history_id", 12}, {"unread_chat_count", 0}});
    }

    // The destructor body runs before members and base are destroyed, so the state goes while the
    // container, navigator, notices and servers it works with still exist. Deleting null does
    // nothing if open() was not called.
    ~Harness() { delete state; }

    // Returns once the first page is loaded and the group's channel is subscribed. Without the
    // second wait a test could push an event before anyone listens. QVERIFY cannot be used here,
    // as it returns without a value, hence qFatal, which aborts the whole run.
    GroupDetailScreenState& open()
    {
        state = new GroupDetailScreenState(container(), platform.navigator, platform.notices, u"7"_s, false);
        state->initState();
        if (!QTest::qWaitFor([this] { return !state->isLoading(); }, 10000))
            qFatal("the first load did not end");
        if (!QTest::qWaitFor([this] { return channels.subscribedChannels().contains(u"private-group.7"_s); }, 10000))
            qFatal("the group was not subscribed");
        return *state;
    }

    // Types `text` with the caret at its end.
    void type(const QString& text) { state->composerEdited(text, int(text.size()), int(text.size()), int(text.size())); }

    // Filtered by path, so the requests of the first load do not enter the counts.
    QList<RecordedRequest> posts() const { return server.requestsTo(chatPath); }

    // Ids in model order, newest first. An item without a numeric id would show as "0".
    QStringList rowIds() const
    {
        QStringList ids;
        for (const QJsonObject& item : state->history()->items())
            ids << QString::number(item.value("id").toInteger());
        return ids;
    }
};

// A message by the session's own user, as the server returns it for a post and repeats it on the
// channel.
QJsonObject created(int id, const QString& content)
{
    return message(id, 1, u"Budi"_s, content);
}

} // namespace

// Each test function builds its own harness, and one with a _data() partner runs once per table
// row, so no messages, drafts or notices carry over.
class ChatSendingTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty notice also marks the row as a success, and the test derives its other expectations
    // from that. The server's own text is shown for 422 and 429 if it is a string; the 403 row has
    // a message too, yet expects the general text.
    void aSendEndsAsTheServerAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<QString>("notice");  // "" for none

        QTest::newRow("201: sent") << 201 << QJsonObject{{"data", created(20, u"x"_s)}} << false << u""_s;
        QTest::newRow("422 with its message") << 422 << QJsonObject{{"message", "Pesan terlalu panjang."}} << false
                                              << u"Pesan terlalu panjang."_s;
        QTest::newRow("422 without a message") << 422 << QJsonObject{{"errors", QJsonObject()}} << false
                                               << u"Gagal mengirim pesan"_s;
        QTest::newRow("422 with a message that is no text") << 422 << QJsonObject{{"message", 5}} << false
                                                            << u"Gagal mengirim pesan"_s;
        QTest::newRow("429 with its message") << 429 << QJsonObject{{"message", "Terlalu banyak pesan."}} << false
                                              << u"Terlalu banyak pesan."_s;
        QTest::newRow("403") << 403 << QJsonObject{{"message", "Bukan anggota."}} << false << u"Gagal mengirim pesan"_s;
        QTest::newRow("503") << 503 << QJsonObject{} << false << u"Gagal mengirim pesan"_s;
        // The status says created but the body breaks off, so there is no message to add. It
        // counts as a failure and the draft stays.
        QTest::newRow("a created message cut off") << 201 << QJsonObject{{"data", created(20, u"x"_s)}} << true
                                               << u"Gagal mengirim pesan"_s;
    }

    void aSendEndsAsTheServerAnswers()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, cutOff);
        QFETCH(QString, notice);

        Harness harness;
        auto& state = harness.open();
        // The fetched values are captured by reference. They are declared before the harness and
        // so outlive its server.
        harness.server.on("POST", chatPath, [&](const RecordedRequest&) {
            const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
            if (!cutOff)
                return FakeResponse::json(status, body);
            FakeStream stream;
            stream.cutAfter = 4;
            return FakeResponse::streamed(status, bytes, stream, "application/json");
        });

        // A reply to Sari's message with a picked mention.
        state.replyToRow(0);
        // A token after leading spaces still counts. "@Ani" matches Ani Wijaya alone, so index 0
        // is certain below.
        harness.type(u"  @Ani"_s);
        QCOMPARE(state.suggestionRows().size(), 1);
        // Picking replaces the token with the full name and a space, and keeps the member as a
        // picked mention.
        state.insertMention(0);
        QCOMPARE(state.composerText(), u"  @Ani Wijaya "_s);
        // The full "@Ani Wijaya" is still in the text, so the pick remains valid. The outer spaces
        // show that the posted content is trimmed while a kept draft is not.
        harness.type(u"  @Ani Wijaya ayo baca  "_s);
        const int rowsBefore = state.history()->count();

        state.sendChat();
        // Checked before the event loop runs again, so sendChat() has to set the flag itself, not
        // on a later event.
        QVERIFY(state.isSending());
        QTRY_VERIFY(!state.isSending());

        const auto posts = harness.posts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        const QJsonObject sent = posts.first().json().toObject();
        QCOMPARE(sent.value("content"), QJsonValue(u"@Ani Wijaya ayo baca"_s));
        // The types matter, as QJsonValue compares them strictly: the mention id goes out as the
        // text "5" although the record has the number 5, while the reply id stays a number.
        QCOMPARE(sent.value("mention_user_ids"), QJsonValue(QJsonArray{u"5"_s}));
        QCOMPARE(sent.value("reply_to_id"), QJsonValue(12));

        QCOMPARE(harness.platform.notices.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        const bool sentOk = notice.isEmpty();
        // Text, reply and picks are cleared together on success and kept together on failure, so a
        // failed message can be sent again as it was.
        QCOMPARE(state.composerText(), sentOk ? QString() : u"  @Ani Wijaya ayo baca  "_s);
        QCOMPARE(state.hasReply(), !sentOk);
        QCOMPARE(state.pickedMentions().size(), sentOk ? 0 : 1);
        // With three rows loaded, a success gives four, the new one at index 0 with the id from
        // the answer. A failure leaves no provisional row.
        QCOMPARE(state.history()->count(), rowsBefore + (sentOk ? 1 : 0));
        if (sentOk)
            QCOMPARE(state.history()->at(0).value("id"), QJsonValue(20));
    }

    // The body is compared as a whole object, so a leftover mention_user_ids or reply_to_id key
    // would fail a row. Where nothing is posted, the body is not looked at.
    void theBodyCarriesOnlyWhatIsStillWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("spaces only: nothing is sent") << u"   \n "_s << false << QJsonObject{};
        QTest::newRow("trimmed, without mentions or reply") << u"  halo semua \n"_s << true
                                                            << QJsonObject{{"content", "halo semua"}};
        // The name alone is not enough: without its "@" the picked mention is dropped from the
        // body.
        QTest::newRow("a mention edited away") << u"halo Ani Wijaya"_s << true
                                               << QJsonObject{{"content", "halo Ani Wijaya"}};
        // "@Ani" is only the start of "@Ani Wijaya", and a partial match does not keep the mention
        // either.
        QTest::newRow("a mention shortened to its first word") << u"halo @Ani"_s << true
                                                                << QJsonObject{{"content", "halo @Ani"}};
    }

    void theBodyCarriesOnlyWhatIsStillWritten()
    {
        QFETCH(QString, typed);
        QFETCH(bool, posted);
        QFETCH(QJsonObject, body);

        Harness harness;
        auto& state = harness.open();
        harness.server.onJson("POST", chatPath, 201, QJsonObject{{"data", created(20, u"x"_s)}});
        // Every row begins with a picked mention, so a body without mentions shows that the pick
        // was checked against the final text.
        harness.type(u"halo @a"_s);
        state.insertMention(0);  // Ani Wijaya
        harness.type(typed);
        state.sendChat();
        // Passes at once for the row that sends nothing, because sending never begins.
        QTRY_VERIFY(!state.isSending());
        QCOMPARE(harness.posts().size(), posted ? 1 : 0);
        if (posted)
            QCOMPARE(harness.posts().first().json().toObject(), body);
    }

    void aSubmitWhileSendingIsIgnored()
    {
        Harness harness;
        auto& state = harness.open();
        // The answer is held back, which keeps the first send open for as long as the test needs.
        harness.server.on("POST", chatPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(201, QJsonObject{{"data", created(20, u"halo"_s)}}));
        });
        harness.type(u"halo"_s);
        state.sendChat();
        // Once the server holds the request, the first post is certain to be counted before the
        // further submits.
        QTRY_COMPARE(harness.server.withheldCount(), 1);
        state.sendChat();
        // A changed text is no way round the guard: it depends on the send in progress, not on the
        // content.
        harness.type(u"halo lagi"_s);
        state.sendChat();
        // An absent request cannot be waited for, so this gives an unwanted one time to arrive.
        QTest::qWait(100);
        QCOMPARE(harness.posts().size(), 1);
        QVERIFY(state.isSending());
        harness.server.releaseWithheld();
        QTRY_VERIFY(!state.isSending());
        // Counted again after the release, since an ignored submit must not have been queued
        // either.
        QCOMPARE(harness.posts().size(), 1);
    }

    void theSentMessageShowsOnce_data()
    {
        QTest::addColumn<bool>("channelFirst");
        QTest::newRow("the channel before the reply") << true;
        QTest::newRow("the reply before the channel") << false;
    }

    void theSentMessageShowsOnce()
    {
        QFETCH(bool, channelFirst);
        Harness harness;
        auto& state = harness.open();
        const QJsonObject item = created(20, u"halo"_s);
        // For the channel-first case the event is pushed while the post is being handled and the
        // reply delayed by 300 ms, so the row appears while the send is still open. Otherwise the
        // reply comes at once and the test pushes the event afterwards.
        harness.server.on("POST", chatPath, [&](const RecordedRequest&) {
            if (channelFirst)
                harness.channels.push(u"private-group.7"_s, u"GroupActivityCreated"_s, QJsonObject{{"history", item}});
            FakeResponse response = FakeResponse::json(201, QJsonObject{{"data", item}});
            response.delayMs = channelFirst ? 300 : 0;
            return response;
        });
        harness.type(u"halo"_s);
        state.sendChat();
        if (channelFirst)
            QTRY_COMPARE(harness.rowIds().first(), u"20"_s);
        QTRY_VERIFY(!state.isSending());
        if (!channelFirst) {
            QCOMPARE(harness.rowIds().first(), u"20"_s);
            QVERIFY(harness.channels.push(u"private-group.7"_s, u"GroupActivityCreated"_s,
                                          QJsonObject{{"history", item}}) > 0);
            // Gives the late event time to be handled; a duplicate row would be present by then.
            QTest::qWait(200);
        }
        // Comparing the full list catches a duplicate anywhere, as a second 20 would make five
        // rows.
        QCOMPARE(harness.rowIds(), (QStringList{u"20"_s, u"12"_s, u"11"_s, u"10"_s}));
    }

    void suggestionsFollowTheTokenAtTheCaret()
    {
        Harness harness;
        auto& state = harness.open();
        auto names = [&] {
            QStringList found;
            for (const MentionMember& member : state.suggestionRows())
                found << member.name;
            return found;
        };
        // Oneself and the pending member are never offered.
        harness.type(u"halo @"_s);
        QCOMPARE(names(), (QStringList{u"Ani Wijaya"_s, u"Sari Wulandari"_s}));
        QVERIFY(state.showsSuggestions());
        // "wul" matches the start of the second word of "Sari Wulandari", whatever the case.
        harness.type(u"halo @wul"_s);
        QCOMPARE(names(), QStringList{u"Sari Wulandari"_s});
        // The caret moved back before the "@".
        state.composerEdited(u"halo @wul"_s, 2, 2, 2);
        QVERIFY(names().isEmpty());
        QVERIFY(!state.showsSuggestions());
        // An "@" directly after a letter, as in a mail address, does not start a mention.
        harness.type(u"budi@wul"_s);
        QVERIFY(names().isEmpty());
    }

    void noSuggestionsInAnArchivedGroup()
    {
        Harness harness(QJsonObject{{"is_archived", true}});
        auto& state = harness.open();
        harness.type(u"@"_s);
        // The two members are still found; it is showsSuggestions() that keeps them hidden in an
        // archived group.
        QCOMPARE(state.suggestionRows().size(), 2);
        QVERIFY(!state.showsSuggestions());
        QSignalSpy menu(&state, &GroupDetailScreenState::messageMenuRequested);
        // Row 0 is a chat message and would open the menu in an active group.
        state.requestMessageMenu(0);
        QCOMPARE(menu.count(), 0);
    }

    void theMessageMenuIsForChatMessagesOnly()
    {
        Harness harness;
        auto& state = harness.open();
        QSignalSpy menu(&state, &GroupDetailScreenState::messageMenuRequested);
        state.requestMessageMenu(1);  // member joined
        state.requestMessageMenu(9);  // no such row
        QCOMPARE(menu.count(), 0);
        // The valid row shows that the signal works, so the zero above is due to the rows and not
        // to a dead hook.
        state.requestMessageMenu(0);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.first().first().value<QJsonObject>().value("id"), QJsonValue(12));
    }

    void thePulseLastsTenSecondsAndEndsOnAPress()
    {
        Harness harness;
        auto& state = harness.open();
        auto* model = state.history();
        // Read through the model's role and not from the state, so the test also covers the state
        // passing the highlight on to the rows.
        auto highlighted = [&](int row) {
            return model->data(model->index(row), GroupHistoryModel::HighlightedRole).toBool();
        };
        // Takes a message id, not a row: 10 sits in row 2 and 12 in row 0.
        state.scrollToMessage(10);
        QVERIFY(highlighted(2));
        harness.platform.clock->advance(6s);
        // A new pulse moves the highlight and starts the ten seconds again.
        state.scrollToMessage(12);
        QVERIFY(!highlighted(2));
        QVERIFY(highlighted(0));
        // Now 15 s after the first pulse and 9 s after the second. The first one's end at 10 s
        // must not have cleared the new highlight; one more second completes the second pulse.
        harness.platform.clock->advance(9s);
        QVERIFY(highlighted(0));
        harness.platform.clock->advance(1s);
        QVERIFY(!highlighted(0));
        QVERIFY(!state.highlightedMessageId());

        state.scrollToMessage(12);
        state.stopPulse();
        QVERIFY(!highlighted(0));
        // A quote of a message that is not loaded does nothing.
        state.scrollToMessage(3);
        QVERIFY(!state.highlightedMessageId());
    }

    void theDividerShowsItsCountAndFollowsLiveMessages()
    {
        Harness harness;
        auto& state = harness.open();
        auto* model = state.history();
        // The divider belongs to the oldest unread message, here 12 in row 0.
        const int divider = model->dividerIndex();
        QCOMPARE(divider, 0);
        QCOMPARE(model->data(model->index(divider), GroupHistoryModel::DividerTextRole).toString(),
                 u"1 pesan belum dibaca"_s);
        QVERIFY(harness.channels.push(u"private-group.7"_s, u"GroupActivityCreated"_s,
                                      QJsonObject{{"history", message(13, 5, u"Ani Wijaya"_s, u"Ya"_s)}}) > 0);
        QTRY_COMPARE(model->count(), 4);
        // Message 13 enters at row 0 and pushes 12 down to row 1. The divider moves with 12 and
        // its count grows from 1 to 2.
        QCOMPARE(state.unreadDividerCount(), 2);
        QCOMPARE(model->dividerIndex(), 1);
        QCOMPARE(model->data(model->index(1), GroupHistoryModel::DividerTextRole).toString(),
                 u"2 pesan belum dibaca"_s);
        // A row without the divider gives an empty text, even though it is unread.
        QCOMPARE(model->data(model->index(0), GroupHistoryModel::DividerTextRole).toString(), QString());
    }
};

QTEST_MAIN(ChatSendingTest)
#include "tst_chat_sending.moc"
