/*
 * Backs the navigation around a page: one state object steers the frame, another supplies the
 * drawer's user and entries, and both rest on a base that resolves the environment and carries out
 * actions. A container arrives directly or through the navigator, and onEnvironment() then lets
 * the frame bind to the sidebar preference and the role. The role picks the destinations, and the
 * current route picks the selected row. A destination chosen in the drawer is held back until
 * drawerClosed() reports that the drawer is gone.
 */
#include "shell_states.h"

#include "breakpoints.h"
#include "nav_rail_expanded_provider.h"
#include "privacy_policy.h"
#include "shell_user.h"

#include "core/di/provider_container.h"
#include "core/navigation/qml_navigator.h"
#include "core/platform/app_version_info.h"
#include "core/platform/platform_services.h"
#include "core/platform/url_launcher.h"
#include "core/session/app_session_actions.h"
#include "core/session/session_manager.h"
#include "core/utils/async.h"
#include "core/utils/initials.h"

#include <algorithm>
#include <utility>

ShellStateBase::ShellStateBase(QObject* parent)
    : QObject(parent),
      shown_(new ListModel<AppDestination>([](const AppDestination& destination) { return destination.route; },
                                           this))
{
}

ShellStateBase::~ShellStateBase() = default;

QString ShellStateBase::privacyText()
{
    return QStringLiteral("Kebijakan Privasi");
}

QString ShellStateBase::logoutText()
{
    return QStringLiteral("Keluar");
}

void ShellStateBase::setNavigatorObject(QObject* navigator)
{
    // An object that is not a Navigator casts to null and so clears the navigator.
    auto* typed = qobject_cast<Navigator*>(navigator);
    if (navigator_ == typed)
        return;
    navigator_ = typed;
    emit navigatorChanged();
    // Without a reachable container there is nothing to bind to, so the frame then keeps its
    // earlier connections.
    if (container())
        onEnvironment();
}

// The pointer is not owned: the container must outlive this object or be replaced first. Null goes
// back to the navigator's container.
void ShellStateBase::setContainer(ProviderContainer* container)
{
    container_ = container;
    if (container_)
        onEnvironment();
}

ProviderContainer* ShellStateBase::container() const
{
    if (container_)
        return container_;
    if (auto* qmlNavigator = qobject_cast<QmlNavigator*>(navigator_.data()))
        return qmlNavigator->container();
    return nullptr;
}

// Tries the explicitly set area, then the navigator's own, then the app-wide messenger, which
// needs a container. Null when none of them is there.
NoticeArea* ShellStateBase::noticeArea() const
{
    if (notices_)
        return notices_;
    if (auto* qmlNavigator = qobject_cast<QmlNavigator*>(navigator_.data()); qmlNavigator && qmlNavigator->notices())
        return qmlNavigator->notices();
    if (auto* c = container())
        return c->read(session_manager::appScaffoldMessengerKey).currentState();
    return nullptr;
}

void ShellStateBase::setCurrentRoute(const QString& route)
{
    if (currentRoute_ == route)
        return;
    currentRoute_ = route;
    emit currentRouteChanged();
    // The index is computed from the route, so it has to be announced along with it.
    emit selectedIndexChanged();
}

int ShellStateBase::selectedIndex() const
{
    return shown_->indexOf(currentRoute_);
}

void ShellStateBase::setShown(QList<AppDestination> destinations)
{
    shown_->reset(std::move(destinations));
    // The route may be unchanged and still sit at another row of the new list, or at none.
    emit selectedIndexChanged();
}

void ShellStateBase::act(Action action, const QString& route, Transition transition)
{
    switch (action) {
    case OpenDestination:
        // The route is looked up by find(), not among the shown rows. An unknown route, or a
        // missing navigator, makes this a no-op.
        if (const AppDestination* destination = app_destinations::find(route); destination && navigator_)
            app_destinations::goToDestination(*navigator_, *destination, currentRoute_, transition);
        break;
    case OpenPrivacyPolicy:
        openPrivacyPolicy();
        break;
    case Logout:
        logout();
        break;
    }
}

void ShellStateBase::goToRoute(const QString& route, bool withTransition)
{
    act(OpenDestination, route, withTransition ? Transition::Standard : Transition::None);
}

void ShellStateBase::openPrivacyPolicy()
{
    ProviderContainer* c = container();
    // Without a container the action still runs, with a null launcher.
    fireAndForget(app_session_actions::openPrivacyPolicy(c ? c->services().find<UrlLauncher>() : nullptr),
                  QStringLiteral("[Privacy] "));
}

