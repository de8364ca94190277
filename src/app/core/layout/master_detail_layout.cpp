/*
 * Decides whether a list and its detail share the window, and keeps the selection and the pushed
 * detail page in step with that. The view's sizes enter through layout(), which finds the hinge,
 * lets decide() choose the panes and signals a changed decision. A selection goes through
 * select(), which pushes a page only when one pane shows. Once two panes fit, that page is removed
 * in a later turn of the event loop, and its id in pushedPage_ ties the push, the removal and the
 * awaited result together.
 */
#include "master_detail_layout.h"

#include "core/di/provider_container.h"
#include "core/navigation/qml_navigator.h"
#include "core/platform/platform_services.h"
#include "core/utils/async.h"

#include <QQmlComponent>
#include <QWindow>

#include <algorithm>

namespace master_detail {

// Other postures give no hinge even when they have bounds, so decide() then goes by width alone.
std::optional<QRectF> splittingHinge(const FoldState& fold)
{
    if (fold.posture == FoldPosture::halfOpenVerticalHinge)
        return fold.hingeBounds;
    return std::nullopt;
}

Decision decide(const Input& input)
{
    Decision decision;
    const qreal w = input.availableWidth;
    // The upper bound is kept at 0 or more because std::clamp needs ordered bounds. A screen of
    // 1000 with 920 available gives 80 outside.
    decision.outsideWidth = std::clamp<qreal>(input.screenWidth - w, 0, std::max<qreal>(0, input.screenWidth));

    if (input.verticalHinge) {
        const QRectF& hinge = *input.verticalHinge;
        // Until the view has measured its left edge, the layout is taken to touch the window's
        // right edge, with everything outside it on the left.
        const qreal origin = input.measuredOriginX.value_or(input.screenWidth - w);
        // The widest list that still leaves the detail its minimum: 900 available and a hinge of
        // 20 give 900 - 420 - 20 = 460. Below 200 the hinge cannot split the panes and the plain
        // width rule decides.
        const qreal room = w - hingeDetailMinWidth - hinge.width();
        if (room >= hingeListMinWidth) {
            decision.twoPane = true;
            decision.hingeSplit = true;
            // The list ends where the hinge begins, unless a minimum forbids it: with room 460, a
            // hinge at 500 from the origin gives a list of 460. The check above keeps the bounds
            // in order.
            decision.listWidth = std::clamp<qreal>(hinge.left() - origin, hingeListMinWidth, room);
            decision.gapWidth = hinge.width();
            return decision;
        }
    }
    // At exactly 781 the list takes 360 and the divider 1, which leaves the detail 420.
    decision.twoPane = w >= twoPaneMinWidth;
    if (decision.twoPane) {
        decision.listWidth = listPaneWidth;
        decision.gapWidth = dividerWidth;
    }
    return decision;
}

bool widened(bool pushedDetailActive, qreal screenWidth, qreal lastOutsideWidth)
{
    // With 80 outside at the last layout, a screen of 861 is the first wide enough, as 861 - 80 =
    // 781.
    return pushedDetailActive && screenWidth - lastOutsideWidth >= twoPaneMinWidth;
}

} // namespace master_detail

// ---------------------------------------------------------------------------

MasterDetailController::MasterDetailController(QObject* parent) : QObject(parent) {}

MasterDetailController::~MasterDetailController() = default;

