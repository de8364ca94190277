/*
 * Adds to the base stack what QML views bind to: the five base signals are joined into
 * stackChanged, and calls from views are turned into stack operations.
 */
#include "qml_navigator.h"

#include "core/utils/async.h"

QmlNavigator::QmlNavigator(QObject* parent) : StackNavigator(parent)
{
    connect(this, &StackNavigator::pushed, this, &QmlNavigator::stackChanged);
    connect(this, &StackNavigator::replaced, this, &QmlNavigator::stackChanged);
    connect(this, &StackNavigator::replacedAll, this, &QmlNavigator::stackChanged);
    connect(this, &StackNavigator::popped, this, &QmlNavigator::stackChanged);
    connect(this, &StackNavigator::removed, this, &QmlNavigator::stackChanged);
}

QmlNavigator::~QmlNavigator() = default;

void QmlNavigator::setEnvironment(ProviderContainer* container, NoticeArea* notices, const RouteTable* routes)
{
    // Not owned. PageStackView reads them while it makes pages, so they must be set before.
    container_ = container;
    notices_ = notices;
    routes_ = routes;
}

bool QmlNavigator::canGoBack() const
{
    const auto shown = pages();
    return shown.size() > 1 && !shown.back().backBlocked;
}

void QmlNavigator::setBackBlocked(PageId page, bool blocked)
{
    StackNavigator::setBackBlocked(page, blocked);
    // canGoBack depends on this flag.
    emit stackChanged();
}

bool QmlNavigator::back()
{
    const bool closed = maybePop();
    return closed;
}

void QmlNavigator::popWith(const QVariant& result)
{
    pop(result);
}

void QmlNavigator::open(const QString& name, const QVariantMap& arguments)
{
    // The values go in as parameters, not captures: a coroutine keeps its parameters, while
    // captures would die with the temporary lambda.
    fireAndForget(
        [](QmlNavigator* self, Route route) -> QCoro::Task<> { co_await self->push(std::move(route)); }(
            this, Route(name, arguments)),
        QStringLiteral("[Navigator] "));
}
