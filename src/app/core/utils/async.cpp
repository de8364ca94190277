#include "async.h"

#include "app_exception.h"
#include "console.h"

QString describeCurrentException()
{
    try {
        throw;
    } catch (const AppException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // Only called from inside a handler: a failure of no known type
        // still gets a line of its own.
        return QStringLiteral("unknown error");
    }
}

namespace {
QCoro::Task<> guarded(QCoro::Task<> task, QString failurePrefix)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // A detached task has nobody to hand a failure to: every failure,
        // of any type, becomes one console line and nothing escapes.
        console::line(failurePrefix + describeCurrentException());
    }
}
} // namespace

void fireAndForget(QCoro::Task<> task, QString failurePrefix)
{
    // Tasks start eagerly and keep their frame alive until they finish, so
    // dropping the wrapper here is safe.
    guarded(std::move(task), std::move(failurePrefix));
}