void ShellStateBase::logout()
{
    ProviderContainer* c = container();
    if (!c)
        return;
    // The app's root navigator comes first; the page's own navigator stands in when the key has no
    // state.
    Navigator* root = c->read(session_manager::appNavigatorKey).currentState();
    if (!root)
        root = navigator_;
    NoticeArea* notices = noticeArea();
    // The task takes references, so all three pointers must be known to be non-null before it
    // starts.
    if (!root || !notices)
        return;
    fireAndForget(app_session_actions::performLogout(*c, *root, *notices), QStringLiteral("[Logout] "));
}

// ---------------------------------------------------------------------------

AdaptiveScaffoldState::AdaptiveScaffoldState(QObject* parent) : ShellStateBase(parent)
{
    // Starts with the fallback role's list, so there are entries before a container arrives. If
    // the role then turns out the same, updateRole() emits no roleChanged().
    setShown(app_destinations::destinationsFor(shell_user::fallbackRole));
    role_ = shell_user::fallbackRole;
}

AdaptiveScaffoldState::~AdaptiveScaffoldState() = default;

QString AdaptiveScaffoldState::menuText()
{
    return QStringLiteral("Menu");
}

QString AdaptiveScaffoldState::collapseTooltip()
{
    return QStringLiteral("Ciutkan menu");
}

QString AdaptiveScaffoldState::expandTooltip()
{
    return QStringLiteral("Perluas menu");
}

// Can run more than once, for a new container or a new navigator. The old connections go first,
// since a source that stays the same would otherwise call its slot twice per signal.
void AdaptiveScaffoldState::onEnvironment()
{
    ProviderContainer* c = container();
    if (!c)
        return;
    if (sidebarFlag_)
        disconnect(sidebarFlag_, nullptr, this, nullptr);
    if (roleSource_)
        disconnect(roleSource_, nullptr, this, nullptr);
    sidebarFlag_ = &c->read(nav_rail_expanded_provider::navRailExpandedProvider);
    connect(sidebarFlag_, &NavRailExpandedNotifier::valueChanged, this, &AdaptiveScaffoldState::sidebarChanged);
    roleSource_ = &c->read(shell_user::userRoleSourceProvider);
    connect(roleSource_, &UserRoleSource::roleChanged, this, &AdaptiveScaffoldState::updateRole);
    // Announced without comparing values, because the flag counted as false while it was unbound.
    emit sidebarChanged();
    updateRole();
}

void AdaptiveScaffoldState::updateRole()
{
    const QString role = shell_user::effectiveRole(roleSource_);
    // Compared before role_ is overwritten. The signal comes after setShown(), so its handlers
    // already see the rows of the new role.
    const bool changed = role != role_;
    role_ = role;
    setShown(app_destinations::destinationsFor(role_));
    if (changed)
        emit roleChanged();
}

void AdaptiveScaffoldState::setWindowWidth(qreal width)
{
    // qFuzzyCompare() is relative and does not work against 0, the initial width; adding 1 to both
    // sides avoids that.
    if (qFuzzyCompare(windowWidth_ + 1, width + 1))
        return;
    // Has to be read before the width changes, as compact() is computed from it.
    const bool wasCompact = compact();
    windowWidth_ = width;
    emit windowWidthChanged();
    if (wasCompact != compact())
        emit titleBarChanged();
    // Asked for at each change to a wider width, not only on leaving the compact size, so the view
    // must accept it with the drawer already closed.
    if (!compact())
        emit closeDrawerRequested();
}

void AdaptiveScaffoldState::setHasAppBar(bool hasAppBar)
{
    if (hasAppBar_ == hasAppBar)
        return;
    hasAppBar_ = hasAppBar;
    emit titleBarChanged();
}

void AdaptiveScaffoldState::setAppBarHeight(qreal height)
{
    if (qFuzzyCompare(appBarHeight_ + 1, height + 1))
        return;
    appBarHeight_ = height;
    emit titleBarChanged();
}

// On a compact window a page bar of 0 gives 48 and one of 56 gives 56; on a wider window 0 stays
// 0.
qreal AdaptiveScaffoldState::titleBarHeight() const
{
    return compact() ? std::max(brandTitleBarMinHeight, appBarHeight_) : appBarHeight_;
}

bool AdaptiveScaffoldState::compact() const
{
    return breakpoints::windowSizeOf(windowWidth_) == WindowSize::compact;
}

bool AdaptiveScaffoldState::sidebar() const
{
    return sidebarFlag_ && sidebarFlag_->value();
}

int AdaptiveScaffoldState::fabLocation(int requested) const
{
    if (!compact() && requested == StartFloat)
        return EndFloat;
    return requested;
}

