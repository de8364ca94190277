/*
 * Builds a group page on a fake HTTP server and a fake realtime channel, and serves it a made-up
 * chat history. The constructor registers the routes and points the realtime service at the fake
 * channel, so it has to run before the page exists. open() then creates the page and returns once
 * it has loaded and is subscribed, and showChat() builds on that. History pages are worked out
 * from `setup` at each request, so later changes to it show in the next page, while the group
 * record and the mark-read answer are fixed at construction.
 */
#pragma once

// A group page against the fake server and channel, with a generated history
// of `total` chat messages (ids 1..total, newest first, `pageSize` a page)
// for the chat's navigation, reactions and search.
#include "features/group/presentation/detail/group_detail_screen.h"

#include "features/group/data/group_realtime_service.h"

#include "fake_channel_server.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace chat_tools_test {

using namespace Qt::StringLiterals;

// Author 1 is the signed-in user of the harness, and any other number gets the second name. Empty
// content becomes a text with the id in it, such as "Pesan 5".
inline QJsonObject chatMessage(int id, int author = 2, const QString& content = {})
{
    return {{"id", id},
            {"type", "chat"},
            {"user_id", author},
            {"user", QJsonObject{{"name", author == 1 ? "Budi" : "Sari Wulandari"}}},
            {"content", content.isEmpty() ? u"Pesan %1"_s.arg(id) : content},
            {"created_at", "2026-01-05T03:00:00Z"},
            {"reactions", QJsonArray()}};
}

struct HistorySetup
{
    int total = 3;
    int pageSize = 30;
    // Both lists go out with each history page, whether or not the page holds the messages they
    // name.
    QList<int> mentions;
    QList<int> unreadMentions;
    QJsonObject group;  // members of the group record that differ
    // Replaces the generated entry of an id.
    std::function<QJsonObject(int id)> item = [](int id) { return chatMessage(id); };
};

// The page size and the item generator keep their defaults and can be changed on the result before
// it goes to the harness.
inline HistorySetup history(int total, QList<int> mentions = {}, QList<int> unread = {}, QJsonObject group = {})
{
    HistorySetup setup;
    setup.total = total;
    setup.mentions = std::move(mentions);
    setup.unreadMentions = std::move(unread);
    setup.group = std::move(group);
    return setup;
}

struct ChatHarness : SessionFixture
{
    FakeChannelServer channels;
    // Owned by the harness: made in open() and null until then.
    GroupDetailScreenState* state = nullptr;
    HistorySetup setup;

    explicit ChatHarness(HistorySetup history = {}) : setup(std::move(history))
    {
        // Started before the settings are put together, because they need the port it listens on.
        channels.start();
        channels.installAuthRoute(server, u"/api/v1/broadcasting/auth"_s);
        RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                  server.baseUrl() + u"/api/v1"_s};
        container().override(
            group_realtime_service::realtimeSettingsProvider,
            std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}, {"name", "Budi"}});
        QJsonObject record{{"id", 7},
                           {"name", "Pemuda"},
                           {"moderators", QJsonArray{QJsonObject{{"user_id", 2}, {"name", "Sari Wulandari"}}}},
                           {"members", QJsonArray{QJsonObject{{"user_id", 1}, {"name", "Budi"}}}}};
        // A member given by the test replaces the default as a whole: its own "moderators" list is
        // not merged with the one above.
        for (auto it = setup.group.constBegin(); it != setup.group.constEnd(); ++it)
            record.insert(it.key(), it.value());
        server.onJson("GET", u"/api/v1/groups/7"_s, 200, QJsonObject{{"data", record}});
        server.onJson("GET", u"/api/v1/readings"_s, 200, QJsonObject{{"data", QJsonArray()}});
        // A missing or unreadable page number turns into 0 and is raised to 1, the newest page.
        server.on("GET", u"/api/v1/groups/7/histories"_s, [this](const RecordedRequest& request) {
            return FakeResponse::json(200, page(std::max(1, request.query.queryItemValue(u"page"_s).toInt())));
        });
        server.onJson("POST", u"/api/v1/groups/7/histories/mark-read"_s, 200,
                      QJsonObject{{"last_read_history_id", setup.total}, {"unread_chat_count", 0}});
        server.onJson("POST", u"/api/v1/groups/7/histories/mentions/read"_s, 200, QJsonObject{});
    }

    // Runs before the members and the base are destroyed, so the page can still reach its
    // container and channel.
    ~ChatHarness() { delete state; }

    // Rounds up: 65 messages at 30 a page give (65 + 29) / 30 = 3. An empty history still has one
    // page.
    int lastPage() const { return std::max(1, (setup.total + setup.pageSize - 1) / setup.pageSize); }

    QJsonObject page(int number) const
    {
        QJsonArray data;
        // With 65 messages at 30 a page, page 2 starts at 35 and runs down to 6, and page 3 starts
        // at 5 and stops at 1. A page past the last starts below 1 and stays empty.
        const int newest = setup.total - (number - 1) * setup.pageSize;
        for (int id = newest; id > newest - setup.pageSize && id > 0; --id)
            data.append(setup.item(id));
        QJsonArray mentions;
        for (const int id : setup.mentions)
            mentions.append(id);
        QJsonArray unread;
        for (const int id : setup.unreadMentions)
            unread.append(id);
        return {{"data", data},
                {"current_page", number},
                {"last_page", lastPage()},
                {"total", setup.total},
                {"unread_chat_count", 0},
                {"last_read_history_id", setup.total},
                {"mention_history_ids", mentions},
                {"unread_mention_history_ids", unread}};
    }

    GroupDetailScreenState& open()
    {
        state = new GroupDetailScreenState(container(), platform.navigator, platform.notices, u"7"_s, false);
        state->initState();
        // qFatal ends the run here, since a helper that returns a reference cannot hand a failed
        // check back to the test.
        if (!QTest::qWaitFor([this] { return !state->isLoading(); }, 10000))
            qFatal("the first load did not end");
        if (!QTest::qWaitFor([this] { return channels.subscribedChannels().contains(u"private-group.7"_s); }, 10000))
            qFatal("the group was not subscribed");
        return *state;
    }

    // Shows the chat page (the page view's chat page).
    void showChat()
    {
        // Needs open() first, as there is no state before it.
        state->setPageViewAttached(true);
        state->onPageChanged(3003);
        if (!state->isChatVisible())
            qFatal("the chat page did not show");
    }

    // Closes the page as the navigator would.
    void closePage() { state->dispose(); }

    // Counts from the start of the harness, so compare the number before and after the step being
    // tested.
    int pagesRequested() const { return int(server.requestsTo(u"/api/v1/groups/7/histories"_s).size()); }
};

} // namespace chat_tools_test
