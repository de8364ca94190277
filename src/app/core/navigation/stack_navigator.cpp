/*
 * Keeps the stack as a vector whose last entry is the page on top, each entry paired with the
 * result its pusher waits for. Every change follows one order: the vector is updated first, then
 * the signal for the view goes out, and close() comes last. Handlers therefore see the new stack,
 * and may change it again, which is why the methods work on entries already moved out.
 */
#include "stack_navigator.h"

#include "core/utils/signal_wait.h"

#include <algorithm>

// A result that is completed once: later calls are ignored, and the value stays readable for a
// pusher that looks after the signal has gone out.
class StackNavigator::PendingResult : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    QVariant value;

    void complete(const QVariant& result)
    {
        if (done)
            return;
        done = true;
        value = result;
        emit completed(result);
    }

signals:
    void completed(const QVariant& result);
};

StackNavigator::StackNavigator(QObject* parent) : Navigator(parent) {}

StackNavigator::~StackNavigator()
{
    // Nobody may wait forever on a page of a navigator that is gone.
    auto entries = std::move(stack_);
    // The entries were moved out first, so code that runs on completion finds an empty stack. An
    // empty QVariant stands for "no result".
    for (auto& entry : entries)
        entry.result->complete({});
}

PageId StackNavigator::addPage(Route route)
{
    Entry entry;
    entry.page.id = nextId_++;
    entry.page.route = std::move(route);
    entry.result = std::make_shared<PendingResult>();
    stack_.push_back(std::move(entry));
    return stack_.back().page.id;
}

void StackNavigator::close(Entry& entry, const QVariant& result)
{
    const PageId id = entry.page.id;
    // Holds its own reference to the result while the pageClosed handlers run. They run before
    // completion, so a screen's state is unmounted before its pusher gets the value.
    auto pending = entry.result;
    emit pageClosed(id);
    pending->complete(result);
}

QCoro::Task<QVariant> StackNavigator::push(Route route, Transition transition)
{
    const Route shown = route;
    const PageId id = addPage(std::move(route));
    // Taken before the signal, because a handler may change the stack and back() would then be
    // another entry.
    auto result = stack_.back().result;
    emit pushed(id, shown, transition);
    // A pushed handler may already have closed the page; the completion signal would then be
    // missed and this wait would never end.
    if (!result->done)
        co_await nextEmission(result.get(), &PendingResult::completed);
    co_return result->value;
}

void StackNavigator::replace(Route route, Transition transition)
{
    if (stack_.empty()) {
        replaceAll(std::move(route));
        return;
    }
    Entry old = std::move(stack_.back());
    stack_.pop_back();
    const Route shown = route;
    const PageId id = addPage(std::move(route));
    emit replaced(old.page.id, id, shown, transition);
    close(old, {});
}

void StackNavigator::replaceAll(Route route)
{
    auto old = std::move(stack_);
    stack_.clear();
    const Route shown = route;
    const PageId id = addPage(std::move(route));
    emit replacedAll(id, shown);
    // Closes from the top down, after the new page is in place.
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        close(*it, {});
}

void StackNavigator::pop(QVariant result)
{
    if (stack_.empty())
        return;
    Entry old = std::move(stack_.back());
    stack_.pop_back();
    emit popped(old.page.id);
    close(old, result);
}

bool StackNavigator::maybePop(QVariant result)
{
    // The last page stays, as does one that blocks going back; pop() itself checks neither.
    if (stack_.size() < 2 || stack_.back().page.backBlocked)
        return false;
    pop(std::move(result));
    return true;
}

void StackNavigator::popToFirst()
{
    // Pages beneath the top go first, so the view sees a single pop. With ids 1, 2, 3, 4 this
    // removes 3, then 2, and finally pops 4, leaving 1.
    while (stack_.size() > 2)
        removePage(stack_[stack_.size() - 2].page.id);
    if (stack_.size() == 2)
        pop();
}

void StackNavigator::removePage(PageId page)
{
    auto it = std::find_if(stack_.begin(), stack_.end(), [page](const Entry& e) { return e.page.id == page; });
    if (it == stack_.end())
        return;
    Entry old = std::move(*it);
    stack_.erase(it);
    emit removed(old.page.id);
    close(old, {});
}

bool StackNavigator::isActive(PageId page) const
{
    return !stack_.empty() && stack_.back().page.id == page;
}

bool StackNavigator::contains(PageId page) const
{
    return std::any_of(stack_.begin(), stack_.end(), [page](const Entry& e) { return e.page.id == page; });
}

PageId StackNavigator::currentPage() const
{
    // 0 is free to mean "no page" because ids start at 1.
    return stack_.empty() ? 0 : stack_.back().page.id;
}

Route StackNavigator::currentRoute() const
{
    return stack_.empty() ? Route{} : stack_.back().page.route;
}

int StackNavigator::depth() const
{
    return int(stack_.size());
}

void StackNavigator::setBackBlocked(PageId page, bool blocked)
{
    for (auto& entry : stack_) {
        if (entry.page.id == page)
            entry.page.backBlocked = blocked;
    }
}

std::vector<StackNavigator::Page> StackNavigator::pages() const
{
    std::vector<Page> result;
    result.reserve(stack_.size());
    for (const auto& entry : stack_)
        result.push_back(entry.page);
    return result;
}

#include "stack_navigator.moc"
