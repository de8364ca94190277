// The group page in the root view, in a real window, against the fake
// server: pushed at 900 (with the app's frame) and as a detail pane at 1300,
// in both themes. The header's chat button moves the page view to the chat,
// whose list shows the newest entries at the bottom and reports them. No QML
// warning is allowed. With TAVELIN_SHOT_DIR set it saves a screenshot of the
// readings page and of the chat per case.
#include "console_capture.h"
#include "fake_channel_server.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList messages;
void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << text;
}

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

QQuickItem* findByText(QQuickItem* root, const QString& text)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->isVisible() && child->property("text").toString() == text)
            return child;
        if (QQuickItem* found = findByText(child, text))
            return found;
    }
    return nullptr;
}

} // namespace

class GroupDetailViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void showsTheGroupAndSwitchesToTheChat_data();
    void showsTheGroupAndSwitchesToTheChat();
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

    SessionFixture session;
    FakeChannelServer channels;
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

    AppRoot app(session.platform.services);
    app.container().override(group_realtime_service::realtimeSettingsProvider,
                             std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
    ConsoleCapture console;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(width, 800);
    QQmlComponent root(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
    QVERIFY2(root.isReady(), qPrintable(root.errorString()));
    std::unique_ptr<QObject> object(root.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}}));
    auto* rootItem = qobject_cast<QQuickItem*>(object.get());
    QVERIFY(rootItem);
    app.attachTheme(engine);
    auto* theme = engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
    QVERIFY(theme);
    theme->setMode(dark ? 2 : 1);
    rootItem->setParentItem(window.contentItem());
    rootItem->setSize(QSizeF(width, 800));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    app.navigator()->replaceAll(Route(routes::groupDetail, routes::to(GroupDetailArgs{u"7"_s, embedded}).arguments));
    auto* view = rootItem->findChild<PageStackView*>();
    QVERIFY(view);
    QTRY_VERIFY(!view->busy());
    QVERIFY2(view->currentItem(), qPrintable(console.lines.join('\n') + messages.join('\n')));
    auto* state = view->currentItem()->property("screenState").value<GroupDetailScreenState*>();
    QVERIFY(state);
    QTRY_VERIFY(!state->isLoading());
    QTRY_VERIFY(findByText(rootItem, u"Pemuda GKI Bandung"_s));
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
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    // The realtime client's own diagnostic lines aside, the console stays quiet.
    const QStringList others = console.lines.filter(QRegularExpression(u"^(?!\\[Pusher\\]|\\[Realtime\\])"_s));
    QVERIFY2(others.isEmpty(), qPrintable(others.join('\n')));
    theme->setMode(0);
}

QTEST_MAIN(GroupDetailViewTest)
#include "tst_group_detail_view.moc"
