// The group list in the root view, in a real window at 900x800, against the
// fake servers: a group opened while the sidebar leaves room for one pane is
// pushed; collapsing the sidebar to the rail makes room for two panes, closes
// the pushed page and shows the same group in the detail pane. Expanding the
// sidebar again leaves the list alone with the selection kept, and
// collapsing it once more shows the group beside the list again. The console
// stays quiet, the removed page's teardown included.
#include "fake_channel_server.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/layout/master_detail_layout.h"
#include "core/layout/master_detail_scope.h"
#include "core/layout/nav_rail_expanded_provider.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/navigation/route_pane.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using qml_items::findByText;

namespace {

const QString groupName = u"Grup Baca Pagi"_s;

QQuickItem* findCard(QQuickItem* root, const QString& groupId)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->isVisible() && child->property("groupId").toString() == groupId)
            return child;
        if (QQuickItem* found = findCard(child, groupId))
            return found;
    }
    return nullptr;
}

MasterDetailScope* findScope(QQuickItem* root)
{
    for (QQuickItem* child : root->childItems()) {
        if (auto* scope = qobject_cast<MasterDetailScope*>(child))
            return scope;
        if (MasterDetailScope* found = findScope(child))
            return found;
    }
    return nullptr;
}

void collectPanes(QQuickItem* root, QList<RoutePane*>& panes)
{
    for (QQuickItem* child : root->childItems()) {
        if (auto* pane = qobject_cast<RoutePane*>(child))
            panes << pane;
        collectPanes(child, panes);
    }
}

// The visible route pane standing in the list page (not in a pushed page).
RoutePane* detailPaneIn(QQuickItem* listPage)
{
    QList<RoutePane*> panes;
    collectPanes(listPage, panes);
    for (RoutePane* pane : panes) {
        if (pane->isVisible())
            return pane;
    }
    return nullptr;
}

// The pane shows a live, mounted group page with the group's name.
bool showsTheGroup(RoutePane* pane)
{
    if (!pane || !pane->pageItem() || !pane->pageItem()->isVisible())
        return false;
    auto* state = qobject_cast<GroupDetailScreenState*>(pane->screenState());
    return state && state->mounted() && findByText(pane->pageItem(), groupName) != nullptr;
}

} // namespace

class GroupListPanesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void thePushedGroupMovesIntoTheDetailPaneWhenTheSidebarCollapses();
};

void GroupListPanesTest::thePushedGroupMovesIntoTheDetailPaneWhenTheSidebarCollapses()
{
    SessionFixture session;
    FakeChannelServer channels;
    channels.start();
    channels.installAuthRoute(session.server, u"/api/v1/broadcasting/auth"_s);
    const RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                    session.server.baseUrl() + u"/api/v1"_s};
    session.server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}});
    session.server.onJson("GET", u"/api/v1/groups"_s, 200,
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 101},
                                                                      {"name", groupName},
                                                                      {"is_member", true},
                                                                      {"is_active", true},
                                                                      {"start_date", "2025-12-27"},
                                                                      {"unread_chat_count", 0}}}}});
    session.server.onJson("GET", u"/api/v1/groups/101"_s, 200,
                          QJsonObject{{"data", QJsonObject{{"id", 101},
                                                           {"name", groupName},
                                                           {"description", "Membaca Alkitab setiap pagi."},
                                                           {"start_date", "2025-12-27"},
                                                           {"members", QJsonArray{QJsonObject{{"user_id", 1}}}}}}});
    session.server.onJson("GET", u"/api/v1/groups/101/histories"_s, 200,
                          QJsonObject{{"data", QJsonArray{}}, {"current_page", 1}, {"last_page", 1}, {"total", 0},
                                      {"unread_chat_count", 0}});
    session.server.onJson("GET", u"/api/v1/readings"_s, 200,
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}, {"title", "Mazmur 23"}, {"day", 1}}}}});

    AppRoot app(session.platform.services, AppRoot::StartValues{ThemeMode::System, true}, {});
    app.container().override(group_realtime_service::realtimeSettingsProvider,
                             std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
    ConsoleCapture console;
    MessageRecorder recorder;
    RootViewWindow shown;
    QVERIFY2(shown.open(app, QSize(900, 800)), qPrintable(shown.error));
    QQuickWindow& window = shown.window;
    auto& sidebar = app.container().read(nav_rail_expanded_provider::navRailExpandedProvider);
    QVERIFY(sidebar.value());

    QmlNavigator* navigator = app.navigator();
    navigator->replaceAll(Route(routes::groupList));
    PageStackView* view = shown.stackView();
    QVERIFY(view);
    QTRY_VERIFY(!view->busy());
    QQuickItem* listPage = view->currentItem();
    QVERIFY(listPage);
    QTRY_VERIFY(findScope(listPage));
    MasterDetailLayoutState* layout = findScope(listPage)->layoutState();
    QVERIFY(layout);
    QVERIFY(!layout->twoPane());

    // One pane: the card pushes the group's page.
    QTRY_VERIFY(findCard(listPage, u"101"_s));
    QMetaObject::invokeMethod(findCard(listPage, u"101"_s), "clicked");
    QTRY_COMPARE(navigator->depth(), 2);
    QTRY_VERIFY(!view->busy());
    QVERIFY(layout->hasPushedDetail());
    QTRY_VERIFY(findByText(view->currentItem(), groupName));

    const auto shot = [&](const QString& name) {
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (!dir.isEmpty())
            window.grabWindow().save(QDir(dir).filePath(name + u".png"_s));
    };

    // The rail leaves room for two panes: the pushed page goes, the group
    // shows beside the list.
    runTask(sidebar.set(false));
    QTRY_VERIFY(layout->twoPane());
    QTRY_COMPARE(navigator->depth(), 1);
    QTRY_VERIFY(!view->busy());
    QCOMPARE(view->currentItem(), listPage);
    QVERIFY(!layout->hasPushedDetail());
    QCOMPARE(layout->selected().toString(), u"101"_s);
    QTRY_VERIFY2(showsTheGroup(detailPaneIn(listPage)), qPrintable(recorder.joined()));
    QCOMPARE(detailPaneIn(listPage)->hostPage(), navigator->currentPage());
    QTest::qWait(100);
    QVERIFY(showsTheGroup(detailPaneIn(listPage)));
    shot(u"group-list-two-panes-after-collapse"_s);

    // The sidebar again: the list alone, nothing pushed, the selection kept.
    runTask(sidebar.set(true));
    QTRY_VERIFY(!layout->twoPane());
    QTest::qWait(100);
    QCOMPARE(navigator->depth(), 1);
    QVERIFY(!detailPaneIn(listPage));
    QCOMPARE(layout->selected().toString(), u"101"_s);

    // And the rail once more: the kept selection shows beside the list.
    runTask(sidebar.set(false));
    QTRY_VERIFY(layout->twoPane());
    QTRY_VERIFY(showsTheGroup(detailPaneIn(listPage)));
    QCOMPARE(navigator->depth(), 1);

    // Nothing warns, the removed page's teardown included.
    QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.joined()));
    const QStringList others = console.lines.filter(QRegularExpression(u"^(?!\\[Pusher\\]|\\[Realtime\\])"_s));
    QVERIFY2(others.isEmpty(), qPrintable(others.join('\n')));
}

QTEST_MAIN(GroupListPanesTest)
#include "tst_group_list_panes.moc"
