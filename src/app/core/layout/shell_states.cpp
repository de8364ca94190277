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

ShellStateBase::ShellStateBase(QObject* parent) : QObject(parent) {}

ShellStateBase::~ShellStateBase() = default;

QString ShellStateBase::privacyLabel()
{
    return QStringLiteral("Kebijakan Privasi");
}

QString ShellStateBase::logoutLabel()
{
    return QStringLiteral("Keluar");
}

void ShellStateBase::setNavigatorObject(QObject* navigator)
{
    auto* typed = qobject_cast<Navigator*>(navigator);
    if (navigator_ == typed)
        return;
    navigator_ = typed;
    emit navigatorChanged();
    if (container())
        onEnvironment();
}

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
    emit destinationsChanged();
}

QVariantList ShellStateBase::destinations() const
{
    QVariantList list;
    for (const AppDestination& destination : shown_) {
        list << QVariantMap{{QStringLiteral("route"), destination.route},
                            {QStringLiteral("label"), destination.label},
                            {QStringLiteral("icon"), destination.icon},
                            {QStringLiteral("selectedIcon"), destination.selectedIcon}};
    }
    return list;
}

int ShellStateBase::selectedIndex() const
{
    return app_destinations::indexOfRoute(shown_, currentRoute_);
}

void ShellStateBase::setShown(QList<AppDestination> destinations)
{
    shown_ = std::move(destinations);
    emit destinationsChanged();
}

void ShellStateBase::goToRoute(const QString& route, bool withTransition)
{
    const AppDestination* destination = app_destinations::find(route);
    if (!destination || !navigator_)
        return;
    app_destinations::goToDestination(*navigator_, *destination, currentRoute_,
                                      withTransition ? Transition::Standard : Transition::None);
}

void ShellStateBase::openPrivacyPolicy()
{
    ProviderContainer* c = container();
    fireAndForget(app_session_actions::openPrivacyPolicy(c ? c->services().find<UrlLauncher>() : nullptr),
                  QStringLiteral("[Privacy] "));
}

void ShellStateBase::logout()
{
    ProviderContainer* c = container();
    if (!c)
        return;
    Navigator* root = c->read(session_manager::appNavigatorKey).currentState();
    if (!root)
        root = navigator_;
    NoticeArea* notices = noticeArea();
    if (!root || !notices)
        return;
    fireAndForget(app_session_actions::performLogout(*c, *root, *notices), QStringLiteral("[Logout] "));
}

// ---------------------------------------------------------------------------

AdaptiveScaffoldState::AdaptiveScaffoldState(QObject* parent) : ShellStateBase(parent)
{
    setShown(app_destinations::destinationsFor(shell_user::fallbackRole));
    role_ = shell_user::fallbackRole;
}

AdaptiveScaffoldState::~AdaptiveScaffoldState() = default;

QString AdaptiveScaffoldState::collapseTooltip()
{
    return QStringLiteral("Ciutkan menu");
}

QString AdaptiveScaffoldState::expandTooltip()
{
    return QStringLiteral("Perluas menu");
}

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
    emit sidebarChanged();
    updateRole();
}

void AdaptiveScaffoldState::updateRole()
{
    role_ = shell_user::effectiveRole(roleSource_);
    setShown(app_destinations::destinationsFor(role_));
}

void AdaptiveScaffoldState::setWindowWidth(qreal width)
{
    if (qFuzzyCompare(windowWidth_ + 1, width + 1))
        return;
    windowWidth_ = width;
    emit windowWidthChanged();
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

void AppDrawerState::loadUserInfo()
{
    ProviderContainer* c = container();
    if (!c || loading_)
        return;
    loading_ = true;
    if (auto* version = c->services().find<AppVersionInfo>()) {
        footer_ = QStringLiteral("Tavelin v") + version->version() + QStringLiteral(" (") + version->buildNumber() +
                  QStringLiteral(")");
        emit footerChanged();
    }
    QPointer<AppDrawerState> self(this);
    fireAndForget(
        [](QPointer<AppDrawerState> self, ProviderContainer& container) -> QCoro::Task<> {
            const ShellUserInfo info = co_await shell_user::loadUserInfo(container);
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
    if (!embedded_ || index < 0 || index >= shownDestinations().size() || !navigator())
        return;
    app_destinations::goToDestination(*navigator(), shownDestinations().at(index), currentRoute(), Transition::None);
}
