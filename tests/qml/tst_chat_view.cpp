// The chat's views offscreen with no QML warning: the group's chat page over
// its real state and the fake server, whose bubbles keep to their widest
// (420 on a 600 window, 504 from 720 on) and shrink to short texts; the
// message text styled by ranges, never by markup; the suggestion panel's
// heights; a disabled arrow of the mention navigation; the search bar's
// status. With TAVELIN_SHOT_DIR set it saves the chat page per case.
#include "console_capture.h"
#include "fake_channel_server.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/config/app_env.h"
#include "core/models/list_model.h"
#include "core/theme/app_theme_object.h"
#include "features/group/data/group_realtime_service.h"
#include "core/widgets/positioned_list.h"
#include "features/group/data/group_colors.h"
#include "features/group/data/group_history.h"
#include "features/group/presentation/chat/chat_composer_rules.h"
#include "features/group/presentation/detail/group_history_model.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "main/app_root.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QQuickStyle>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QQmlProperty>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using qml_items::findByText;

namespace {

// Long enough to need several lines in the widest bubble, so a bubble holding it should reach the
// full limit. The width test compares such bubbles with the limit exactly.
const QString longText = u"Pagi ini saya membaca Mazmur 23 dan merenungkan bagaimana Tuhan menuntun kita ke padang "
                         u"rumput yang hijau; ayat empat selalu menguatkan saya ketika minggu terasa berat."_s;

// Builds one history item in the server's JSON form. The user object is written even when the name
// is empty, so a test that needs an item with no user at all has to build it by hand, as
// messageRowsAnswerAcrossTheirWidth does.
QJsonObject entry(int id, const QString& type, int author, const QString& name, const QString& content,
                  const QString& time)
{
    return {{"id", id}, {"type", type}, {"user_id", author}, {"user", QJsonObject{{"name", name}}},
            {"content", content}, {"created_at", time}};
}

// Six items, newest first, as the endpoint delivers them: four chat messages (10, 9, 8, 6) and two
// event lines (7, 5). In Jakarta time they fall on two days, 5 and 4 January, which gives two date
// dividers. With last read 7, the messages of others after it are 8 and 9, matching the count of 2
// that the width test passes in.
QJsonArray busyHistory()
{
    QJsonObject reply = entry(9, u"chat"_s, 2, u"Sari Wulandari"_s, u"@Budi sudah, ayat 4 indah sekali"_s,
                              u"2026-01-05T03:10:00Z"_s);
    // The quoted message is item 6 of the same history, and the mention names user 1, the
    // signed-in user, so the reply exercises the quote and the mention styling together.
    reply.insert("reply_to", QJsonObject{{"id", 6}, {"user", QJsonObject{{"name", "Budi"}}}, {"content", "Sudah baca?"}});
    reply.insert("mentions", QJsonArray{QJsonObject{{"user_id", 1}, {"user", QJsonObject{{"name", "Budi"}}}}});
    return {entry(10, u"chat"_s, 1, u"Budi"_s, longText, u"2026-01-05T03:20:00Z"_s),
            reply,
            entry(8, u"chat"_s, 2, u"Sari Wulandari"_s, longText, u"2026-01-05T03:05:00Z"_s),
            entry(7, u"reading_opened"_s, 0, u""_s, u"Bacaan hari ini sudah dibuka: Mazmur 23"_s, u"2026-01-05T03:00:00Z"_s),
            entry(6, u"chat"_s, 1, u"Budi"_s, u"Sudah baca?"_s, u"2026-01-04T12:00:00Z"_s),
            entry(5, u"member_joined"_s, 3, u"Yohanes"_s, u""_s, u"2026-01-04T11:00:00Z"_s)};
}

// Walks the visual tree below root depth first, a parent before its children, and returns the
// first visible match or null. The visual tree is used because a list's delegates hang there by
// their parent item. Root itself is not tested. Matches are appended to `all` without clearing it,
// so callers pass in an empty list.
QQuickItem* findByName(QQuickItem* root, const QString& name, QList<QQuickItem*>* all = nullptr)
{
    QQuickItem* first = nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible()) {
            if (all)
                *all << child;
            if (!first)
                first = child;
        }
        // The recursion runs even after a first match is found: stopping there would leave later
        // matches out of `all`.
        if (QQuickItem* found = findByName(child, name, all); found && !first)
            first = found;
    }
    return first;
}

