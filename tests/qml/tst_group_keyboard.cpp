// The group pages from the keyboard alone, in the root view over the fake
// servers at 900 wide (the group list alone, a group pushed over it): the
// list opens with the focus on its first card, whose name reads the unread
// messages; the arrows move between the cards; Enter opens the group, whose
// page opens with the focus on its first reading; the arrows move between
// the readings and the header's tabs; Escape goes back to the list.
#include "fake_channel_server.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "main/app_root.h"

#include <QJsonArray>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

using qml_items::accessibleName;

namespace {

QString focusedName(QQuickWindow& window)
{
    return accessibleName(window.activeFocusItem());
}

// The state of the group page standing in `root`.
GroupDetailScreenState* groupPageIn(QQuickItem* root)
{
    if (auto* state = root->property("screenState").value<GroupDetailScreenState*>())
        return state;
    for (QQuickItem* child : root->childItems()) {
        if (GroupDetailScreenState* found = groupPageIn(child))
            return found;
    }
    return nullptr;
}

QJsonObject group(int id, const QString& name, int unread)
{
    return {{"id", id},          {"name", name},           {"is_member", true},
            {"is_active", true}, {"start_date", "2025-12-27"}, {"unread_chat_count", unread}};
}

} // namespace

class GroupKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void theGroupRoadWorksFromTheKeyboard();
};

void GroupKeyboardTest::theGroupRoadWorksFromTheKeyboard()
{
    SessionFixture session;
    FakeChannelServer channels;
    channels.start();
    channels.installAuthRoute(session.server, u"/api/v1/broadcasting/auth"_s);
    const RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                    session.server.baseUrl() + u"/api/v1"_s};
    session.server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}});
    session.server.onJson("GET", u"/api/v1/groups"_s, 200,
                          QJsonObject{{"data", QJsonArray{group(101, u"Grup Baca Pagi"_s, 3),
                                                          group(102, u"Grup Baca Malam"_s, 0)}}});
    session.server.onJson("GET", u"/api/v1/groups/101"_s, 200,
                          QJsonObject{{"data", QJsonObject{{"id", 101},
                                                           {"name", "Grup Baca Pagi"},
                                                           {"start_date", "2025-12-27"},
                                                           {"members", QJsonArray{QJsonObject{{"user_id", 1}}}}}}});
    session.server.onJson("GET", u"/api/v1/groups/101/histories"_s, 200,
                          QJsonObject{{"data", QJsonArray{}}, {"current_page", 1}, {"last_page", 1}, {"total", 0},
                                      {"unread_chat_count", 0}});
    session.server.onJson(
        "GET", u"/api/v1/readings"_s, 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}, {"title", "Kejadian 1-2"}, {"day", 1}, {"menu_text", "Kejadian 1-2"}},
                                        QJsonObject{{"id", 2}, {"title", "Mazmur 23"}, {"day", 2}, {"menu_text", "Mazmur 23"}}}}});

    AppRoot app(session.platform.services, AppRoot::StartValues{ThemeMode::System, true}, {});
    app.container().override(group_realtime_service::realtimeSettingsProvider,
                             std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
    RootViewWindow shown;
    QVERIFY2(shown.open(app, QSize(900, 800)), qPrintable(shown.error));
    QQuickWindow& window = shown.window;
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QmlNavigator* navigator = app.navigator();
    navigator->replaceAll(Route(routes::groupList));
    PageStackView* view = shown.stackView();
    QVERIFY(view);
    QTRY_VERIFY(!view->busy());

    // The list holds the focus: its first card, named with its unread messages.
    QTRY_COMPARE(focusedName(window), u"Grup Baca Pagi, 3 pesan belum dibaca"_s);
    QTest::keyClick(&window, Qt::Key_Down);
    QCOMPARE(focusedName(window), u"Grup Baca Malam"_s);
    QTest::keyClick(&window, Qt::Key_Up);
    QCOMPARE(focusedName(window), u"Grup Baca Pagi, 3 pesan belum dibaca"_s);

    // Enter opens the group, pushed; its page opens on its first reading.
    QTest::keyClick(&window, Qt::Key_Return);
    QTRY_COMPARE(navigator->depth(), 2);
    QTRY_VERIFY(!view->busy());
    QTRY_VERIFY2(focusedName(window).contains(u"Kejadian 1-2"_s), qPrintable(focusedName(window)));
    QTest::keyClick(&window, Qt::Key_Down);
    QVERIFY2(focusedName(window).contains(u"Mazmur 23"_s), qPrintable(focusedName(window)));
    QTest::keyClick(&window, Qt::Key_Up);
    QVERIFY2(focusedName(window).contains(u"Kejadian 1-2"_s), qPrintable(focusedName(window)));

    // The header's tabs move with the arrows, and Enter on one turns the
    // page to it.
    GroupDetailScreenState* state = groupPageIn(view->currentItem());
    QVERIFY(state);
    QQuickItem* readingsTab = qml_items::findByText(view->currentItem(), group_detail_screen::readingsTabLabel);
    QVERIFY(readingsTab);
    readingsTab->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Left);
    QVERIFY2(focusedName(window).startsWith(group_detail_screen::chatTabLabel), qPrintable(focusedName(window)));
    QTest::keyClick(&window, Qt::Key_Return);
    QTRY_COMPARE(state->currentTab(), 1);

    // Escape goes back to the list.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_COMPARE(navigator->depth(), 1);
}

QTEST_MAIN(GroupKeyboardTest)
#include "tst_group_keyboard.moc"
