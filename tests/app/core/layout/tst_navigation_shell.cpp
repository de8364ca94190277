// The navigation frame: destinations and their role rules, the rail and
// sidebar state, the drawer's user, the privacy link, sign-out, and the
// frame's views on a compact and a wider window.
#include "core/config/app_env.h"
#include "core/layout/app_destinations.h"
#include "core/layout/nav_rail_expanded_provider.h"
#include "core/layout/privacy_policy.h"
#include "core/layout/shell_states.h"
#include "core/layout/shell_user.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/qml_navigator.h"
#include "core/navigation/route_table.h"
#include "core/session/session_manager.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_object.h"
#include "main/app_route_registrations.h"
#include "test_platform.h"

#include <QDir>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reduces the destinations to their routes in the same order, so a comparison also catches an
// entry in the wrong place.
QStringList routesOf(const QList<AppDestination>& destinations)
{
    QStringList routes;
    for (const auto& destination : destinations)
        routes << destination.route;
    return routes;
}

// The three lists are in display order. The entries for admins, and after them those for
// developers, stand between the groups and the profile, so the position of the later entries
// depends on the role.
const QStringList openToAll{"/dashboard", "/alkitab", "/groups", "/profile", "/feedback"};
const QStringList forAdmins{"/dashboard", "/alkitab", "/groups", "/admin/menu-readings", "/admin/users", "/profile", "/feedback"};
const QStringList forDevelopers{"/dashboard",   "/alkitab", "/groups", "/admin/menu-readings", "/admin/users",
                                "/developer/system-parameters", "/developer/never-logged-in", "/profile", "/feedback"};

// A role that the test sets; none while "being read".
class GivenRole final : public UserRoleSource
{
public:
    // An empty optional means the role is not known, which differs from a known role that is an
    // empty text.
    std::optional<QString> role() const override { return value; }
    void set(std::optional<QString> role)
    {
        // The value is stored before the signal because a listener asks for the role again while
        // handling it.
        value = std::move(role);
        emit roleChanged();
    }
    std::optional<QString> value;
};

// Writes a session straight into the secure store. Nothing is announced, so call it before the
// state under test reads the store. The two spaces in the name are wanted: the initials must come
// out as AB all the same.
void storeUser(TestPlatform& platform, const QString& role)
{
    platform.secureStore->entries.insert(QStringLiteral("auth_token"), QStringLiteral("t0k3n"));
    platform.secureStore->entries.insert(QStringLiteral("user_name"), QStringLiteral("Ana  Budiman"));
    platform.secureStore->entries.insert(QStringLiteral("user_phone"), QStringLiteral("6281234567890"));
    platform.secureStore->entries.insert(QStringLiteral("user_role"), role);
}

// A frame state on a navigator whose page is the dashboard.
struct ShellFixture
{
    // The container is deliberately not attached here. The navigator always starts on the
    // dashboard, whatever route is given; the route only tells the frame which destination counts
    // as current.
    explicit ShellFixture(const QString& route = QStringLiteral("/dashboard"))
    {
        platform.navigator.startWith(Route(routes::dashboard));
        scaffold.setNavigatorObject(&platform.navigator);
        scaffold.setNoticeArea(&platform.notices);
        scaffold.setCurrentRoute(route);
    }

    // Attaching the container is a separate step so that a test can first store a user or override
    // a provider. An override made after the provider has been read is an error.
    void start() { scaffold.setContainer(platform.container.get()); }

    // Declared before the frame state so that it is destroyed after it; the state points to its
    // navigator, notices and container.
    TestPlatform platform;
    AdaptiveScaffoldState scaffold;
};

// The %1 is filled with the QML of a title bar or with the word null. The body adds one to
// bodiesMade when it is completed, so a count that stays at 1 proves that the same body was moved
// between layouts and not built again.
const char* harnessQml = R"(
import QtQuick
import QtQuick.Controls.Material
import Tavelin

Page {
    id: root
    property QtObject nav: null
    property string route: "/dashboard"
    property int bodiesMade: 0
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText
    font.family: Theme.bodyFont

    AdaptiveScaffold {
        objectName: "scaffold"
        anchors.fill: parent
        navigator: root.nav
        currentRoute: root.route
        appBar: %1

        Rectangle {
            anchors.fill: parent
            color: Theme.surfaceContainerLow
            Component.onCompleted: root.bodiesMade++
            Label {
                anchors.centerIn: parent
                text: "Isi halaman"
                color: Theme.onSurfaceVariant
            }
        }
    }
}
)";

// The page's title bar of the harness: a title in the bar's foreground.
const char* titleLabelQml = R"(Label {
            objectName: "pageTitle"
            leftPadding: 16
            verticalAlignment: Text.AlignVCenter
            text: "Dashboard"
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
        })";

// The frame inside a window of a given width, over the test platform.
struct ShellWindow
{
    // Prepares everything up to the QML itself, so a test can still store a user or set an
    // override before load. The title bar text is kept as a pointer and not copied, so it must
    // live until load has run.
    ShellWindow(int width, int height = 700, const char* appBarQml = titleLabelQml) : appBar(appBarQml)
    {
        app_routes::registerAppRoutes(routeTable);
        navigator.setEnvironment(platform.container.get(), &platform.notices, &routeTable);
        navigator.replaceAll(Route(routes::dashboard));
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Engine warnings are gathered as text so that a test can print them all together in its
        // final check.
        QObject::connect(view.engine(), &QQmlEngine::warnings, &view,
                         [this](const QList<QQmlError>& list) {
                             for (const auto& w : list)
                                 warnings << w.toString();
                         });
        view.resize(width, height);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
    }