bool MasterDetailController::isNone(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

void MasterDetailController::clear()
{
    if (isNone(value_))
        return;
    // Emptied before the signal, because onController() reads the value back when it hears of the
    // change.
    value_ = QVariant();
    emit valueChanged();
}

// ---------------------------------------------------------------------------

const QString MasterDetailLayoutState::detailRoute = QStringLiteral("MasterDetailPage");

const QString& MasterDetailPageArgs::routeName()
{
    return MasterDetailLayoutState::detailRoute;
}

QVariantMap MasterDetailPageArgs::toArguments() const
{
    QVariantMap arguments{{QStringLiteral("item"), item}};
    // Stored as a QObject pointer, the type fromArguments() reads back. A null detail is left out
    // of the map and comes back as null.
    if (detail)
        arguments.insert(QStringLiteral("detail"), QVariant::fromValue(static_cast<QObject*>(detail)));
    return arguments;
}

MasterDetailPageArgs MasterDetailPageArgs::fromArguments(const QVariantMap& arguments)
{
    return {arguments.value(QStringLiteral("item")),
            qobject_cast<QQmlComponent*>(arguments.value(QStringLiteral("detail")).value<QObject*>())};
}

MasterDetailLayoutState::MasterDetailLayoutState(QObject* parent) : QObject(parent) {}

MasterDetailLayoutState::~MasterDetailLayoutState()
{
    mounted_ = false;
}

void MasterDetailLayoutState::setController(MasterDetailController* controller)
{
    if (controller_ == controller)
        return;
    if (controller_)
        disconnect(controller_, nullptr, this, nullptr);
    // Has to be worked out before controller_ is replaced below.
    const bool first = !controller_ && !hasSelection();
    controller_ = controller;
    if (controller_) {
        if (first) {
            // A new layout starts with the owner's selection.
            setSelected(controller_->value());
        } else {
            // A controller that arrives later takes over the layout's selection, not the reverse,
            // and its listeners are not told.
            controller_->setValueSilently(selected_);
        }
        connect(controller_, &MasterDetailController::valueChanged, this, &MasterDetailLayoutState::onController);
    }
    emit controllerChanged();
}

void MasterDetailLayoutState::setNavigator(Navigator* navigator)
{
    if (navigator_ == navigator)
        return;
    navigator_ = navigator;
    emit navigatorChanged();
}

void MasterDetailLayoutState::setNavigatorObject(QObject* navigator)
{
    // An object that is not a Navigator becomes null, and select() then records the selection
    // without pushing a page.
    setNavigator(qobject_cast<Navigator*>(navigator));
}

void MasterDetailLayoutState::setDetailComponent(QQmlComponent* component)
{
    if (detailComponent_ == component)
        return;
    detailComponent_ = component;
    emit detailComponentChanged();
}

void MasterDetailLayoutState::setPlatformServices(const PlatformServices* services)
{
    services_ = services;
}

const PlatformServices* MasterDetailLayoutState::services() const
{
    // Services set explicitly win over those of the navigator's container.
    if (services_)
        return services_;
    if (auto* qmlNavigator = qobject_cast<QmlNavigator*>(navigator_.data()); qmlNavigator && qmlNavigator->container())
        return &qmlNavigator->container()->services();
    return nullptr;
}

void MasterDetailLayoutState::setSelected(const QVariant& value)
{
    if (selected_ == value && selected_.isValid() == value.isValid())
        return;
    selected_ = value;
    emit selectedChanged();
}

void MasterDetailLayoutState::onController()
{
    if (!controller_)
        return;
    const QVariant value = controller_->value();
    if (value != selected_ || value.isValid() != selected_.isValid())
        setSelected(value);
}

void MasterDetailLayoutState::layout(qreal availableWidth, qreal screenWidth)
{
    // Kept so that relayout() can decide again when the fold or the measured origin changes
    // without new sizes from the view.
    lastSizes_ = std::make_pair(availableWidth, screenWidth);

    std::optional<QRectF> hinge;
    if (const PlatformServices* platform = services()) {
        // Connected once, by the first layout that finds the features; the stored connection keeps
        // later layouts from adding another.
        if (auto* features = platform->find<DisplayFeatures>(); features && !featuresConnection_)
            featuresConnection_ = connect(features, &DisplayFeatures::changed, this, &MasterDetailLayoutState::relayout);
        hinge = master_detail::splittingHinge(FoldState::of(*platform, window_));
    }
    // Each layout with a hinge asks for the origin again. Without a hinge the old measurement is
    // dropped, so a later hinge starts from the estimate in decide().
    if (hinge)
        emit bodyOriginWanted();
    else
        measuredOriginX_.reset();

    const bool pushedActive = pushedPage_ != 0 && navigator_ && navigator_->isActive(pushedPage_);
    // Must come before decision_ is replaced, since it needs the outside width of the previous
    // layout.
    widened_ = master_detail::widened(pushedActive, screenWidth, decision_.outsideWidth);
    if (widened_)
        dismissPushedRouteIfNeeded();

    const master_detail::Decision decision =
        master_detail::decide({availableWidth, screenWidth, hinge, hinge ? measuredOriginX_ : std::nullopt});
    const bool changed = decision != decision_;
    // Stored before the signal, so that listeners read the new panes.
    decision_ = decision;
    if (changed)
        emit layoutChanged();
    if (decision_.twoPane)
        dismissPushedRouteIfNeeded();
}

void MasterDetailLayoutState::relayout()
{
    if (lastSizes_)
        layout(lastSizes_->first, lastSizes_->second);
}

void MasterDetailLayoutState::select(const QVariant& item)
{
    // Set silently because setSelected() below already updates this layout; valueChanged would
    // only lead back to onController().
    if (controller_)
        controller_->setValueSilently(item);
    setSelected(item);
    if (decision_.twoPane || !navigator_)
        return;

    QPointer<Navigator> navigator(navigator_);
    auto result = navigator->push(routes::to(MasterDetailPageArgs{item, detailComponent_.data()}), Transition::Standard);
    // Read right after the push, while the new page is the current one.
    const PageId page = navigator->currentPage();
    pushedPage_ = page;
    emit pushedDetailChanged();

    QPointer<MasterDetailLayoutState> self(this);
    // The task may outlive this object, so it holds a QPointer. It gets its values as parameters,
    // which live in the coroutine's frame, while captures would end with the lambda.
    fireAndForget(
        [](QCoro::Task<QVariant> closed, QPointer<MasterDetailLayoutState> self, PageId page) -> QCoro::Task<> {
            const QVariant value = co_await std::move(closed);
            if (!self)
                co_return;
            // If another detail was pushed meanwhile, or the layout removed this page itself, the
            // ids differ and the newer state stays untouched.
            if (self->pushedPage_ == page) {
                self->pushedPage_ = 0;
                emit self->pushedDetailChanged();
            }
            if (self->mounted_)
                emit self->detailClosed(value);
        }(std::move(result), self, page),
        QStringLiteral("[MasterDetail] "));
}

void MasterDetailLayoutState::dismissPushedRouteIfNeeded()
{
    // layout() may call this twice in one pass; the flag lets only one removal wait at a time.
    if (pushedPage_ == 0 || !navigator_ || !navigator_->isActive(pushedPage_) || removalScheduled_)
        return;
    removalScheduled_ = true;
    // Queued so that the page is removed after layout() has returned, not in the middle of it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            removalScheduled_ = false;
            const PageId page = pushedPage_;
            // Checked again because the page may have closed, or another may cover it, since the
            // removal was queued.
            if (!mounted_ || page == 0 || !navigator_ || !navigator_->contains(page) || !navigator_->isActive(page))
                return;
            // The window may have become narrow again in the meantime, and then the page stays.
            if (!decision_.twoPane && !widened_)
                return;
            // The selection stays: the detail now shows beside the list.
            pushedPage_ = 0;
            emit pushedDetailChanged();
            // By now pushedPage_ is 0, so the task in select() does not announce the same change a
            // second time.
            navigator_->removePage(page);
        },
        Qt::QueuedConnection);
}

void MasterDetailLayoutState::setBodyOrigin(qreal x)
{
    if (!mounted_)
        return;
    // This ends the round of layout, bodyOriginWanted and measurement once the origin settles.
    // Adding 1 to both sides is needed because qFuzzyCompare does not work against 0.
    if (measuredOriginX_ && qFuzzyCompare(*measuredOriginX_ + 1, x + 1))
        return;
    measuredOriginX_ = x;
    relayout();
}

void MasterDetailLayoutState::dispose()
{
    // Queued removals and awaited results test this flag, so neither removes a page nor emits
    // detailClosed after this.
    mounted_ = false;
    if (controller_)
        disconnect(controller_, nullptr, this, nullptr);
}
