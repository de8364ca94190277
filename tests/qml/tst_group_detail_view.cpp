// The group page in the root view, in a real window, against the fake
// server: pushed at 900 (with the app's frame) and as a detail pane at 1300,
// in both themes. The header's chat button moves the page view to the chat,
// whose list shows the newest entries at the bottom and reports them; the
// info tab shows the group's settings. No QML warning is allowed. With TAVELIN_SHOT_DIR set it saves a screenshot of the
// readings page and of the chat per case.
#include "console_capture.h"
#include "fake_channel_server.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/presentation/chat/chat_mention_widgets.h"
#include "features/group/presentation/detail/group_detail_rules.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using qml_items::findByText;
using qml_items::accessibleName;

namespace {

QJsonObject historyPage()
{
    QJsonArray data;
    for (int id = 60; id > 30; --id) {
        const int author = id % 3 == 0 ? 1 : 2;
        data.append(QJsonObject{{"id", id},
                                {"type", id == 45 ? u"member_joined"_s : u"chat"_s},
                                {"user_id", author},
                                {"user", QJsonObject{{"name", author == 1 ? u"Budi"_s : u"Sari Wulandari"_s}}},
                                {"content", id == 45 ? u"Yohanes bergabung ke grup"_s
                                                     : u"Pesan %1: sudah baca Mazmur 23 hari ini?"_s.arg(id)}});
    }
    return {{"data", data}, {"current_page", 1}, {"last_page", 2}, {"total", 60}, {"unread_chat_count", 4},
            {"last_read_history_id", 55}};
}

// The first item below `root` whose placeholder text is `hint`.
QQuickItem* findByPlaceholder(QQuickItem* root, const QString& hint)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->property("placeholderText").toString() == hint)
            return child;
        if (QQuickItem* found = findByPlaceholder(child, hint))
            return found;
    }
    return nullptr;
}

// The chat entry (the row's Tab stop) that shows `text`.
QQuickItem* chatEntryOf(QQuickItem* root, const QString& text)
{
    QQuickItem* at = findByText(root, text);
    while (at && at->objectName() != u"chatEntry"_s)
        at = at->parentItem();
    return at;
}

} // namespace

// The root view in a real window over the fake server, showing group 7's
// page once it has loaded.
struct GroupPageWindow
{
    SessionFixture session;
    FakeChannelServer channels;
    std::optional<AppRoot> app;
    ConsoleCapture console;
    std::optional<MessageRecorder> recorder;
    RootViewWindow win;
    GroupDetailScreenState* state = nullptr;

    // Fails the test when the page does not come up.
    void open(int width, bool embedded, bool dark)
    {
        channels.start();
        channels.installAuthRoute(session.server, u"/api/v1/broadcasting/auth"_s);
        const RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                        session.server.baseUrl() + u"/api/v1"_s};
        session.server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}});
        session.server.onJson("GET", u"/api/v1/groups/7"_s, 200,
                              QJsonObject{{"data", QJsonObject{{"id", 7},
                                                               {"name", "Pemuda GKI Bandung"},
                                                               {"description", "Membaca Alkitab bersama setiap hari."},
                                                               {"start_date", "2025-12-27"},
                                                               {"members", QJsonArray{QJsonObject{{"user_id", 1}}}}}}});
        session.server.onJson("GET", u"/api/v1/groups/7/histories"_s, 200, historyPage());
        session.server.onJson("GET", u"/api/v1/readings"_s, 200,
                              QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}, {"title", "Kejadian 1-2"}, {"day", 1}, {"menu_text", "Kejadian 1-2"}},
                                                              QJsonObject{{"id", 2}, {"title", "Mazmur 23"}, {"day", 2}, {"menu_text", "Mazmur 23"}}}}});
        session.server.onJson("POST", u"/api/v1/groups/7/histories/mark-read"_s, 200,
                              QJsonObject{{"last_read_history_id", 60}, {"unread_chat_count", 0}});

        app.emplace(session.platform.services);
        app->container().override(group_realtime_service::realtimeSettingsProvider,
                                  std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        recorder.emplace();

        QVERIFY2(win.open(*app, QSize(width, 800)), qPrintable(win.error));
        win.setDark(dark);

        app->navigator()->replaceAll(Route(routes::groupDetail, routes::to(GroupDetailArgs{u"7"_s, embedded}).arguments));
        PageStackView* view = win.stackView();
        QVERIFY(view);
        QTRY_VERIFY(!view->busy());
        QVERIFY2(view->currentItem(), qPrintable(console.lines.join('\n') + recorder->joined()));
        state = view->currentItem()->property("screenState").value<GroupDetailScreenState*>();
        QVERIFY(state);
        QTRY_VERIFY(!state->isLoading());
        QTRY_VERIFY(findByText(win.rootItem, u"Pemuda GKI Bandung"_s));
    }

    // No QML warning, and no console line but the realtime client's own.
    void expectQuiet()
    {
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
        const QStringList others = console.lines.filter(QRegularExpression(u"^(?!\\[Pusher\\]|\\[Realtime\\])"_s));
        QVERIFY2(others.isEmpty(), qPrintable(others.join('\n')));
    }
};

class GroupDetailViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void showsTheGroupAndSwitchesToTheChat_data();
    void showsTheGroupAndSwitchesToTheChat();
    void showsTheSettingsInTheInfoTab_data();
    void showsTheSettingsInTheInfoTab();
    void aPressAnywhereEndsThePulseAndTheFocus();
    void theChatAnswersTheKeyboard();
};

void GroupDetailViewTest::showsTheGroupAndSwitchesToTheChat_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
        const QString theme = dark ? u"dark"_s : u"light"_s;
        QTest::addRow("group-detail-pushed-900-%s", qPrintable(theme)) << 900 << false << dark;
        QTest::addRow("group-detail-embedded-1300-%s", qPrintable(theme)) << 1300 << true << dark;
    }
}

void GroupDetailViewTest::showsTheGroupAndSwitchesToTheChat()
{
    QFETCH(int, width);
    QFETCH(bool, embedded);
    QFETCH(bool, dark);

    GroupPageWindow fixture;
    fixture.open(width, embedded, dark);
    if (QTest::currentTestFailed())
        return;
    QQuickItem* rootItem = fixture.win.rootItem;
    GroupDetailScreenState* state = fixture.state;
    QQuickWindow& window = fixture.win.window;
    QVERIFY(findByText(rootItem, u"Hari ke-10"_s));
    QTRY_VERIFY(findByText(rootItem, u"Mazmur 23"_s));
    QCOMPARE(state->currentTab(), 0);
    QCOMPARE(findByText(rootItem, group_detail_screen::backLabel) != nullptr, !embedded);

    const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(300);
        window.grabWindow().save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + "-readings.png"));
    }

    // The chat button: one page back, to the chat.
    QQuickItem* chatButton = findByText(rootItem, group_detail_screen::chatTabLabel);
    QVERIFY(chatButton);
    QMetaObject::invokeMethod(chatButton, "clicked");
    QTRY_COMPARE(state->currentTab(), 1);
    QTRY_VERIFY(state->chatList()->isAttached());
    QTRY_VERIFY(!state->chatList()->positions().isEmpty());
    QCOMPARE(state->chatList()->positions().first().index, 0);
    QVERIFY(findByText(rootItem, u"Pesan 60: sudah baca Mazmur 23 hari ini?"_s));
    QTRY_VERIFY(state->realtimeSubscribed());

    if (!dir.isEmpty()) {
        QTest::qWait(400);
        window.grabWindow().save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + "-chat.png"));
    }
    QVERIFY(!window.grabWindow().isNull());
    fixture.expectQuiet();
}

void GroupDetailViewTest::showsTheSettingsInTheInfoTab_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("embedded");
    QTest::addRow("pushed-700") << 700 << false;
    QTest::addRow("embedded-1300") << 1300 << true;
}

// The info tab embeds the group's settings page: its sections show, sized
// and inside the window, once the settings have loaded.
void GroupDetailViewTest::showsTheSettingsInTheInfoTab()
{
    QFETCH(int, width);
    QFETCH(bool, embedded);

    GroupPageWindow fixture;
    fixture.open(width, embedded, false);
    if (QTest::currentTestFailed())
        return;
    GroupDetailScreenState* state = fixture.state;
    state->goToPage(group_detail_rules::Info);
    QTRY_COMPARE(state->currentTab(), int(group_detail_rules::Info));

    const QRectF windowRect(QPointF(0, 0), fixture.win.window.size());
    for (const QString& text : {u"Nama Grup"_s, u"Pengaturan Grup"_s}) {
        QQuickItem* shown = nullptr;
        QTRY_VERIFY2((shown = findByText(fixture.win.rootItem, text)), qPrintable(text));
        QTRY_VERIFY2(shown->width() > 0 && shown->height() > 0, qPrintable(text));
        const auto onScreen = [shown] { return shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())); };
        QTRY_VERIFY2_WITH_TIMEOUT(windowRect.contains(onScreen()), qPrintable(text), 3000);
        // Every enclosing item has a size too: none clips the text away.
        for (QQuickItem* item = shown->parentItem(); item && item != fixture.win.rootItem; item = item->parentItem())
            QVERIFY2(item->width() > 0 && item->height() > 0, qPrintable(text + u" in "_s + QString::fromLatin1(item->metaObject()->className())));
    }
    const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(300);
        fixture.win.window.grabWindow().save(QDir(dir).filePath(u"group-info-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s));
    }
    fixture.expectQuiet();
}