    // Builds the harness and shows the window. It returns false when the QML has errors or its
    // root is not an item. Call it before scaffold or shell, which both go through root and find
    // it null until then.
    bool load()
    {
        QQmlComponent component(view.engine());
        component.setData(QString::fromUtf8(harnessQml).arg(QString::fromUtf8(appBar)).toUtf8(),
                          QUrl(QStringLiteral("qrc:/harness/Harness.qml")));
        if (!component.isReady()) {
            qWarning() << component.errorString();
            return false;
        }
        // The navigator is passed as an initial property, so it is in place before the bindings
        // and completion handlers first run. Setting it afterwards would let the frame start with
        // a null navigator.
        root = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("nav"), QVariant::fromValue<QObject*>(&navigator)}}));
        if (!root)
            return false;
        // The ready-made item becomes the window's content. From here the root follows the
        // window's size, which the tests use to cross the compact limit.
        view.setContent(QUrl(), nullptr, root);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    QObject* scaffold() const { return root->findChild<QObject*>(QStringLiteral("scaffold")); }
    // The frame's state is read from the QML object's own property, so it is the instance that
    // drives the visible view and not a second one.
    AdaptiveScaffoldState* shell() const
    {
        return qvariant_cast<AdaptiveScaffoldState*>(scaffold()->property("shellState"));
    }

    const char* appBar;
    // The members up to the navigator come before the view and are therefore destroyed after it,
    // so the QML scene never outlives the objects it refers to.
    TestPlatform platform;
    RouteTable routeTable;
    QmlNavigator navigator;
    QQuickView view;
    QQuickItem* root = nullptr;
    QStringList warnings;
};

// Every AppDrawerState shown anywhere in the window (drawers live in the
// window's overlay, not below the page).
QList<AppDrawerState*> drawerStates(QQuickView& view)
{
    // The search follows QObject parents below the window's content item and goes down all levels.
    // It gives an empty list while no drawer content exists, which the tests use as a check.
    return view.contentItem()->findChildren<AppDrawerState*>();
}

// The items shown below `top` (the visual tree, depth first).
QList<QQuickItem*> descendants(QQuickItem* top)
{
    // Each item is followed by everything below it before its next sibling. The walk uses visual
    // children, because an item's visual parent and its QObject parent need not be the same.
    QList<QQuickItem*> found;
    for (QQuickItem* child : top->childItems())
        found << child << descendants(child);
    return found;
}

QQuickItem* itemNamed(QQuickItem* top, const QString& name)
{
    // Gives the first match in that order, or null. Hidden items are found as well, since
    // visibility is not tested.
    for (QQuickItem* item : descendants(top)) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

// The visible items below `top` made from the QML component `type`, in
// visual order.
QList<QQuickItem*> itemsOfType(QQuickItem* top, const char* type)
{
    // The engine names the class of a QML component after its type, followed by an underscore and
    // a suffix. Matching the type with its underscore finds these and leaves out types whose name
    // merely begins the same way. Hidden items are dropped because both forms of a view may exist
    // at once.
    QList<QQuickItem*> found;
    for (QQuickItem* item : descendants(top)) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type) + u'_')
            && item->isVisible())
            found << item;
    }
    return found;
}

// An item without the property gives an empty text instead of being skipped, so the result has one
// entry for each item and the positions match.
QStringList textsOf(const QList<QQuickItem*>& items, const char* property)
{
    QStringList texts;
    for (QQuickItem* item : items)
        texts << item->property(property).toString();
    return texts;
}

// Each engine has its own singleton, so the theme must come from this view's engine to hold the
// colours that are on screen.
AppThemeObject* themeOf(QQuickView& view)
{
    return view.engine()->singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
}

// Looks at the first text item below the row. Testing by inheritance also covers a Label, which is
// a kind of text item. A row without text counts as not bold.
bool boldLabel(QQuickItem* row)
{
    for (const QQuickItem* child : descendants(row)) {
        if (child->inherits("QQuickText"))
            return child->property("font").value<QFont>().bold();
    }
    return false;
}

// The privacy row takes the normal colours; only sign-out is in the error
// colour, with a bold label.
void checkActionRows(QQuickItem* drawer, AppThemeObject* theme)
{
    // A failed check leaves this function alone and not the test that called it; the failure is
    // recorded and the caller goes on with its next line.
    auto* privacy = itemNamed(drawer, QStringLiteral("privacyItem"));
    auto* logout = itemNamed(drawer, QStringLiteral("logoutItem"));
    QVERIFY(privacy && logout);
    QCOMPARE(privacy->property("text").toString(), QStringLiteral("Kebijakan Privasi"));
    QCOMPARE(privacy->property("labelColor").value<QColor>(), theme->property("onSurface").value<QColor>());
    QCOMPARE(privacy->property("glyphColor").value<QColor>(), theme->property("onSurfaceVariant").value<QColor>());
    QVERIFY(!boldLabel(privacy));
    QCOMPARE(logout->property("text").toString(), QStringLiteral("Keluar"));
    QCOMPARE(logout->property("labelColor").value<QColor>(), theme->property("error").value<QColor>());
    QCOMPARE(logout->property("glyphColor").value<QColor>(), theme->property("error").value<QColor>());
    QVERIFY(boldLabel(logout));
    // If the theme used one colour for both, the checks above could not tell the two rows apart,
    // so the colours themselves must differ.
    QVERIFY(theme->property("error").value<QColor>() != theme->property("onSurface").value<QColor>());
}

} // namespace

class NavigationShellTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses the controls is loaded; later calls
        // have no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        app_fonts::registerBundledFonts();
    }

    // Any warning, a QML one above all, fails the test that caused it.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    // Role names are matched exactly. "Admin" with a capital, an unknown role and an empty one all
    // get the five open destinations, so a role that is not recognised gains nothing. A moderator
    // sees the same as a member.
    void destinationsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("developer") << "developer" << forDevelopers;
        QTest::newRow("admin") << "admin" << forAdmins;
        QTest::newRow("moderator") << "moderator" << openToAll;
        QTest::newRow("member") << "member" << openToAll;
        QTest::newRow("empty") << "" << openToAll;
        QTest::newRow("capitalised Admin") << "Admin" << openToAll;
        QTest::newRow("unknown") << "superuser" << openToAll;
    }
    void destinationsByRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, routes);
        QCOMPARE(routesOf(app_destinations::destinationsFor(role)), routes);
    }

    void destinationTable()
    {
        const auto& all = app_destinations::appDestinations();
        QCOMPARE(all.size(), 9);
        // The labels, the page names and the table are matched by position, so a new or moved
        // destination needs the same change in both lists and in the count above.
        const QStringList labels{"Dashboard",        "Alkitab",     "Grup TVL",     "Menu Bacaan", "Pengguna",
                                 "Parameter Sistem", "Belum Pernah Login", "Profil Saya", "Kritik & Saran"};
        const QStringList pages{routes::dashboard,   routes::alkitab,        routes::groupList,
                                routes::menuBacaan,  routes::adminUserManagement, routes::systemParameter,
                                routes::neverLoggedIn, routes::profile,      routes::feedbackList};
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(all.at(i).label, labels.at(i));
            QCOMPARE(all.at(i).builder(), Route(pages.at(i)));
            // The selected state must look different, so the two icon names may not be equal, and
            // both files must exist in the bundled resources.
            QVERIFY(all.at(i).icon != all.at(i).selectedIcon);
            QVERIFY(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(all.at(i).icon)));
            QVERIFY(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(all.at(i).selectedIcon)));
            // A page finds its own destination back by its route name.
            QCOMPARE(app_destinations::routeOfPage(pages.at(i)), all.at(i).route);
        }
        // The login page is no destination, and the lookup answers with an empty text.
        QCOMPARE(app_destinations::routeOfPage(routes::login), QString());
    }

    void choosingADestinationReplacesThePage()
    {
        TestPlatform platform;
        platform.navigator.startWith(Route(routes::dashboard));
        const auto* groups = app_destinations::find(QStringLiteral("/groups"));
        const auto* dashboard = app_destinations::find(QStringLiteral("/dashboard"));
        QVERIFY(groups && dashboard);

        // The current route is passed in by the caller. When it equals the chosen destination
        // nothing happens, so a page is not rebuilt by choosing it again.
        app_destinations::goToDestination(platform.navigator, *dashboard, QStringLiteral("/dashboard"));
        QVERIFY(platform.navigator.operations.isEmpty());

        // Replacing keeps the depth at 1. Pushing would grow the stack with each choice and make
        // going back walk through old destinations.
        app_destinations::goToDestination(platform.navigator, *groups, QStringLiteral("/dashboard"));
        QCOMPARE(platform.navigator.kinds(), QStringList{QStringLiteral("replace")});
        QCOMPARE(platform.navigator.operations.last().route, Route(routes::groupList));
        QCOMPARE(platform.navigator.operations.last().transition, Transition::None);
        QCOMPARE(platform.navigator.depth(), 1);
    }

    // The rail: the page's destination is selected; from the rail a page
    // changes without a transition, from a compact drawer with the standard
    // one; the current destination does nothing.
    void railAndDrawerChoices()
    {
        ShellFixture f;
        f.start();
        QCOMPARE(f.scaffold.selectedIndex(), 0);
        f.scaffold.choose(0);
        QVERIFY(f.platform.navigator.operations.isEmpty());
        // The index counts in the list shown for the role. No user is stored, so this is the
        // five-entry list, with the groups at 2.
        f.scaffold.choose(2);
        QCOMPARE(f.platform.navigator.operations.last().route, Route(routes::groupList));
        QCOMPARE(f.platform.navigator.operations.last().transition, Transition::None);

        // The second argument says that the choice comes from the drawer, which selects the
        // standard transition.
        f.scaffold.goToRoute(QStringLiteral("/profile"), true);
        QCOMPARE(f.platform.navigator.operations.last().route, Route(routes::profile));
        QCOMPARE(f.platform.navigator.operations.last().transition, Transition::Standard);
        const int before = f.platform.navigator.operations.size();
        // The frame still holds the dashboard as its current route, because the fixture set it
        // once and the navigator's replacements do not update it. Going there is therefore no
        // change, and index 99 lies outside the list and is ignored.
        f.scaffold.goToRoute(QStringLiteral("/dashboard"), true);
        f.scaffold.choose(99);
        QCOMPARE(f.platform.navigator.operations.size(), before);
    }

    void aPageThatIsNoDestinationSelectsNothing()
    {
        // The route begins like the groups destination but is not equal to it. Only an exact match
        // selects an entry, so the index is -1.
        ShellFixture f(QStringLiteral("/groups/42"));
        f.start();
        QCOMPARE(f.scaffold.selectedIndex(), -1);
    }

    // While the role is read the rail shows the five open destinations; it
    // follows the role holder afterwards.
    void railFollowsTheRole()
    {
        ShellFixture f;
        auto role = std::make_shared<GivenRole>();
        // The override must come before start, which reads the role. The pointer is converted to
        // the interface type that the provider holds, while the test keeps its own to change the
        // role later.
        f.platform.container->override(shell_user::userRoleSourceProvider, std::shared_ptr<UserRoleSource>(role));
        f.start();
        QCOMPARE(f.scaffold.destinations()->count(), 5);
        // An unknown role is treated as member, so the rail has a usable list from the start.
        QCOMPARE(f.scaffold.role(), QStringLiteral("member"));
        role->set(QStringLiteral("developer"));
        QCOMPARE(f.scaffold.destinations()->count(), 9);
        role->set(QStringLiteral("moderator"));
        QCOMPARE(f.scaffold.destinations()->count(), 5);
        role->set(QStringLiteral("admin"));
        QCOMPARE(f.scaffold.destinations()->count(), 7);
        // The selection is found by route in the new list. The dashboard is first for every role
        // here, so it stays at 0.
        QCOMPARE(f.scaffold.selectedIndex(), 0);
        // Losing the role must also take away the admin entries; keeping the last known list would
        // leave them on show.
        role->set(std::nullopt);  // could not be read
        QCOMPARE(f.scaffold.destinations()->count(), 5);
    }

    // An admin signs out and a member signs in: five destinations again.
    void signOutOfAnAdminThenAMember()
    {
        ShellFixture f;
        storeUser(f.platform, QStringLiteral("admin"));
        f.start();
        // The stored role is read asynchronously, so the seven admin entries appear only after the
        // event loop has run.
        QTRY_COMPARE(f.scaffold.destinations()->count(), 7);

        f.scaffold.logout();
        // Sign-out also runs asynchronously. The removed token is waited for first, then the
        // fallback to five entries; the notice must appear exactly once, and the whole page stack
        // is replaced.
        QTRY_VERIFY(!f.platform.secureStore->entries.contains(QStringLiteral("auth_token")));
        QTRY_COMPARE(f.scaffold.destinations()->count(), 5);
        QCOMPARE(f.platform.notices.texts(), QStringList{QStringLiteral("Anda berhasil keluar.")});
        QVERIFY(f.platform.navigator.kinds().contains(QStringLiteral("replaceAll")));

        storeUser(f.platform, QStringLiteral("member"));
        // The second sign-in uses a new platform and frame state, so nothing of the admin's role
        // can be carried over in memory.
        ShellFixture next;
        storeUser(next.platform, QStringLiteral("member"));
        next.start();
        // Before the store is read the role is already member with five entries. The queue is
        // flushed first so that the checks see the role that was read and not that starting value.
        flushQueuedCalls();
        QTRY_COMPARE(next.scaffold.role(), QStringLiteral("member"));
        QCOMPARE(next.scaffold.destinations()->count(), 5);
    }

    void sidebarToggleIsStored()
    {
        ShellFixture f;
        f.start();
        QVERIFY(!f.scaffold.sidebar());
        QSignalSpy changed(&f.scaffold, &AdaptiveScaffoldState::sidebarChanged);
        // One toggle gives one signal, and the preference holds the new value as soon as the call
        // returns.
        f.scaffold.toggleSidebar();
        QVERIFY(f.scaffold.sidebar());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.platform.preferences->values.value(QStringLiteral("nav_rail_expanded")), QVariant(true));
    }

    // The button's corner over a body area (the rail's 81 pixels left of it
    // on a wide window), for a 56 x 40 button, 16 from the edges.
    void floatingButtonMovesOffTheNavigation_data()
    {
        // The height is the same in all rows: 600 - 40 - 16 = 544. On a width of 900 the body
        // starts at 81 and is 819 wide, so the end position is 81 + 819 - 56 - 16 = 828 and the
        // centre is 81 + 763 / 2 = 462.5.
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QPointF>("corner");
        using S = AdaptiveScaffoldState;
        QTest::newRow("start, compact: stays") << 590.0 << int(S::StartFloat) << int(S::StartFloat) << QPointF(16, 544);
        // A start position on a wide window would put the button next to the rail, so it is turned
        // into the end position and gets the same corner as a request for the end.
        QTest::newRow("start, wide: moves to the end")
            << 900.0 << int(S::StartFloat) << int(S::EndFloat) << QPointF(81 + 819 - 56 - 16, 544);
        QTest::newRow("centre, wide: kept")
            << 900.0 << int(S::CenterFloat) << int(S::CenterFloat) << QPointF(81 + (819 - 56) / 2.0, 544);
        QTest::newRow("end, wide: kept") << 900.0 << int(S::EndFloat) << int(S::EndFloat) << QPointF(81 + 819 - 72, 544);
        QTest::newRow("end, compact") << 590.0 << int(S::EndFloat) << int(S::EndFloat) << QPointF(590 - 72, 544);
    }
    void floatingButtonMovesOffTheNavigation()
    {
        QFETCH(qreal, width);
        QFETCH(int, requested);
        QFETCH(int, expected);
        QFETCH(QPointF, corner);
        AdaptiveScaffoldState state;
        // The location depends on the window width alone, so the state needs neither a container
        // nor a navigator here.
        state.setWindowWidth(width);
        QCOMPARE(state.fabLocation(requested), expected);
        // The body's rectangle must agree with the width given to the state: the whole window
        // below 600, otherwise what remains right of the navigation.
        const QRectF body = width < 600 ? QRectF(0, 0, width, 600) : QRectF(81, 0, width - 81, 600);
        QCOMPARE(state.fabPosition(requested, body, QSizeF(56, 40)), corner);
    }

    // In the sidebar a choice acts at once (a destination without a
    // transition). In the drawer the drawer closes first: a destination's
    // page comes once it has closed, with the standard transition; the
    // privacy page and sign-out start at once.
    void drawerChoicesCloseTheDrawerFirst_data()
    {
        // The expected lines are given twice: before the drawer reports that it has closed, and
        // after. The second list repeats the first, since the record only grows. A sidebar choice
        // asks for no closing, so its close count is 0.
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("closeRequests");
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("afterClosing");
        const QString privacy = QStringLiteral("open https://tavelin.example/privacy");
        const QStringList signedOut{"replaceAll LoginScreen none", "notice Anda berhasil keluar."};
        using L = QStringList;
        QTest::newRow("drawer: destination") << false << "groups" << 1 << L{} << L{"replace GroupListScreen standard"};
        QTest::newRow("drawer: current destination") << false << "dashboard" << 1 << L{} << L{};
        QTest::newRow("drawer: privacy") << false << "privacy" << 1 << L{privacy} << L{privacy};
        QTest::newRow("drawer: sign-out") << false << "logout" << 1 << signedOut << signedOut;
        QTest::newRow("sidebar: destination") << true << "groups" << 0 << L{"replace GroupListScreen none"}
                                              << L{"replace GroupListScreen none"};
        QTest::newRow("sidebar: current destination") << true << "dashboard" << 0 << L{} << L{};
        QTest::newRow("sidebar: privacy") << true << "privacy" << 0 << L{privacy} << L{privacy};
        QTest::newRow("sidebar: sign-out") << true << "logout" << 0 << signedOut << signedOut;
    }
    void drawerChoicesCloseTheDrawerFirst()
    {
        QFETCH(bool, embedded);
        QFETCH(QString, choice);
        QFETCH(int, closeRequests);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, afterClosing);
        // The environment is shared by the whole program. It is reset at the start as well as at
        // the end, because a failing check leaves the test before the last line is reached.
        AppEnv::reset();
        AppEnv::loadFromText("WEB_BASE_URL=https://tavelin.example\n");
        ShellFixture f;
        storeUser(f.platform, QStringLiteral("member"));
        f.start();
        AppDrawerState drawer;
        drawer.setNavigatorObject(&f.platform.navigator);
        drawer.setNoticeArea(&f.platform.notices);
        drawer.setContainer(f.platform.container.get());
        drawer.setCurrentRoute(QStringLiteral("/dashboard"));
        drawer.setEmbedded(embedded);
        // What the frame's view connects.
        connect(&drawer, &AppDrawerState::chosenInDrawer, &f.scaffold, &AdaptiveScaffoldState::chooseInDrawer);
        QSignalSpy closeRequested(&f.scaffold, &AdaptiveScaffoldState::closeDrawerRequested);
        // Turns what happened into lines of text. The order is fixed by kind, first navigation,
        // then opened addresses, then notices, and says nothing about which came first in time.
        const auto observed = [&] {
            QStringList lines;
            for (const auto& op : f.platform.navigator.operations)
                lines << op.kind + u' ' + op.route.name + u' '
                             + (op.transition == Transition::Standard ? u"standard"_qs : u"none"_qs);
            for (const QUrl& url : f.platform.urlLauncher->opened)
                lines << u"open "_qs + url.toString();
            for (const QString& text : f.platform.notices.texts())
                lines << u"notice "_qs + text;
            return lines;
        };

        // Index 2 is the groups entry and 0 the dashboard, which is also the current route in this
        // test.
        if (choice == u"groups")
            drawer.choose(2);
        else if (choice == u"dashboard")
            drawer.choose(0);
        else if (choice == u"privacy")
            drawer.choosePrivacyPolicy();
        else
            drawer.chooseLogout();
        // The lists are joined into one text so that a failure prints them readably. The
        // comparison retries because sign-out finishes asynchronously.
        QTRY_COMPARE(observed().join(u" | "), atOnce.join(u" | "));
        QCOMPARE(closeRequested.count(), closeRequests);
        // There is no view here, so the test itself reports that the drawer has closed. That
        // report is what releases a waiting destination.
        f.scaffold.drawerClosed();
        QTRY_COMPARE(observed().join(u" | "), afterClosing.join(u" | "));
        // The waiting destination must be used up by the first report. If it were kept, this
        // second one would add another replace line.
        f.scaffold.drawerClosed();  // a second report changes nothing
        QCOMPARE(observed().join(u" | "), afterClosing.join(u" | "));
        AppEnv::reset();
    }

    // The brand title bar (with the menu button) on a compact window only;
    // a wider one shows the page's title bar as it is, or none.
    void titleBarByWindowSize_data()
    {
        // The brand bar goes with a compact window, with or without a bar from the page. The one
        // row without any header is a wide window whose page brings none.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withAppBar");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("brand");
        QTest::newRow("compact with the page's bar") << 590 << true << true << true;
        QTest::newRow("compact without one") << 590 << false << true << true;
        QTest::newRow("rail with the page's bar") << 900 << true << true << false;
        QTest::newRow("rail without one") << 900 << false << false << false;
        QTest::newRow("sidebar width with the page's bar") << 1300 << true << true << false;
    }
    void titleBarByWindowSize()
    {
        QFETCH(int, width);
        QFETCH(bool, withAppBar);
        QFETCH(bool, shown);
        QFETCH(bool, brand);
        // The word null is put into the harness in place of a title bar, so the page's appBar
        // property is really null and not an empty item.
        ShellWindow w(width, 700, withAppBar ? titleLabelQml : "null");
        QVERIFY(w.load());
        auto* header = qvariant_cast<QQuickItem*>(w.scaffold()->property("header"));
        // Where no header is expected the test ends here, since the remaining checks all look
        // inside it.
        QCOMPARE(header != nullptr, shown);
        if (!header)
            return;
        QCOMPARE(header->objectName(), QStringLiteral("titleBar"));
        // The brand fill is the header's background. The object exists in both forms, so its
        // visibility is what tells them apart.
        auto* background = qvariant_cast<QQuickItem*>(header->property("background"));
        QCOMPARE(background->isVisible(), brand);
        const QStringList menuButtons = textsOf(itemsOfType(header, "ToolButton"), "text");
        QCOMPARE(menuButtons.size(), brand ? 1 : 0);
        auto* title = itemNamed(header, QStringLiteral("pageTitle"));
        QCOMPARE(title != nullptr, withAppBar);
        const qreal titleHeight = title ? title->implicitHeight() : 0;
        // The brand bar is at least 48 high and grows with a taller title. On a wide window the
        // header takes the title's own height without a minimum.
        QCOMPARE(header->height(), brand ? std::max<qreal>(48, titleHeight) : titleHeight);
        if (title) {
            // The title keeps the colour it inherits: on the brand fill the
            // brand's text colour, otherwise the page's.
            AppThemeObject* theme = themeOf(w.view);
            QCOMPARE(title->property("color").value<QColor>(),
                     theme->property(brand ? "onBrand" : "bodyText").value<QColor>());
        }
    }

    // The drawer shows the user signed in during this run as it is;
    // otherwise the stored fields, with fallbacks for missing ones.
    void drawerUser_data()
    {
        // In the first row an admin is stored as well, which shows that the user signed in during
        // this run wins: 9 developer destinations and not 7. The last row takes its initials, PT,
        // from the fallback name.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<int>("destinations");
        QTest::addColumn<QString>("picture");
        QTest::newRow("signed in this run") << true << true << "Dewi Lestari" << "628111" << "DL" << 9
                                            << "https://cdn.example/p.png";
        QTest::newRow("stored session") << false << true << "Ana  Budiman" << "6281234567890" << "AB" << 7 << "";
        QTest::newRow("nothing stored") << false << false << "Pengguna Tavelin" << "-" << "PT" << 5 << "";
    }
    void drawerUser()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, stored);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, initials);
        QFETCH(int, destinations);
        QFETCH(QString, picture);
        TestPlatform platform;
        if (stored)
            storeUser(platform, QStringLiteral("admin"));
        if (signedIn) {
            // The provider is overridden before the drawer gets the container. The lambda holds
            // its own copy of the user, so it stays valid after this block ends.
            SessionUser user;
            user.name = QStringLiteral("Dewi Lestari");
            user.phone = QStringLiteral("628111");
            user.role = QStringLiteral("developer");
            user.profilePicture = QStringLiteral("https://cdn.example/p.png");
            platform.container->override(shell_user::signedInUserProvider,
                                         std::make_shared<shell_user::SignedInUser>([user] { return user; }));
        }
        platform.version->versionText = QStringLiteral("1.4.2");
        platform.version->buildText = QStringLiteral("37");
        AppDrawerState drawer;
        // The drawer must be usable before it has a container: an empty role gives the five open
        // entries, and the footer shows the name without a version.
        QCOMPARE(drawer.destinations()->count(), 5);  // role "" before reading
        QCOMPARE(drawer.footer(), QStringLiteral("Tavelin"));
        drawer.setContainer(platform.container.get());
        drawer.loadUserInfo();
        // The name is waited for and the other fields are then compared without waiting, so they
        // must be filled by the time the name is.
        QTRY_COMPARE(drawer.name(), name);
        QCOMPARE(drawer.phone(), phone);
        QCOMPARE(drawer.initials(), initials);
        QCOMPARE(drawer.destinations()->count(), destinations);
        QCOMPARE(drawer.pictureUrl(), picture);
        QCOMPARE(drawer.footer(), QStringLiteral("Tavelin v1.4.2 (37)"));
    }

    void drawerPictureOnlyFromTheWeb_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Addresses with http or https are passed on unchanged. Other schemes, such as a local
        // file or a bundled resource, give an empty address, so a stored value cannot make the
        // drawer show local content.
        QTest::newRow("https") << "https://cdn.example/a.jpg" << "https://cdn.example/a.jpg";
        QTest::newRow("http") << "http://cdn.example/a.jpg" << "http://cdn.example/a.jpg";
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("resource") << "qrc:/icons/menu.svg" << "";
        QTest::newRow("empty") << "" << "";
    }
    void drawerPictureOnlyFromTheWeb()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestPlatform platform;
        storeUser(platform, QStringLiteral("member"));
        platform.secureStore->entries.insert(QStringLiteral("user_profile_picture"), stored);
        AppDrawerState drawer;
        drawer.setContainer(platform.container.get());
        drawer.loadUserInfo();
        // The picture address is empty before loading too. Waiting for the name proves that the
        // store has been read, so an empty address below is the result of the filter.
        QTRY_COMPARE(drawer.name(), QStringLiteral("Ana  Budiman"));
        QCOMPARE(drawer.pictureUrl(), shown);
    }

    // A stored user that cannot be read shows the fallbacks.
    void unreadableStoredUserShowsFallbacks()
    {
        TestPlatform platform;
        storeUser(platform, QStringLiteral("admin"));
        // The admin's data is present, but reading it fails. The role must then fall back to
        // member, because a failed read may not leave admin entries on show.
        platform.secureStore->failOn(InMemorySecureStore::Operation::Read);
        AppDrawerState drawer;
        drawer.setContainer(platform.container.get());
        drawer.loadUserInfo();
        QTRY_COMPARE(drawer.name(), QStringLiteral("Pengguna Tavelin"));
        QCOMPARE(drawer.phone(), QStringLiteral("-"));
        QCOMPARE(drawer.role(), QStringLiteral("member"));
        QCOMPARE(drawer.initials(), QStringLiteral("PT"));
    }

    void embeddedDrawerChangesThePageAtOnce()
    {
        TestPlatform platform;
        platform.navigator.startWith(Route(routes::dashboard));
        AppDrawerState drawer;
        drawer.setNavigatorObject(&platform.navigator);
        drawer.setContainer(platform.container.get());
        drawer.setCurrentRoute(QStringLiteral("/dashboard"));
        // Nothing is connected to the drawer's signal in this test, so the choice goes no further
        // and the navigator stays untouched.
        drawer.choose(1);  // not embedded: the frame closes the drawer first
        QVERIFY(platform.navigator.operations.isEmpty());
        drawer.setEmbedded(true);
        // The embedded drawer also ignores the current destination. The one after it then acts at
        // once, inside the call.
        drawer.choose(0);
        QVERIFY(platform.navigator.operations.isEmpty());
        drawer.choose(1);
        QCOMPARE(platform.navigator.operations.last().route, Route(routes::alkitab));
        QCOMPARE(platform.navigator.operations.last().transition, Transition::None);
    }

    // The page is opened only when the configured base is a web address and the system says that
    // it can open it. Otherwise nothing is opened, and in none of the three rows does the user get
    // a notice.
    void privacyPolicyOpensInTheBrowser_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<QString>("opened");
        QTest::newRow("configured") << QByteArray("WEB_BASE_URL=https://tavelin.example\n") << true
                                    << "https://tavelin.example/privacy";
        QTest::newRow("system cannot open it") << QByteArray("WEB_BASE_URL=https://tavelin.example\n") << false << "";
        QTest::newRow("not a web address") << QByteArray("WEB_BASE_URL=javascript:alert(1)\n") << true << "";
    }
    void privacyPolicyOpensInTheBrowser()
    {
        QFETCH(QByteArray, env);
        QFETCH(bool, canOpen);
        QFETCH(QString, opened);
        AppEnv::reset();
        AppEnv::loadFromText(env);
        ShellFixture f;
        f.start();
        // The launcher's answer is prepared before the request, because the policy asks it whether
        // the address can be opened.
        f.platform.urlLauncher->canOpenResult = canOpen;
        f.scaffold.openPrivacyPolicy();
        flushQueuedCalls();
        QCOMPARE(f.platform.urlLauncher->opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(f.platform.urlLauncher->opened.first(), QUrl(opened));
        QVERIFY(f.platform.notices.shown.empty());
        AppEnv::reset();
    }

    void privacyPolicyWithoutConfigurationDoesNothing()
    {
        // After the reset there is no base address, so no privacy address can be built and the
        // launcher must not be called.
        AppEnv::reset();
        ShellFixture f;
        f.start();
        f.scaffold.openPrivacyPolicy();
        flushQueuedCalls();
        QVERIFY(f.platform.urlLauncher->opened.isEmpty());
    }

    // On a 590-wide window the frame is a page with the drawer, closed at
    // first; opened, it shows the user and the destinations. At 600 it
    // switches to the rail and the body stays the same item.
    void compactWindowUsesTheDrawer()
    {
        // 590 is below the limit of 600, so the frame starts in its compact form.
        ShellWindow w(590);
        storeUser(w.platform, QStringLiteral("member"));
        QVERIFY(w.load());
        QObject* scaffold = w.scaffold();
        QVERIFY(scaffold);
        QVERIFY(scaffold->property("compact").toBool());
        QVERIFY(!scaffold->property("drawerOpen").toBool());
        // The drawer's content is made when the drawer is first opened, so no drawer state exists
        // before that.
        QVERIFY(drawerStates(w.view).isEmpty());
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty()) {
            // The pause lets the scene settle before the picture is taken; it is skipped in a
            // normal run, where the variable is not set.
            QTest::qWait(300);
            w.view.grabWindow().save(QDir(dir).filePath(QStringLiteral("shell-590-drawer-closed.png")));
        }

        QMetaObject::invokeMethod(scaffold, "openDrawer");
        QTRY_VERIFY(scaffold->property("drawerOpen").toBool());
        // The content appears some time after the drawer is asked to open, hence the retry before
        // the first entry is taken.
        QTRY_COMPARE(drawerStates(w.view).size(), 1);
        AppDrawerState* drawer = drawerStates(w.view).first();
        QVERIFY(!drawer->embedded());
        QTRY_COMPARE(drawer->name(), QStringLiteral("Ana  Budiman"));
        QCOMPARE(drawer->destinations()->count(), 5);
        QCOMPARE(drawer->selectedIndex(), 0);
        // The state object is created inside the drawer's QML item, so its parent leads to the
        // visible rows.
        auto* drawerItem = qobject_cast<QQuickItem*>(drawer->parent());
        QTRY_COMPARE(textsOf(itemsOfType(drawerItem, "DrawerMenuItem"), "text"),
                     (QStringList{"Dashboard", "Alkitab", "Grup TVL", "Profil Saya", "Kritik & Saran",
                                  "Kebijakan Privasi", "Keluar"}));
        checkActionRows(drawerItem, themeOf(w.view));
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty()) {
            QTest::qWait(400);
            w.view.grabWindow().save(QDir(dir).filePath(QStringLiteral("shell-590-drawer-open.png")));
        }

        // Widening to exactly 600 must both leave the compact form and close the open drawer. The
        // count of 1 after each resize shows that the body survives the change in both directions.
        w.view.resize(600, 700);
        QTRY_VERIFY(!scaffold->property("compact").toBool());
        QTRY_VERIFY(!scaffold->property("drawerOpen").toBool());
        QCOMPARE(w.root->property("bodiesMade").toInt(), 1);
        w.view.resize(590, 700);
        QTRY_VERIFY(scaffold->property("compact").toBool());
        QCOMPARE(w.root->property("bodiesMade").toInt(), 1);

        // A destination chosen in the drawer: the drawer closes, then the
        // page changes.
        QMetaObject::invokeMethod(scaffold, "openDrawer");
        QTRY_COMPARE(drawerStates(w.view).size(), 1);
        QObject* drawerPopup = nullptr;
        // The drawer is a popup and not a visual item, so it cannot be found by the item walk. Its
        // class is internal to Qt Quick, so it is recognised by name.
        for (QObject* child : scaffold->findChildren<QObject*>()) {
            if (child->inherits("QQuickDrawer"))
                drawerPopup = child;
        }
        QVERIFY(drawerPopup);
        // The drawer has to be fully open before the choice, so that there is a closing phase in
        // which to see the old page.
        QTRY_VERIFY(drawerPopup->property("opened").toBool());
        drawerStates(w.view).first()->choose(2);
        // These two checks run directly after the choice, without the event loop: the drawer has
        // begun to close and the page is still the dashboard.
        QVERIFY(!drawerPopup->property("opened").toBool());
        QCOMPARE(w.navigator.currentRouteName(), routes::dashboard);
        QTRY_VERIFY(!scaffold->property("drawerOpen").toBool());
        // Compared without a retry on purpose: once the frame reports the drawer as closed, the
        // page must already have changed.
        QCOMPARE(w.navigator.currentRouteName(), routes::groupList);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // A wide window shows the rail or the sidebar by the preference; the
    // sidebar holds the embedded drawer. Screenshots are written when
    // TAVELIN_SHOT_DIR names a folder.
    void wideWindowShowsRailOrSidebar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("dark");
        // Two themes, two widths and two navigation forms make eight rows. The row's name is also
        // used as the name of its screenshot, so it must be unique and fit for a file name.
        for (const bool dark : {false, true}) {
            for (const int width : {900, 1300}) {
                for (const bool sidebar : {false, true}) {
                    const QString name = QStringLiteral("shell-%1-%2-%3")
                                             .arg(width)
                                             .arg(sidebar ? QStringLiteral("sidebar") : QStringLiteral("rail"))
                                             .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                    QTest::newRow(qPrintable(name)) << width << sidebar << dark;
                }
            }
        }
    }
    void wideWindowShowsRailOrSidebar()
    {
        QFETCH(int, width);
        QFETCH(bool, sidebar);
        QFETCH(bool, dark);
        ShellWindow w(width, 800);
        storeUser(w.platform, QStringLiteral("admin"));
        // The preference is set before load, because the frame reads it when it is built.
        w.platform.container->override(nav_rail_expanded_provider::initialNavRailExpandedProvider,
                                       std::make_shared<bool>(sidebar));
        QVERIFY(w.load());
        const int typeId = qmlTypeId("Tavelin", 1, 0, "Theme");
        auto* theme = w.view.engine()->singletonInstance<AppThemeObject*>(typeId);
        QVERIFY(theme);
        // 2 selects the dark theme and 1 the light one, so the result does not depend on the
        // system's own setting.
        theme->setMode(dark ? 2 : 1);

        QObject* scaffold = w.scaffold();
        QVERIFY(!scaffold->property("compact").toBool());
        AdaptiveScaffoldState* shell = w.shell();
        QVERIFY(shell);
        QCOMPARE(shell->sidebar(), sidebar);
        // The seven entries appear once the stored admin role has been read; the checks on rows
        // and labels below rely on that.
        QTRY_COMPARE(shell->destinations()->count(), 7);
        QCOMPARE(shell->selectedIndex(), 0);
        const QStringList adminLabels{"Dashboard", "Alkitab",     "Grup TVL",      "Menu Bacaan",
                                      "Pengguna",  "Profil Saya", "Kritik & Saran"};
        if (sidebar) {
            // The sidebar is the drawer's content placed in the page, so exactly one drawer state
            // must exist, marked as embedded. With the rail there is none.
            QTRY_COMPARE(drawerStates(w.view).size(), 1);
            QVERIFY(drawerStates(w.view).first()->embedded());
            auto* panel = qobject_cast<QQuickItem*>(drawerStates(w.view).first()->parent());
            QVERIFY(panel);
            QCOMPARE(panel->width(), 280.0);
            QTRY_COMPARE(drawerStates(w.view).first()->destinations()->count(), 7);
            // The two action rows follow the destinations, and the comparison covers the order as
            // well.
            const QStringList rows = adminLabels + QStringList{"Kebijakan Privasi", "Keluar"};
            QTRY_COMPARE(textsOf(itemsOfType(panel, "DrawerMenuItem"), "text"), rows);
            checkActionRows(panel, theme);
        } else {
            QCOMPARE(drawerStates(w.view).size(), 0);
            // The rail's entries, then its privacy and sign-out buttons.
            const QList<QQuickItem*> buttons = itemsOfType(w.root, "ToolButton");
            QStringList tooltips;
            for (QQuickItem* button : buttons) {
                // The tooltip is an attached property, which cannot be read by name from the item.
                // Evaluating the expression in the button's own context gives the text as the QML
                // sees it.
                QQmlExpression tip(qmlContext(button), button, QStringLiteral("ToolTip.text"));
                tooltips << tip.evaluate().toString();
            }
            // Buttons without a label give an empty text, and the filter drops those. What remains
            // must be the destinations in order; the other buttons are known by their tooltips
            // alone.
            QCOMPARE(textsOf(buttons, "label").filter(QRegularExpression(QStringLiteral("."))), adminLabels);
            for (const QString& text : adminLabels + QStringList{"Perluas menu", "Kebijakan Privasi", "Keluar"})
                QVERIFY2(tooltips.contains(text), qPrintable(text));
        }
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty()) {
            QTest::qWait(500);
            w.view.grabWindow().save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
        }
        // Switching between rail and sidebar keeps the body.
        shell->toggleSidebar();
        // The toggle turns either form into the other, so the drawer state goes when the sidebar
        // was shown first and appears when it was not.
        QTRY_COMPARE(drawerStates(w.view).size(), sidebar ? 0 : 1);
        QCOMPARE(w.root->property("bodiesMade").toInt(), 1);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
        theme->setMode(0);
    }
};

QTEST_MAIN(NavigationShellTest)
#include "tst_navigation_shell.moc"
