#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

// A page to show: a route name known to the route table and its arguments.
struct Route
{
    Route() = default;
    Route(QString routeName, QVariantMap routeArguments = {})  // NOLINT: implicit from a name
        : name(std::move(routeName)), arguments(std::move(routeArguments)) {}

    QString name;
    QVariantMap arguments;

    bool operator==(const Route&) const = default;
};

enum class Transition { Standard, None };

using PageId = quint64;

// The navigation stack of a window. Push returns an awaitable result: the
// value the page is popped with, or an invalid QVariant ("none") when the
// page is removed or replaced instead.
class Navigator : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Navigator() override;

    virtual QCoro::Task<QVariant> push(Route route, Transition transition = Transition::Standard) = 0;
    // Replaces the current page; its result completes with none.
    virtual void replace(Route route, Transition transition = Transition::Standard) = 0;
    // Replaces every page with one.
    virtual void replaceAll(Route route) = 0;
    // Closes the current page with a result (ignores back blocking).
    virtual void pop(QVariant result = {}) = 0;
    // The user's back action: closes the current page unless it blocks back
    // or is the only page. Returns whether it closed.
    virtual bool maybePop(QVariant result = {}) = 0;
    // Removes one page wherever it is, without animation.
    virtual void removePage(PageId page) = 0;
    // Closes every page above the first one: the pages in between leave
    // without animation, the current one as a pop. Their pushes complete
    // with none.
    virtual void popToFirst() = 0;

    virtual bool isActive(PageId page) const = 0;
    virtual bool contains(PageId page) const = 0;
    virtual PageId currentPage() const = 0;
    virtual Route currentRoute() const = 0;
    virtual int depth() const = 0;
    virtual void setBackBlocked(PageId page, bool blocked) = 0;

signals:
    // A page left the stack (popped, replaced or removed).
    void pageClosed(PageId page);
};