// One QML text in a window of the app's theme; warnings are collected.
struct View : QmlTextWindow
{
    explicit View(AppRoot& app) : QmlTextWindow(&app) {}

    // The qrc URL names the inline document, so that the engine has a base for it and its warnings
    // show where they came from.
    QQuickItem* load(const QByteArray& qml, const QVariantMap& properties, int width, int height)
    {
        return QmlTextWindow::load(qml, QUrl(u"qrc:/test/ChatHost.qml"_s), properties, QSize(width, height));
    }
};

// The body lands inside a Rectangle whose id is root, so it may declare properties there and read
// them as root.something. A required property declared this way must have its value in the map
// given to load(), or the component isn't created.
QByteArray wrapped(const QByteArray& body)
{
    return "import QtQuick\nimport QtQuick.Controls.Material\nimport Tavelin\n"
           "Rectangle {\n    id: root\n    color: Theme.surface\n"
           "    Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
           + body + "\n}\n";
}

// The group's chat page over its real state and the fake server, in a
// window `width` wide; the page itself is `chatWidth` wide (a detail pane
// beside the group list is narrower than the window).
struct ChatPage
{
    // The order of these members matters, as they are destroyed from last to first: the view with
    // its QML goes before the state it is bound to, the state before the app, and the fake servers
    // last.
    SessionFixture session;
    FakeChannelServer channels;
    std::optional<AppRoot> app;
    std::optional<GroupDetailScreenState> state;
    std::optional<View> view;
    // The root Rectangle of the loaded QML, not the GroupChatPage inside it. It is null until
    // open() succeeds, and it belongs to the view, so it must not be used once the view is gone.
    QQuickItem* page = nullptr;

    // Sets up the servers, then the state, then the view. Returns false when the group is still
    // loading after 10 seconds or when the QML fails to load; in the first case view is still
    // empty, so a caller must check the result before using it.
    bool open(const QJsonObject& historyReply, int width, int chatWidth, int height = 800)
    {
        // The channel server has to be started first, since its port goes into the settings built
        // below.
        channels.start();
        channels.installAuthRoute(session.server, u"/api/v1/broadcasting/auth"_s);
        const RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                        session.server.baseUrl() + u"/api/v1"_s};
        // The override is in place before the app and the state are created, so neither can pick
        // up the real settings first. The lambda holds its own copy of the settings, because it is
        // called after the local variable here is gone.
        session.container().override(
            group_realtime_service::realtimeSettingsProvider,
            std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        // Makes user 1 the signed-in user. Messages with author 1 therefore count as own and stand
        // on the right, those of other authors on the left.
        session.server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}});
        session.server.onJson(
            "GET", u"/api/v1/groups/7"_s, 200,
            QJsonObject{{"data", QJsonObject{{"id", 7}, {"name", "Pemuda"},
                                             {"members", QJsonArray{QJsonObject{{"user_id", 1}, {"name", "Budi"}}}}}}});
        session.server.onJson("GET", u"/api/v1/groups/7/histories"_s, 200, historyReply);
        session.server.onJson("GET", u"/api/v1/readings"_s, 200, QJsonObject{{"data", QJsonArray()}});
        session.server.onJson("POST", u"/api/v1/groups/7/histories/mark-read"_s, 200,
                              QJsonObject{{"last_read_history_id", 0}, {"unread_chat_count", 0}});
        app.emplace(session.platform.services);
        // The id "7" has to match the group routes registered above, as the state asks for its
        // data under that id.
        state.emplace(session.container(), session.platform.navigator, session.platform.notices, u"7"_s, false);
        state->initState();
        // The view is loaded only once the data has arrived, so the page is built over a filled
        // history and its opening position can be tested.
        if (!QTest::qWaitFor([this] { return !state->isLoading(); }, 10000))
            return false;
        view.emplace(*app);
        // The window is `width` wide while the page takes `chatWidth`, starting at x 0. Scene
        // coordinates in the tests therefore equal page coordinates horizontally.
        page = view->load(wrapped("    required property GroupDetailScreenState groupPage\n"
                                  "    GroupChatPage { width: " + QByteArray::number(chatWidth)
                                  + "; height: parent.height; groupPage: root.groupPage }"),
                          {{u"groupPage"_s, QVariant::fromValue(static_cast<QObject*>(&*state))}}, width, height);
        state->onPageChanged(2999);
        return page != nullptr;
    }

    // Where the entry at `row` starts, as a share of the list's height from its bottom.
    std::optional<double> leadingEdgeOf(int row) const
    {
        for (const ItemPosition& position : state->chatList()->positions()) {
            if (position.index == row)
                return position.itemLeadingEdge;
        }
        return std::nullopt;
    }
};

