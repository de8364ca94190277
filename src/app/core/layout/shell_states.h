#pragma once

#include "app_destinations.h"

#include "core/models/list_model.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class NavRailExpandedNotifier;
class NoticeArea;
class ProviderContainer;
class QmlNavigator;
class UserRoleSource;

// What the frame's two navigation views share: the page's navigator (and
// through it the container and notice area), the page's route, and the
// sidebar actions that are the same in the rail, the sidebar and the drawer.
class ShellStateBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* navigator READ navigatorObject WRITE setNavigatorObject NOTIFY navigatorChanged)
    Q_PROPERTY(QString currentRoute READ currentRoute WRITE setCurrentRoute NOTIFY currentRouteChanged)
    // The destinations shown, as AppDestination rows.
    Q_PROPERTY(ListModelBase* destinations READ destinations CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString privacyText READ privacyText CONSTANT)
    Q_PROPERTY(QString logoutText READ logoutText CONSTANT)
public:
    // What a tap in the navigation asks for.
    enum Action { OpenDestination, OpenPrivacyPolicy, Logout };
    Q_ENUM(Action)

    static QString privacyText();  // "Kebijakan Privasi"
    static QString logoutText();   // "Keluar"

    explicit ShellStateBase(QObject* parent = nullptr);
    ~ShellStateBase() override;

    Navigator* navigator() const { return navigator_; }
    QObject* navigatorObject() const { return navigator_; }
    void setNavigatorObject(QObject* navigator);
    // The container the shell reads; by default the navigator's.
    void setContainer(ProviderContainer* container);
    ProviderContainer* container() const;
    // The page's notice area; by default the navigator's.
    void setNoticeArea(NoticeArea* notices) { notices_ = notices; }
    NoticeArea* noticeArea() const;

    QString currentRoute() const { return currentRoute_; }
    void setCurrentRoute(const QString& route);

    ListModel<AppDestination>* destinations() const { return shown_; }
    // The shown destination of the page's route; -1 for a page that is none.
    int selectedIndex() const;
    const QList<AppDestination>& shownDestinations() const { return shown_->rows(); }

    // Replaces the page by the destination of this route, with or without
    // the standard transition (the current route does nothing).
    Q_INVOKABLE void goToRoute(const QString& route, bool withTransition);
    // The destination route of a page's route name (empty when none).
    Q_INVOKABLE QString destinationRouteOf(const QString& pageRouteName) const;
    Q_INVOKABLE void openPrivacyPolicy();
    // Signs out: the root navigation stack and the page's notice area are
    // taken now, before anything else happens.
    Q_INVOKABLE void logout();

signals:
    void navigatorChanged();
    void currentRouteChanged();
    void selectedIndexChanged();

protected:
    void setShown(QList<AppDestination> destinations);
    virtual void onEnvironment() {}
    // Runs a chosen action now.
    void act(Action action, const QString& route, Transition transition);

private:
    QPointer<Navigator> navigator_;
    ProviderContainer* container_ = nullptr;
    NoticeArea* notices_ = nullptr;
    QString currentRoute_;
    ListModel<AppDestination>* shown_;
};

// The frame of every main page (AdaptiveScaffold.qml): drawer on a compact
// window; otherwise the sidebar or the rail by the sidebar preference, with
// the destinations of the user's role ("member" while it is being read).
class AdaptiveScaffoldState : public ShellStateBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY windowWidthChanged)
    Q_PROPERTY(bool sidebar READ sidebar NOTIFY sidebarChanged)
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    Q_PROPERTY(qreal sidebarWidth READ sidebarWidth CONSTANT)
    // Whether the page passes a title bar of its own.
    Q_PROPERTY(bool hasAppBar READ hasAppBar WRITE setHasAppBar NOTIFY titleBarChanged)
    // The brand-coloured title bar with the drawer's menu button: compact
    // windows only. Wider windows show the page's title bar as it is.
    Q_PROPERTY(bool brandTitleBar READ compact NOTIFY windowWidthChanged)
    Q_PROPERTY(bool showsTitleBar READ showsTitleBar NOTIFY titleBarChanged)
    // The implicit height of the page's title bar (0 without one), and the
    // height of the title bar shown: at least 48 for the brand bar, else the
    // page's own.
    Q_PROPERTY(qreal appBarHeight READ appBarHeight WRITE setAppBarHeight NOTIFY titleBarChanged)
    Q_PROPERTY(qreal titleBarHeight READ titleBarHeight NOTIFY titleBarChanged)
    Q_PROPERTY(QString menuText READ menuText CONSTANT)
    Q_PROPERTY(QString collapseTooltip READ collapseTooltip CONSTANT)
    Q_PROPERTY(QString expandTooltip READ expandTooltip CONSTANT)