// For a 400 × 800 body at the origin and a 56 × 56 button, y is 800 - 56 - 16 = 728, and x is 16
// at the start, 172 in the centre and 328 at the end. Unknown values count as the end.
QPointF AdaptiveScaffoldState::fabPosition(int requested, const QRectF& body, const QSizeF& fab) const
{
    const qreal y = body.bottom() - fab.height() - fabMargin;
    switch (fabLocation(requested)) {
    case StartFloat:
        return {body.left() + fabMargin, y};
    case CenterFloat:
        return {body.left() + (body.width() - fab.width()) / 2, y};
    default:
        return {body.right() - fab.width() - fabMargin, y};
    }
}

void AdaptiveScaffoldState::choose(int index)
{
    if (index < 0 || index >= shownDestinations().size() || !navigator())
        return;
    app_destinations::goToDestination(*navigator(), shownDestinations().at(index), currentRoute(), Transition::None);
}

void AdaptiveScaffoldState::toggleSidebar()
{
    if (sidebarFlag_)
        fireAndForget(sidebarFlag_->toggle(), QStringLiteral("[Sidebar] "));
}

void AdaptiveScaffoldState::openDrawer()
{
    if (compact())
        emit openDrawerRequested();
}

// Drops a route left from an earlier choice, then stores the new one before asking for the close,
// because a directly connected view may call drawerClosed() while the signal is still being
// emitted.
void AdaptiveScaffoldState::chooseInDrawer(int action, const QString& route)
{
    routeAfterClose_.clear();
    if (action == OpenDestination)
        routeAfterClose_ = route;
    emit closeDrawerRequested();
    if (action != OpenDestination)
        act(Action(action), route, Transition::None);
}

void AdaptiveScaffoldState::drawerClosed()
{
    // Taking the route also empties it, so a drawer closed without a choice, or a second report,
    // opens nothing.
    const QString route = std::exchange(routeAfterClose_, QString());
    if (!route.isEmpty())
        act(OpenDestination, route, Transition::Standard);
}

// ---------------------------------------------------------------------------

AppDrawerState::AppDrawerState(QObject* parent) : ShellStateBase(parent)
{
    // Before the user is read, the drawer's role is "" (the open destinations).
    setShown(app_destinations::destinationsFor(QString()));
}

AppDrawerState::~AppDrawerState() = default;

QString AppDrawerState::initialsFallback()
{
    return QStringLiteral("TVL");
}

void AppDrawerState::setEmbedded(bool embedded)
{
    if (embedded_ == embedded)
        return;
    embedded_ = embedded;
    emit embeddedChanged();
}

// A missing, empty or invalid address and one with another scheme, such as file, all give "".
QString AppDrawerState::pictureUrl() const
{
    if (!picture_ || picture_->isEmpty())
        return {};
    const QUrl url(*picture_);
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        return url.toString();
    return {};
}

QString AppDrawerState::initials() const
{
    return initials::of(name_, initialsFallback());
}

// loading_ is not reset, so later calls return at once. A call made without a container leaves it
// false and can be repeated.
void AppDrawerState::loadUserInfo()
{
    ProviderContainer* c = container();
    if (!c || loading_)
        return;
    loading_ = true;
    // The version needs no waiting, so the footer is set before the user is read.
    if (auto* version = c->services().find<AppVersionInfo>()) {
        footer_ = QStringLiteral("Tavelin v") + version->version() + QStringLiteral(" (") + version->buildNumber() +
                  QStringLiteral(")");
        emit footerChanged();
    }
    QPointer<AppDrawerState> self(this);
    // The lambda captures nothing: its temporary is gone after this statement, while parameters
    // are copied into the coroutine's frame and survive the wait.
    fireAndForget(
        [](QPointer<AppDrawerState> self, ProviderContainer& container) -> QCoro::Task<> {
            const ShellUserInfo info = co_await shell_user::loadUserInfo(container);
            // The drawer may have been destroyed during the wait; no member may be touched before
            // this check.
            if (!self)
                co_return;
            self->name_ = info.name;
            self->phone_ = info.phone;
            self->role_ = info.role;
            self->picture_ = info.profilePicture;
            emit self->userChanged();
            self->setShown(app_destinations::destinationsFor(info.role));
        }(self, *c),
        QStringLiteral("[Drawer] "));
}

void AppDrawerState::choose(int index)
{
    if (index >= 0 && index < shownDestinations().size())
        choice(OpenDestination, shownDestinations().at(index).route);
}

void AppDrawerState::choosePrivacyPolicy()
{
    choice(OpenPrivacyPolicy);
}

void AppDrawerState::chooseLogout()
{
    choice(Logout);
}

// Embedded, there is no drawer to close, so the action runs here. Otherwise it is only passed on,
// and the receiver of the signal must carry it out.
void AppDrawerState::choice(Action action, const QString& route)
{
    if (embedded_)
        act(action, route, Transition::None);
    else
        emit chosenInDrawer(action, route);
}

QString ShellStateBase::destinationRouteOf(const QString& pageRouteName) const
{
    return app_destinations::routeOfPage(pageRouteName);
}
