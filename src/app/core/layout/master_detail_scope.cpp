/*
 * Lets a view inside a pane learn whether two panes show, and reach the layout's selection,
 * without knowing the layout itself. The scope is an item in the visual tree, and the attached
 * object walks up the parents to find the nearest one. resolve() picks the scope and watches the
 * path to it, then update() follows that scope's layout state and caches the flag. A change of
 * parent runs resolve() again, while a change within the scope needs only update().
 */
#include "master_detail_scope.h"

#include "master_detail_layout.h"

MasterDetailScope::MasterDetailScope(QQuickItem* parent) : QQuickItem(parent) {}

MasterDetailScope::~MasterDetailScope() = default;

void MasterDetailScope::setTwoPane(bool twoPane)
{
    if (twoPane_ == twoPane)
        return;
    twoPane_ = twoPane;
    emit isTwoPaneChanged();
}

void MasterDetailScope::setLayoutState(MasterDetailLayoutState* state)
{
    if (layoutState_ == state)
        return;
    layoutState_ = state;
    emit layoutStateChanged();
}

MasterDetailScope* MasterDetailScope::nearest(const QQuickItem* item)
{
    // The walk starts at the item itself, so a scope passed in is its own nearest scope.
    for (auto* at = const_cast<QQuickItem*>(item); at; at = at->parentItem()) {
        if (auto* scope = qobject_cast<MasterDetailScope*>(at))
            return scope;
    }
    return nullptr;
}

bool MasterDetailScope::isTwoPaneOf(const QQuickItem* view)
{
    const MasterDetailScope* scope = nearest(view);
    return scope && scope->isTwoPane();
}

MasterDetailScopeAttached* MasterDetailScope::qmlAttachedProperties(QObject* object)
{
    // The attached object becomes a child of the object it is attached to and is deleted with it.
    return new MasterDetailScopeAttached(object);
}

// ---------------------------------------------------------------------------

MasterDetailScopeAttached::MasterDetailScopeAttached(QObject* object)
    : QObject(object), item_(qobject_cast<QQuickItem*>(object))
{
    resolve();
}

MasterDetailScopeAttached::~MasterDetailScopeAttached()
{
    for (const auto& connection : connections_)
        disconnect(connection);
}

QVariant MasterDetailScopeAttached::selected() const
{
    // Without a scope or a layout state the selection is undefined, and select() does nothing.
    if (scope() && scope()->layoutState())
        return scope()->layoutState()->selected();
    return {};
}

void MasterDetailScopeAttached::select(const QVariant& item)
{
    if (scope() && scope()->layoutState())
        scope()->layoutState()->select(item);
}

MasterDetailScope* MasterDetailScopeAttached::scope() const
{
    return qobject_cast<MasterDetailScope*>(scopeObject_.data());
}

// Finds the nearest scope again whenever the item or one of its ancestors
// moves, so that a view moved between layouts follows its new scope.
void MasterDetailScopeAttached::resolve()
{
    // The old path is dropped first; otherwise each move would add a second connection to the
    // ancestors that stayed.
    for (const auto& connection : connections_)
        disconnect(connection);
    connections_.clear();

    MasterDetailScope* found = nullptr;
    for (QQuickItem* at = item_; at; at = at->parentItem()) {
        if (auto* scope = qobject_cast<MasterDetailScope*>(at)) {
            found = scope;
            break;
        }
        // Only items below the scope are watched, since moving the scope itself does not change
        // which one is nearest. With no scope found, the whole chain up to the root is watched.
        connections_.push_back(connect(at, &QQuickItem::parentChanged, this, &MasterDetailScopeAttached::resolve));
    }
    if (found != scopeObject_.data()) {
        scopeObject_ = found;
        emit selectedChanged();
    }
    if (found) {
        connections_.push_back(
            connect(found, &MasterDetailScope::isTwoPaneChanged, this, &MasterDetailScopeAttached::update));
        // update() runs first, so the new state's selection is already being followed when
        // listeners read it.
        connections_.push_back(connect(found, &MasterDetailScope::layoutStateChanged, this, [this] {
            update();
            emit selectedChanged();
        }));
    }
    update();
}

void MasterDetailScopeAttached::update()
{
    // Ends the link to the previous layout state, so its selection no longer reaches this view. On
    // the first run there is no connection and this does nothing.
    disconnect(stateConnection_);
    if (scope() && scope()->layoutState())
        stateConnection_ = connect(scope()->layoutState(), &MasterDetailLayoutState::selectedChanged, this,
                                   &MasterDetailScopeAttached::selectedChanged);
    // Compared with the cached flag, so moving between two scopes with the same value emits
    // nothing.
    const bool twoPane = scope() && scope()->isTwoPane();
    if (twoPane != twoPane_) {
        twoPane_ = twoPane;
        emit isTwoPaneChanged();
    }
}
