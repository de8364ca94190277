#pragma once

#include "navigator.h"

#include <memory>
#include <vector>

// The bookkeeping of a navigation stack: page ids, routes, pending results
// and back blocking. Views mirror it through its signals; tests read it
// directly.
class StackNavigator : public Navigator
{
    Q_OBJECT
public:
    struct Page
    {
        PageId id = 0;
        Route route;
        bool backBlocked = false;
    };

    explicit StackNavigator(QObject* parent = nullptr);
    ~StackNavigator() override;

    QCoro::Task<QVariant> push(Route route, Transition transition = Transition::Standard) override;
    void replace(Route route, Transition transition = Transition::Standard) override;
    void replaceAll(Route route) override;
    void pop(QVariant result = {}) override;
    bool maybePop(QVariant result = {}) override;
    void removePage(PageId page) override;
    void popToFirst() override;

    bool isActive(PageId page) const override;
    bool contains(PageId page) const override;
    PageId currentPage() const override;
    Route currentRoute() const override;
    int depth() const override;
    void setBackBlocked(PageId page, bool blocked) override;

    std::vector<Page> pages() const;

signals:
    // For the view: the stack changed in one of these ways.
    void pushed(PageId page, const Route& route, Transition transition);
    void replaced(PageId oldPage, PageId newPage, const Route& route, Transition transition);
    void replacedAll(PageId newPage, const Route& route);
    void popped(PageId page);
    void removed(PageId page);

protected:
    PageId addPage(Route route);

private:
    class PendingResult;
    struct Entry
    {
        Page page;
        std::shared_ptr<PendingResult> result;
    };

    void close(Entry& entry, const QVariant& result);

    std::vector<Entry> stack_;
    PageId nextId_ = 1;
};