// Wraps the items as the one and last page, so there is nothing older to fetch. The defaults
// describe a history without unread messages.
QJsonObject historyReply(const QJsonArray& data, int unread = 0, int lastRead = 0)
{
    return {{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", data.size()},
            {"unread_chat_count", unread}, {"last_read_history_id", lastRead}};
}

} // namespace

class ChatViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Sets what holds for the whole process. The style has to be chosen before any QML that
    // imports the controls is loaded, so it can't move into a single test.
    void initTestCase()
    {
        QQuickStyle::setStyle(u"Material"_s);
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
        // The expected date dividers depend on the zone. 2026-01-05T03:20Z is 10:20 on Monday the
        // 5th in Jakarta, but eight hours west of UTC it would be 19:20 on Sunday the 4th, and the
        // divider for Monday would be missing. tzset() makes the C library read the new value.
        qputenv("TZ", "Asia/Jakarta");
        tzset();
    }

    // The limit is 70 % of the window's width up to 720: 600 gives 420 and 720 gives 504. At 900
    // the same share would be 630, so that row shows that the limit stops growing at 504.
    void bubblesKeepToTheirWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("widest");
        QTest::newRow("chat-600-light") << 600 << false << 420.0;
        QTest::newRow("chat-720-dark") << 720 << true << 504.0;
        QTest::newRow("chat-900-light") << 900 << false << 504.0;
    }

    void bubblesKeepToTheirWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(double, widest);

        ChatPage chat;
        QVERIFY(chat.open(historyReply(busyHistory(), 2, 7), width, width));
        View& view = *chat.view;
        QQuickItem* page = chat.page;
        QVERIFY2(page, qPrintable(view.warnings.join('\n')));
        QVERIFY(view.theme);
        // Mode 2 is dark and 1 is light; the tests set a mode explicitly so that the result
        // doesn't hang on the machine's own setting.
        view.theme->setMode(dark ? 2 : 1);

        QList<QQuickItem*> bubbles;
        // Delegates may be created after load() returns, so the first bubble and the first divider
        // are waited for. The plain checks and the collecting of bubbles come after that, when the
        // rows are there.
        QTRY_VERIFY(findByName(page, u"chatBubble"_s));
        QTRY_VERIFY(findByText(page, u"Senin, 5 Januari 2026"_s));
        QVERIFY(findByText(page, u"Minggu, 4 Januari 2026"_s));
        QVERIFY(findByText(page, u"2 pesan belum dibaca"_s));
        QVERIFY(findByText(page, u"Yohanes bergabung sebagai anggota."_s));
        QVERIFY(findByText(page, u"Bacaan hari ini sudah dibuka: Mazmur 23"_s));
        findByName(page, u"chatBubble"_s, &bubbles);
        // Items 10, 9, 8 and 6 are chat messages; the opened reading and the joined member are
        // lines without a bubble.
        QCOMPARE(bubbles.size(), 4);
        // Newest first: own long, the reply, others' long, own short.
        for (QQuickItem* bubble : bubbles)
            QVERIFY2(bubble->width() <= widest + 0.5, qPrintable(QString::number(bubble->width())));
        // Gives the i-th bubble counted from the bottom of the window, 0 being the newest. The
        // bubbles were collected in tree order, which need not be the order on screen, so they are
        // sorted by their scene position: 0 is item 10, 1 the reply, 2 item 8 and 3 item 6.
        const auto byY = [&](int i) {
            QList<QQuickItem*> sorted = bubbles;
            std::sort(sorted.begin(), sorted.end(), [](QQuickItem* a, QQuickItem* b) {
                return a->mapToScene({0, 0}).y() > b->mapToScene({0, 0}).y();
            });
            return sorted.at(i);
        };
        QCOMPARE(byY(0)->width(), widest);  // own, long
        QCOMPARE(byY(2)->width(), widest);  // others', long
        QVERIFY(byY(3)->width() < 150);     // own, "Sudah baca?"
        // Own bubbles end 16 from the right edge; others' start after the avatar.
        QCOMPARE(byY(0)->mapToScene({byY(0)->width(), 0}).x(), width - 16.0);
        // The sum is 56: a margin of 16, the avatar's 32 and a gap of 8.
        QCOMPARE(byY(2)->mapToScene({0, 0}).x(), 16.0 + 32 + 8);

        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (!dir.isEmpty()) {
            // Gives the theme change and the first animations time to settle before the picture is
            // taken. The file is named after the data row, for example chat-600-light.png.
            QTest::qWait(200);
            view.window.grabWindow().save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
        }
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
        view.theme->setMode(0);
    }

    // A long history builds rows only around what the list shows, on
    // opening and while it scrolls back through every message; a list
    // that kept or built every row would slow down with the history's length.
    void aLongHistoryBuildsOnlyTheRowsNearTheView()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        // The model and the controller are declared before the view, so they outlive the QML that
        // refers to them.
        GroupHistoryModel model;
        model.setCurrentUserId(u"1"_s);
        QList<QJsonObject> items;
        // Ids fall from 300 to 1, newest first as in a real history. Multiples of 7 are joined
        // lines, the authors rotate so that a third of the ids belong to user 1, and long and
        // short texts alternate, so the rows differ in kind, side and height.
        for (int id = 300; id > 0; --id) {
            const QJsonObject json = id % 7 == 0
                ? entry(id, u"member_joined"_s, 3, u"Yohanes"_s, u""_s, u"2026-01-04T11:00:00Z"_s)
                : entry(id, u"chat"_s, id % 3, u"Sari"_s, id % 2 ? longText : u"Amin"_s, u"2026-01-05T03:20:00Z"_s);
            items << group_history::normalizeHistoryItem(json);
        }
        model.reset(items);
        PositionedListController controller;
        View view(app);
        QQuickItem* root = view.load(
            wrapped("    required property var history\n"
                    "    required property PositionedListController controller\n"
                    "    PositionedList { objectName: \"list\"; anchors.fill: parent; reversed: true;"
                    " listController: root.controller; model: root.history;"
                    " delegate: ChatRow { width: ListView.view.width } }"),
            {{u"history"_s, QVariant::fromValue(static_cast<QObject*>(&model))},
             {u"controller"_s, QVariant::fromValue(&controller)}},
            900, 800);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* list = root->findChild<QQuickItem*>(u"list"_s);
        QVERIFY(list);
        // A list view puts its delegates under its content item, so the number of children there
        // tells how many rows exist at the moment, with the odd helper item counted in.
        auto* content = list->property("contentItem").value<QQuickItem*>();
        QTRY_COMPARE(list->property("count").toInt(), 300);
        qsizetype most = content->childItems().size();
        // Thirty jumps, from row 0 to row 290, cover the history from newest to oldest. Events are
        // processed after each jump so that the list builds its rows before they are counted, and
        // the highest count is kept, since a peak in between would be lost by counting only at the
        // end.
        for (int index = 0; index < 300; index += 10) {
            controller.jumpTo(index, 0);
            QCoreApplication::processEvents();
            most = std::max(most, content->childItems().size());
        }
        // A fifth of the 300 rows: roomy enough for what fits in a height of 800 plus the list's
        // buffer, yet far below a list that keeps what it has built.
        QVERIFY2(most < 60, qPrintable(QString::number(most)));
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }

    // The chat's own colours (the reply accent, the highlight pulse) follow
    // the theme shown, as QML reads them.
    void groupColorsFollowTheThemeShown()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        View view(app);
        QQuickItem* root = view.load(wrapped("    Text { objectName: \"probe\"; color: GroupColors.replyAccent }"), {},
                                     200, 100);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* probe = root->findChild<QQuickItem*>(u"probe"_s);
        QVERIFY(probe);
        // If both themes had the same accent, the comparisons below would pass even when the
        // colour never changed.
        QVERIFY(group_colors::replyAccentColor(AppTheme::dark()) != group_colors::replyAccentColor(AppTheme::light()));
        view.theme->setMode(2);
        // Polled, as the probe's colour follows through a binding and may take a moment to arrive.
        QTRY_COMPARE(probe->property("color").value<QColor>(), group_colors::replyAccentColor(AppTheme::dark()));
        view.theme->setMode(1);
        QTRY_COMPARE(probe->property("color").value<QColor>(), group_colors::replyAccentColor(AppTheme::light()));
        view.theme->setMode(0);
    }

    // Uses a text with tags and an ampersand in it. Were it taken as markup, the tags would vanish
    // from the document's plain text; here they must stay as typed, while the mention and the
    // search hits get their look from character formats.
    void messageTextIsStyledByRangesNotMarkup()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        View view(app);
        QQuickItem* root = view.load(
            wrapped("    MentionText { objectName: \"text\"; width: 400; content: \"@Budi <b>baca</b> & budi\";"
                    " mentionNames: [\"Budi\"]; highlight: \"BUDI\" }"),
            {}, 420, 100);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* text = root->findChild<QQuickItem*>(u"text"_s);
        QVERIFY(text);
        QTextDocument* document = text->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        QCOMPARE(document->toPlainText(), u"@Budi <b>baca</b> & budi"_s);
        // A cursor reports the format of the character before it, so the cursor goes one past the
        // character asked for. Positions count in the plain text: "@Budi" is 0 to 4, the "b" of
        // the first tag is 7 and the last "budi" is 20 to 23.
        const auto formatAt = [&](int position) {
            QTextCursor cursor(document);
            cursor.setPosition(position + 1);
            return cursor.charFormat();
        };
        QCOMPARE(formatAt(0).fontWeight(), int(QFont::Bold));         // "@": mention only
        QCOMPARE(formatAt(0).background().style(), Qt::NoBrush);
        QCOMPARE(formatAt(2).fontWeight(), int(QFont::Bold));         // "u" of the mention, also a hit
        QCOMPARE(formatAt(2).background().color(), QColor::fromRgba(0xFFFFE066));
        QCOMPARE(formatAt(7).fontWeight() == QFont::Bold, false);     // "b" of "<b>": plain
        // The search term is "BUDI", so this hit also shows that case is ignored. It has no "@"
        // before it and so is a hit without being a mention.
        QCOMPARE(formatAt(20).background().color(), QColor::fromRgba(0xFFFFE066));  // "budi": hit
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }

    // Three rows fill 156, which is 52 each. A fourth doesn't make the panel taller but brings the
    // scroll bar. With the navigation beside it, a single row gets 140, more than its own 52.
    void suggestionPanelHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withNav");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("scrollbar");
        QTest::newRow("three") << 3 << false << 156.0 << false;
        QTest::newRow("four") << 4 << false << 156.0 << true;
        QTest::newRow("one beside the navigation") << 1 << true << 140.0 << false;
    }

    void suggestionPanelHeights()
    {
        QFETCH(int, count);
        QFETCH(bool, withNav);
        QFETCH(double, height);
        QFETCH(bool, scrollbar);

        TestPlatform platform;
        AppRoot app(platform.services);
        ListModel<MentionMember> members{[](const MentionMember& m) { return m.userId; }};
        QList<MentionMember> rows;
        for (int i = 0; i < count; ++i)
            rows << MentionMember{QString::number(i), u"Anggota %1"_s.arg(i), {}, {}, u"A"_s};
        members.reset(rows);
        View view(app);
        // An empty string leaves the nav property at its default, so the first two cases show the
        // panel without navigation.
        const QByteArray nav = withNav ? "nav: Component { MentionNavButtons { hasOlder: true; olderUnread: 2 } }" : "";
        QQuickItem* root = view.load(
            wrapped("    required property ListModelBase members\n"
                    "    MentionSuggestionList { objectName: \"panel\"; anchors.bottom: parent.bottom; width: parent.width;"
                    " height: implicitHeight; suggestions: root.members; " + nav + " }"),
            {{u"members"_s, QVariant::fromValue(static_cast<QObject*>(&members))}}, 600, 300);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* panel = root->findChild<QQuickItem*>(u"panel"_s);
        QVERIFY(panel);
        QCOMPARE(panel->height(), height);
        // This is the item that carries the name, not the whole row. The check below therefore
        // compares its centre with the row's centre, 26 above the bottom, which is 140 - 26 = 114,
        // with 2 of tolerance.
        QQuickItem* row = findByText(panel, u"Anggota 0"_s);
        QVERIFY(row);
        // The single row beside the navigation sits at the panel's bottom.
        if (withNav)
            QVERIFY2(qAbs(row->mapToItem(panel, {0, 0}).y() + row->height() / 2 - (height - 26)) < 2,
                     qPrintable(QString::number(row->mapToItem(panel, {0, 0}).y()) + u" "_s
                                + QString::number(row->height())));
        // The scroll bar's class is private to the controls, so it is found by its class name and
        // its policy is read as a number.
        QObject* bar = nullptr;
        for (QObject* child : panel->findChildren<QObject*>()) {
            if (child->inherits("QQuickScrollBar"))
                bar = child;
        }
        QVERIFY(bar);
        QCOMPARE(bar->property("policy").toInt() == 2 /* AlwaysOn */, scrollbar);
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }

    // A message's row answers a long press with the mouse, on its bubble and
    // beside it across the row's whole width, and a right click; the reaction
    // badge stands 16 in from the author's edge; a bubble in a pane narrower
    // than the window is as wide as the window allows; an unnamed member who
    // joined shows the initial of "Seseorang".
    void messageRowsAnswerAcrossTheirWidth()
    {
        // The two equal reactions belong to one message and must share a badge: together with the
        // reaction on the other message that makes two badges, not three.
        QJsonObject mine = entry(8, u"chat"_s, 1, u"Budi"_s, u"Siap"_s, u"2026-01-05T03:20:00Z"_s);
        mine.insert("reactions", QJsonArray{QJsonObject{{"emoji", u"👍"_s}}, QJsonObject{{"emoji", u"👍"_s}}});
        QJsonObject others = entry(7, u"chat"_s, 2, u"Yohanes"_s, u"Amin"_s, u"2026-01-05T03:10:00Z"_s);
        others.insert("reactions", QJsonArray{QJsonObject{{"emoji", u"🙏"_s}}});
        // Built without entry() because the item must lack the user object altogether; the name
        // shown then falls back to "Seseorang".
        QJsonObject joined{{"id", 5}, {"type", "member_joined"}, {"user_id", 3}, {"created_at", "2026-01-05T03:00:00Z"}};
        const QJsonArray data{entry(9, u"chat"_s, 2, u"Yohanes"_s, longText, u"2026-01-05T03:30:00Z"_s), mine, others,
                              joined};
        ChatPage chat;
        // The window is 1000 wide and the page 600. 70 % of the page would be 420, so the 504
        // expected below shows that the window's width decides.
        QVERIFY(chat.open(historyReply(data), 1000, 600));
        QVERIFY2(chat.view->warnings.isEmpty(), qPrintable(chat.view->warnings.join('\n')));
        QQuickItem* page = chat.page;

        QTRY_VERIFY(findByText(page, u"Seseorang bergabung sebagai anggota."_s));
        QVERIFY(findByText(page, u"S"_s));
        QList<QQuickItem*> bubbles;
        QTRY_VERIFY(findByName(page, u"chatBubble"_s));
        findByName(page, u"chatBubble"_s, &bubbles);
        QCOMPARE(bubbles.size(), 3);
        QCOMPARE(std::ranges::max(bubbles, {}, &QQuickItem::width)->width(), 504.0);

        QList<QQuickItem*> badges;
        findByName(page, u"reactionBadge"_s, &badges);
        QCOMPARE(badges.size(), 2);
        // A badge on another's message starts at 16, one on an own message ends at 600 - 16 = 584.
        // The page's width counts here, not the window's.
        for (QQuickItem* badge : badges) {
            const double left = badge->mapToScene({0, 0}).x();
            QVERIFY2(qFuzzyCompare(left, 16.0) || qFuzzyCompare(left + badge->width(), 600.0 - 16),
                     qPrintable(QString::number(left)));
        }

        // Yohanes's "Amin": on the bubble, beside it, right-clicked.
        QQuickItem* amin = findByText(page, u"Amin"_s);
        QVERIFY(amin);
        const QPointF onBubble = amin->mapToScene({amin->width() / 2, amin->height() / 2});
        // At the height of the bubble but far to its right: the short text ends well before 560,
        // and the page reaches to 600.
        const QPointF beside(560, onBubble.y());
        QSignalSpy menus(&*chat.state, &GroupDetailScreenState::messageMenuRequested);
        QQuickWindow* window = page->window();
        int expected = 0;
        // The button stays down until the request arrives, as a long press is reported while it is
        // held; releasing earlier would make it a short click. The spy is never cleared, so
        // `expected` counts on through the whole test.
        for (const QPointF& point : {onBubble, beside}) {
            QTest::mousePress(window, Qt::LeftButton, {}, point.toPoint());
            ++expected;
            QTRY_COMPARE(menus.size(), expected);
            QTest::mouseRelease(window, Qt::LeftButton, {}, point.toPoint());
            QCOMPARE(menus.last().first().value<QJsonObject>().value("id"), QJsonValue(7));
            chat.state->sheets()->dismiss();
            // The menu's closing slide ends before the next press.
            QTRY_VERIFY(std::ranges::none_of(page->findChildren<QObject*>(), [](QObject* o) {
                return o->inherits("QQuickPopup") && o->property("visible").toBool();
            }));
        }
        QTest::mouseClick(window, Qt::RightButton, {}, beside.toPoint());
        ++expected;
        QTRY_COMPARE(menus.size(), expected);
        chat.state->sheets()->dismiss();

        // A short left click opens nothing.
        QTest::qWait(500);
        QTest::mouseClick(window, Qt::LeftButton, {}, beside.toPoint());
        // A signal that must not come can't be waited for, so a fixed pause gives a wrong request
        // time to show up in the count.
        QTest::qWait(100);
        QCOMPARE(menus.size(), expected);

        // From the keyboard: the menu key, and Shift+F10, on the message.
        QQuickItem* entry = amin;
        // Climbs from the text to the row's entry item, which is the one that takes the keyboard
        // focus. It ends at null if no ancestor has that name, and the next check catches this.
        while (entry && entry->objectName() != u"chatEntry"_s)
            entry = entry->parentItem();
        QVERIFY(entry);
        QCOMPARE(entry->property("activeFocusOnTab").toBool(), true);
        // Accessible is an attached type, so its name can't be read with property(); QQmlProperty
        // needs the item's context to resolve the type.
        QVERIFY(QQmlProperty::read(entry, u"Accessible.name"_s, qmlContext(entry)).toString().contains(u"Amin"_s));
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
            // The focus is set anew in each round, since the menu opened in the round before may
            // have taken it.
            entry->forceActiveFocus();
            QTest::keyClick(window, key, modifiers);
            ++expected;
            QTRY_COMPARE(menus.size(), expected);
            QCOMPARE(menus.last().first().value<QJsonObject>().value("id"), QJsonValue(7));
            chat.state->sheets()->dismiss();
            QTRY_VERIFY(std::ranges::none_of(page->findChildren<QObject*>(), [](QObject* o) {
                return o->inherits("QQuickPopup") && o->property("visible").toBool();
            }));
        }
        QVERIFY2(chat.view->warnings.isEmpty(), qPrintable(chat.view->warnings.join('\n')));
    }

    // The chat opens with the unread divider's entry starting in the middle
    // of the list; a jump to a message starts it at 30 %.
    void scrollsPlaceTheEntrysLeadingEdge()
    {
        QJsonArray data;
        // The row of a message is 60 minus its id. With 40 as the last one read, 60 to 41 are the
        // 20 unread ones, and the oldest, 41, is row 60 - 41 = 19. Id 30 happens to be row 30.
        for (int id = 60; id > 0; --id)
            data.append(entry(id, u"chat"_s, 2, u"Yohanes"_s, u"pesan %1"_s.arg(id), u"2026-01-05T03:00:00Z"_s));
        ChatPage chat;
        QVERIFY(chat.open(historyReply(data, 20, 40), 800, 600, 800));
        QCOMPARE(chat.state->chatList()->initialIndex(), 19);  // id 41, the oldest unread

        // Waits until the list reports the row at all; only then can its edge be dereferenced. The
        // tolerance of 0.01 is one hundredth of the list's height.
        QTRY_VERIFY(chat.leadingEdgeOf(19));
        QVERIFY2(qAbs(*chat.leadingEdgeOf(19) - 0.5) < 0.01, qPrintable(QString::number(*chat.leadingEdgeOf(19))));

        chat.state->scrollToMessage(30);  // row 30
        QTRY_VERIFY(chat.leadingEdgeOf(30) && qAbs(*chat.leadingEdgeOf(30) - 0.3) < 0.01);
        // Checks again after a pause, so that a row which merely passes 30 % on its way, or is
        // moved by a later layout, doesn't count as placed.
        QTest::qWait(400);
        QVERIFY2(qAbs(*chat.leadingEdgeOf(30) - 0.3) < 0.01, qPrintable(QString::number(*chat.leadingEdgeOf(30))));
        QVERIFY2(chat.view->warnings.isEmpty(), qPrintable(chat.view->warnings.join('\n')));
    }

    // An arrow of the search bar with nothing in its direction is drawn
    // disabled: both before a search, the newer one at the first of 30.
    void searchArrowsLookDisabledWithNothingThatWay()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        View view(app);
        QQuickItem* root = view.load(
            wrapped("    property bool searched: false\n"
                    "    ChatSearchBar { width: parent.width; hasQuery: root.searched; count: searched ? 30 : 0;"
                    " position: 1; olderEnabled: searched; newerEnabled: false }"),
            {}, 400, 60);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* older = root->findChild<QQuickItem*>(u"olderResult"_s);
        auto* newer = root->findChild<QQuickItem*>(u"newerResult"_s);
        QVERIFY(older && newer);
        const QColor primary = view.theme->property("primary").value<QColor>();
        // The variant is kept in a local because constData() points into it; it has to live until
        // the colour has been read.
        const auto iconColour = [](QQuickItem* button) {
            // The icon is a gadget of the controls' private types: read its colour by name.
            const QVariant icon = button->property("icon");
            const QMetaObject* type = icon.metaType().metaObject();
            return type->property(type->indexOfProperty("color")).readOnGadget(icon.constData()).value<QColor>();
        };
        // Before a search both arrows are off. Besides being disabled they must look it: not in
        // the primary colour and less than half opaque.
        for (QQuickItem* arrow : {older, newer}) {
            QVERIFY(!arrow->isEnabled());
            QVERIFY(iconColour(arrow) != primary);
            QVERIFY(iconColour(arrow).alphaF() < 0.5);
        }
        // Changing the property updates the bindings at once, so the checks that follow need no
        // waiting.
        root->setProperty("searched", true);
        QVERIFY(findByText(root, u"1/30"_s));
        QVERIFY(older->isEnabled());
        QCOMPARE(iconColour(older), primary);
        QVERIFY(!newer->isEnabled());
        QVERIFY(iconColour(newer).alphaF() < 0.5);
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }

    // The three children are the older arrow, the middle button and the newer arrow. An arrow with
    // nothing that way fades to opacity 0 and is disabled but goes on taking up its room, so the
    // middle button must not move when the older one disappears.
    void aDisabledArrowKeepsItsPlace()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        View view(app);
        QQuickItem* root = view.load(
            wrapped("    property bool older: true\n"
                    "    MentionNavButtons { objectName: \"nav\"; hasOlder: root.older; hasNewer: false; olderUnread: 3;"
                    " olderRead: 1; newerUnread: 120 }"),
            {}, 200, 200);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* nav = root->findChild<QQuickItem*>(u"nav"_s);
        QVERIFY(nav);
        // The trailing underscore is needed because Qt defines `slots` as a macro.
        const QList<QQuickItem*> slots_ = nav->childItems();
        QCOMPARE(slots_.size(), 3);
        const double buttonY = slots_.at(1)->y();
        // Opacity is polled, as it may still be fading when the view has just loaded.
        QTRY_COMPARE(slots_.at(2)->opacity(), 0.0);
        QVERIFY(!slots_.at(2)->isEnabled());
        QCOMPARE(slots_.at(0)->opacity(), 1.0);
        // The older arrow carries two counts at once, 3 unread and 1 read.
        QVERIFY(findByText(slots_.at(0), u"3"_s));
        QVERIFY(findByText(slots_.at(0), u"1"_s));
        root->setProperty("older", false);
        QTRY_COMPARE(slots_.at(0)->opacity(), 0.0);
        QCOMPARE(slots_.at(1)->y(), buttonY);
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }

    // Goes through the bar's three states in order: no query shows no status, a query with 0 hits
    // shows "Tidak ada" in the theme's error colour, and 3 hits show the position as "1/3".
    void theSearchBarShowsItsStatus()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        View view(app);
        QQuickItem* root = view.load(
            wrapped("    property bool searched: false\n    property int found: 0\n"
                    "    ChatSearchBar { objectName: \"bar\"; width: parent.width; hasQuery: root.searched;"
                    " count: root.found; position: 1 }"),
            {}, 400, 60);
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        QVERIFY(!findByText(root, u"Tidak ada"_s));
        root->setProperty("searched", true);
        QQuickItem* none = findByText(root, u"Tidak ada"_s);
        QVERIFY(none);
        QCOMPARE(none->property("color").value<QColor>(), view.theme->property("error").value<QColor>());
        root->setProperty("found", 3);
        QVERIFY(findByText(root, u"1/3"_s));
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included at the
// end, after the class is complete.
QTEST_MAIN(ChatViewTest)
#include "tst_chat_view.moc"
