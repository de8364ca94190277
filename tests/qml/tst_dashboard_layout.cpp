// The home page offscreen through its route, signed in over the fake
// servers: one column with a list on a compact window, the wide page with a
// grid from 600 on (two columns beside the rail at 900, three at 1300); the
// countdown of an invitation running out, uncapped badges, the day chip,
// the owner's chip; the invitation card opened by keyboard; both themes; no
// QML warning and no console line beyond the realtime client's on the way.
#include "console_capture.h"
#include "fake_channel_server.h"
#include "group_samples.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "features/group/data/group_realtime_service.h"
#include "main/app_root.h"
#include "test_platform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using group_samples::group;

// The visible items of that name in the item tree (delegates included).
QList<QQuickItem*> visibleNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> shown;
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            shown << child;
        shown << visibleNamed(child, name);
    }
    return shown;
}

} // namespace

class DashboardLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // An avatar's picture is round: the ring that hides its corners paints
    // nothing outside the avatar's square (it spilled over the invitation
    // card's edge), and on the card it takes the card's own colour.
    void anAvatarsPictureStaysInsideItsSquare()
    {
        QTemporaryDir dir;
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        const QString file = dir.filePath(QStringLiteral("face.png"));
        QVERIFY(picture.save(file));

        TestPlatform platform;
        AppRoot app(platform.services);
        QmlTextWindow view(&app);
        QQuickItem* root = view.load(R"qml(
import QtQuick
import Tavelin

Rectangle {
    property alias avatar: avatar
    color: "#00ff00"
    InitialsAvatar {
        id: avatar
        x: 40; y: 40
        diameter: 50
        ringColor: "#ff0000"
        initials: "MS"
    }
}
)qml",
                                     QUrl(QStringLiteral("qrc:/test/Avatar.qml")), {}, QSize(130, 130));
        QVERIFY2(root, qPrintable(view.warnings.join('\n')));
        auto* avatar = root->property("avatar").value<QQuickItem*>();
        avatar->setProperty("source", QUrl::fromLocalFile(file).toString());
        QTRY_VERIFY(avatar->property("showsPicture").toBool());
        QImage shot;
        QTRY_VERIFY((shot = view.window.grabWindow(), shot.pixelColor(65, 65) == QColor(0, 0, 255)));
        // Inside the square but outside the circle: the ring.
        QCOMPARE(shot.pixelColor(41, 41), QColor(255, 0, 0));
        // Just outside the square, on every side: the page.
        for (const QPoint outside : {QPoint(37, 65), QPoint(93, 65), QPoint(65, 37), QPoint(65, 93), QPoint(37, 37)})
            QCOMPARE(shot.pixelColor(outside), QColor(0, 255, 0));
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }

    void bodiesByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("columns");  // 0: the narrow list
        QTest::newRow("dashboard-400-light") << 400 << false << 0;
        QTest::newRow("dashboard-400-dark") << 400 << true << 0;
        QTest::newRow("dashboard-900-light") << 900 << false << 2;
        QTest::newRow("dashboard-1300-dark") << 1300 << true << 3;
    }
    void bodiesByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, columns);

        SessionFixture session;
        FakeChannelServer channels;
        channels.start();
        channels.installAuthRoute(session.server, QStringLiteral("/api/v1/broadcasting/auth"));
        const QDateTime now = session.platform.clock->now();
        session.server.onJson("GET", "/api/v1/groups", 200,
                              QJsonObject{{QStringLiteral("data"),
                                           QJsonArray{group(1, QStringLiteral("Grup Baca Pagi"), 150,
                                                            now.date().addDays(-2).toString(Qt::ISODate), true),
                                                      group(2, QStringLiteral("Pemuda Sion"), 0,
                                                            now.date().addDays(3).toString(Qt::ISODate), false),
                                                      group(3, QStringLiteral("Doa Malam"), 4,
                                                            now.date().toString(Qt::ISODate), false)}}});
        session.server.onJson(
            "GET", "/api/v1/groups/invitations/pending", 200,
            QJsonObject{{QStringLiteral("data"),
                         QJsonArray{QJsonObject{{QStringLiteral("invite_id"), 9},
                                                {QStringLiteral("group_id"), 4},
                                                {QStringLiteral("invited_by_name"), QStringLiteral("Yohanes Pratama")},
                                                {QStringLiteral("group_name"), QStringLiteral("Doa Subuh")},
                                                {QStringLiteral("expires_at"),
                                                 now.addSecs(90 * 60).toUTC().toString(Qt::ISODate)}}}}});
        session.server.onJson("GET", "/api/v1/user", 200, QJsonObject{{QStringLiteral("id"), 77}});
        session.server.onJson("GET", "/api/v1/readings", 200,
                              QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("day"), 1}}}}});
        session.platform.preferences->setValue(QStringLiteral("onboarding_seen_62812"), true);

        AppRoot app(session.platform.services);
        RealtimeSettings settings{QStringLiteral("http"), QStringLiteral("127.0.0.1"), channels.port(),
                                  channels.appKey(), session.server.baseUrl() + QStringLiteral("/api/v1")};
        app.container().override(group_realtime_service::realtimeSettingsProvider,
                                 std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        ConsoleCapture console;
        MessageRecorder recorder;

        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(width, 900)), qPrintable(shown.error));
        shown.setDark(dark);
        QQuickWindow& window = shown.window;
        QQuickItem* rootItem = shown.rootItem;

        app.navigator()->replaceAll(routes::to(DashboardArgs{QStringLiteral("Budi Santoso"), QStringLiteral("62812")}));
        PageStackView* view = shown.stackView();
        QVERIFY(view);
        QTRY_VERIFY(!view->busy());
        QTRY_COMPARE(visibleNamed(rootItem, QStringLiteral("groupTile")).size(), 3);
        // One menu day is due in the two groups that have started.
        QTRY_COMPARE(visibleNamed(rootItem, QStringLiteral("readingBadge")).size(), 2);
        QTRY_COMPARE(channels.subscriberCount(GroupRealtimeService::channelName(QStringLiteral("3"))), 1);

        if (columns == 0) {
            QCOMPARE(visibleNamed(rootItem, QStringLiteral("groupList")).size(), 1);
            QVERIFY(visibleNamed(rootItem, QStringLiteral("groupGrid")).isEmpty());
        } else {
            const auto grids = visibleNamed(rootItem, QStringLiteral("groupGrid"));
            QCOMPARE(grids.size(), 1);
            QCOMPARE(grids.first()->property("columns").toInt(), columns);
        }

        // Badges are printed in full; groups before their start have no chip.
        const auto chats = visibleNamed(rootItem, QStringLiteral("chatBadge"));
        QCOMPARE(chats.size(), 2);
        QStringList chips;
        for (QQuickItem* chip : visibleNamed(rootItem, QStringLiteral("dayChip")))
            chips << chip->childItems().first()->property("text").toString();
        chips.sort();
        QCOMPARE(chips, (QStringList{QStringLiteral("Hari ke-1"), QStringLiteral("Hari ke-3")}));

        // The countdown of the invitation that runs out within two hours.
        QCOMPARE(visibleNamed(rootItem, QStringLiteral("countdownRow")).size(), 1);
        QCOMPARE(visibleNamed(rootItem, QStringLiteral("countdown")).first()->childItems().size(), 8 + 1);

        const QImage shot = window.grabWindow();
        QVERIFY(!shot.isNull());
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png")));

        // The invitation card by keyboard: its page, and a reload on return.
        const int loads = session.server.countOf("GET", "/api/v1/groups");
        QQuickItem* card = visibleNamed(rootItem, QStringLiteral("invitationCard")).first();
        card->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE(app.navigator()->currentRoute().name, routes::invitationDetailBlank);
        QTRY_VERIFY(!view->busy());
        app.navigator()->pop();
        QTRY_COMPARE(session.server.countOf("GET", "/api/v1/groups"), loads + 1);
        QTRY_VERIFY(!view->busy());

        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.joined()));
        // The realtime client reports its connection; nothing else is said.
        const QStringList said = console.lines.filter(QRegularExpression(QStringLiteral("^(?!\\[(Pusher|Realtime)\\] )")));
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
    }
};

QTEST_MAIN(DashboardLayoutTest)
#include "tst_dashboard_layout.moc"