// A press anywhere on the group's screen takes the keyboard focus away (a
// press on the focused field itself keeps it) and ends the highlight pulse,
// also a press outside the chat page, on the header.
void GroupDetailViewTest::aPressAnywhereEndsThePulseAndTheFocus()
{
    GroupPageWindow fixture;
    fixture.open(900, false, false);
    if (QTest::currentTestFailed())
        return;
    QQuickItem* rootItem = fixture.win.rootItem;
    GroupDetailScreenState* state = fixture.state;
    QQuickWindow* window = &fixture.win.window;
    QQuickItem* chatButton = findByText(rootItem, group_detail_screen::chatTabLabel);
    QVERIFY(chatButton);
    QMetaObject::invokeMethod(chatButton, "clicked");
    QTRY_COMPARE(state->currentTab(), 1);
    QTRY_VERIFY(!state->chatList()->positions().isEmpty());
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = findByPlaceholder(rootItem, state->composerHint())) && field->isVisible());
    const auto centreOf = [](QQuickItem* item) { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); };

    field->forceActiveFocus();
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(field));
    QVERIFY(field->hasActiveFocus());

    QQuickItem* message = findByText(rootItem, u"Pesan 60: sudah baca Mazmur 23 hari ini?"_s);
    QVERIFY(message);
    // The chat may still be settling on its opening place: press once the
    // spot above the message is on screen, away from the composer.
    const auto spot = [&] { return centreOf(message) + QPoint(0, -40); };
    QTRY_VERIFY(QRect(0, 0, window->width(), window->height()).contains(spot())
                && spot().y() < field->mapToScene({0, 0}).y());
    QTest::mouseClick(window, Qt::LeftButton, {}, spot());
    QVERIFY(!field->hasActiveFocus());

    field->forceActiveFocus();
    state->scrollToMessage(58);
    QVERIFY(state->highlightedMessageId());
    QQuickItem* title = findByText(rootItem, u"Pemuda GKI Bandung"_s);
    QVERIFY(title);
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(title));
    QVERIFY(!state->highlightedMessageId());
    QVERIFY(!field->hasActiveFocus());
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(title));
    fixture.expectQuiet();
}

// The chat from the keyboard, on a group page pushed over another: a
// message names its author, text and time; the arrows move to the older and
// newer message; the menu key opens its menu, and Escape closes it and gives
// the focus back to the message; Control+F opens the search with the focus
// in its field, where Escape closes the search, not the page; Escape outside
// goes back.
void GroupDetailViewTest::theChatAnswersTheKeyboard()
{
    GroupPageWindow fixture;
    fixture.open(900, false, false);
    if (QTest::currentTestFailed())
        return;
    QQuickWindow& window = fixture.win.window;
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QmlNavigator* navigator = fixture.app->navigator();
    PageStackView* view = fixture.win.stackView();
    auto pushing = navigator->push(Route(routes::groupDetail, routes::to(GroupDetailArgs{u"7"_s, false}).arguments));
    QTRY_COMPARE(navigator->depth(), 2);
    QTRY_VERIFY(!view->busy());
    QQuickItem* page = view->currentItem();
    auto* state = page->property("screenState").value<GroupDetailScreenState*>();
    QVERIFY(state);
    QTRY_VERIFY(!state->isLoading());
    state->goToPage(group_detail_rules::Chat);
    QTRY_COMPARE(state->currentTab(), int(group_detail_rules::Chat));
    QTRY_VERIFY(!state->chatList()->positions().isEmpty());

    const auto focusedName = [&window] { return accessibleName(window.activeFocusItem()); };
    QQuickItem* newest = nullptr;
    QTRY_VERIFY((newest = chatEntryOf(page, u"Pesan 60: sudah baca Mazmur 23 hari ini?"_s)));
    newest->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY2(focusedName().startsWith(u"Anda: Pesan 60: sudah baca Mazmur 23 hari ini?"_s), qPrintable(focusedName()));
    QTest::keyClick(&window, Qt::Key_Up);
    QVERIFY2(focusedName().contains(u"Pesan 59"_s), qPrintable(focusedName()));
    QTest::keyClick(&window, Qt::Key_Down);
    QVERIFY2(focusedName().contains(u"Pesan 60"_s), qPrintable(focusedName()));

    QTest::keyClick(&window, Qt::Key_Menu);
    QTRY_VERIFY(state->sheets()->isOpen());
    QCOMPARE(state->sheets()->sheet(), group_detail_screen::messageMenuSheet);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_VERIFY(!state->sheets()->isOpen());
    QTRY_VERIFY2(focusedName().contains(u"Pesan 60"_s), qPrintable(focusedName()));
    QCOMPARE(navigator->depth(), 2);

    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(state->isSearchOpen());
    QTRY_VERIFY(window.activeFocusItem() && window.activeFocusItem()->property("placeholderText").toString() == chat_mention_widgets::searchHint);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_VERIFY(!state->isSearchOpen());
    QTRY_VERIFY(!window.activeFocusItem() || window.activeFocusItem()->property("placeholderText").toString() != chat_mention_widgets::searchHint);
    QCOMPARE(navigator->depth(), 2);

    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_COMPARE(navigator->depth(), 1);
}

QTEST_MAIN(GroupDetailViewTest)
#include "tst_group_detail_view.moc"