public:
    static constexpr qreal sidebarWidthValue = 280;
    static constexpr qreal brandTitleBarMinHeight = 48;
    static constexpr qreal fabMargin = 16;
    static QString menuText();         // "Menu" (the menu button's accessible name)
    static QString collapseTooltip();  // "Ciutkan menu"
    static QString expandTooltip();    // "Perluas menu"

    // Where a floating button sits.
    enum FabLocation { EndFloat, StartFloat, CenterFloat };
    Q_ENUM(FabLocation)

    explicit AdaptiveScaffoldState(QObject* parent = nullptr);
    ~AdaptiveScaffoldState() override;

    qreal windowWidth() const { return windowWidth_; }
    void setWindowWidth(qreal width);
    bool compact() const;
    bool sidebar() const;
    QString role() const { return role_; }
    qreal sidebarWidth() const { return sidebarWidthValue; }

    bool hasAppBar() const { return hasAppBar_; }
    void setHasAppBar(bool hasAppBar);
    bool showsTitleBar() const { return compact() || hasAppBar_; }
    qreal appBarHeight() const { return appBarHeight_; }
    void setAppBarHeight(qreal height);
    qreal titleBarHeight() const;

    // The floating button's place: one placed at the start moves to the end
    // beside the rail or sidebar, so that it does not cover the navigation.
    Q_INVOKABLE int fabLocation(int requested) const;
    // The top left corner of a floating button of size `fab` at the
    // requested place over the body area `body`: 16 from its bottom and side.
    Q_INVOKABLE QPointF fabPosition(int requested, const QRectF& body, const QSizeF& fab) const;

    // A rail entry was chosen: the destination's page replaces this one
    // without a transition (the current destination does nothing).
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void toggleSidebar();

    // Opens the drawer (compact windows only).
    Q_INVOKABLE void openDrawer();
    // Something was chosen in the drawer: the drawer closes first. A
    // destination's page comes once the drawer has closed (drawerClosed()),
    // with the standard transition; the privacy page and sign-out start
    // right after the close was asked for.
    Q_INVOKABLE void chooseInDrawer(int action, const QString& route);
    // The view reports the drawer closed.
    Q_INVOKABLE void drawerClosed();

signals:
    void windowWidthChanged();
    void sidebarChanged();
    void roleChanged();
    void titleBarChanged();
    void openDrawerRequested();
    // The view closes the drawer and reports it with drawerClosed(). Also
    // asked for when the window grows out of the compact size.
    void closeDrawerRequested();

protected:
    void onEnvironment() override;

private:
    void updateRole();

    qreal windowWidth_ = 0;
    bool hasAppBar_ = false;
    qreal appBarHeight_ = 0;
    QPointer<NavRailExpandedNotifier> sidebarFlag_;
    QPointer<UserRoleSource> roleSource_;
    QString role_;
    QString routeAfterClose_;
};

// The drawer and the sidebar's content (AppDrawer.qml): the user's name,
// phone and picture, the destinations of the user's role, the privacy link,
// sign-out and the version line. It reads the user once, when made.
class AppDrawerState : public ShellStateBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(QString name READ name NOTIFY userChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY userChanged)
    Q_PROPERTY(QString role READ role NOTIFY userChanged)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY footerChanged)
public:
    static QString initialsFallback();  // "TVL"

    explicit AppDrawerState(QObject* parent = nullptr);
    ~AppDrawerState() override;

    bool embedded() const { return embedded_; }
    void setEmbedded(bool embedded);
    QString name() const { return name_; }
    QString phone() const { return phone_; }
    QString role() const { return role_; }
    // The picture to load: only an http or https address, else "" (initials).
    QString pictureUrl() const;
    QString initials() const;
    QString footer() const { return footer_; }

    // Reads the user (once per drawer) and the installed version.
    Q_INVOKABLE void loadUserInfo();
    // A row was tapped. In the sidebar (embedded) it acts at once, a
    // destination without a transition; in the drawer it is handed to the
    // frame with chosenInDrawer(), which closes the drawer first.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void choosePrivacyPolicy();
    Q_INVOKABLE void chooseLogout();

signals:
    void embeddedChanged();
    void userChanged();
    void footerChanged();
    // For AdaptiveScaffoldState::chooseInDrawer (`route` for a destination).
    void chosenInDrawer(int action, const QString& route);

private:
    void choice(Action action, const QString& route = {});

    bool embedded_ = false;
    bool loading_ = false;
    QString name_;
    QString phone_;
    QString role_;
    std::optional<QString> picture_;
    QString footer_ = QStringLiteral("Tavelin");
};
