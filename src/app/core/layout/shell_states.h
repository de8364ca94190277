#pragma once

#include "app_destinations.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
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
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY destinationsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY destinationsChanged)
public:
    static QString privacyLabel();  // "Kebijakan Privasi"
    static QString logoutLabel();   // "Keluar"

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

    // {route, label, icon, selectedIcon} of each destination shown.
    QVariantList destinations() const;
    // The shown destination of the page's route; -1 for a page that is none.
    int selectedIndex() const;
    const QList<AppDestination>& shownDestinations() const { return shown_; }

    // Replaces the page by the destination of this route, with or without
    // the standard transition (the current route does nothing).
    Q_INVOKABLE void goToRoute(const QString& route, bool withTransition);
    Q_INVOKABLE void openPrivacyPolicy();
    // Signs out: the root navigation stack and the page's notice area are
    // taken now, before anything else happens.
    Q_INVOKABLE void logout();

signals:
    void navigatorChanged();
    void currentRouteChanged();
    void destinationsChanged();

protected:
    void setShown(QList<AppDestination> destinations);
    virtual void onEnvironment() {}

private:
    QPointer<Navigator> navigator_;
    ProviderContainer* container_ = nullptr;
    NoticeArea* notices_ = nullptr;
    QString currentRoute_;
    QList<AppDestination> shown_;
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
    Q_PROPERTY(QString role READ role NOTIFY destinationsChanged)
    Q_PROPERTY(qreal sidebarWidth READ sidebarWidth CONSTANT)
public:
    static constexpr qreal sidebarWidthValue = 280;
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

    // The floating button's place: one placed at the start moves to the end
    // beside the rail or sidebar, so that it does not cover the navigation.
    Q_INVOKABLE int fabLocation(int requested) const;

    // A rail entry was chosen: the destination's page replaces this one
    // without a transition (the current destination does nothing).
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void toggleSidebar();

signals:
    void windowWidthChanged();
    void sidebarChanged();

protected:
    void onEnvironment() override;

private:
    void updateRole();

    qreal windowWidth_ = 0;
    QPointer<NavRailExpandedNotifier> sidebarFlag_;
    QPointer<UserRoleSource> roleSource_;
    QString role_;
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
    // A destination of the sidebar was tapped: the page changes at once
    // without a transition. (In the drawer the frame closes the drawer first
    // and then changes the page with goToRoute().)
    Q_INVOKABLE void choose(int index);

signals:
    void embeddedChanged();
    void userChanged();
    void footerChanged();

private:
    bool embedded_ = false;
    bool loading_ = false;
    QString name_;
    QString phone_;
    QString role_;
    std::optional<QString> picture_;
    QString footer_ = QStringLiteral("Tavelin");
};
