/*
 * Opens a parked join code once and registers its single holder under two providers, so the code
 * set through one is the code opened through the other.
 */
#include "pending_join_code.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/navigator.h"
#include "core/utils/async.h"

void PendingJoinCode::openIfAny(Navigator& navigator)
{
    if (!code_)
        return;
    const QString code = *code_;
    code_.reset();
    // The lambda captures nothing: its arguments are copied into the coroutine's frame, while
    // captures would die with the temporary lambda.
    fireAndForget(
        [](Navigator* to, Route route) -> QCoro::Task<> { co_await to->push(std::move(route)); }(
            &navigator, routes::to(JoinCodeDetailArgs{code})),
        QStringLiteral("[Navigator] "));
}

namespace pending_join_code {
const Provider<PendingJoinCode> pendingJoinCodeProvider{
    "pendingJoinCodeProvider", [](ProviderContainer&) { return std::make_shared<PendingJoinCode>(); }};
} // namespace pending_join_code

namespace waiting_join_code {
const Provider<WaitingJoinCode> waitingJoinCodeProvider{
    "waitingJoinCodeProvider", [](ProviderContainer& container) -> std::shared_ptr<WaitingJoinCode> {
        return container.readShared(pending_join_code::pendingJoinCodeProvider);
    }};
} // namespace waiting_join_code
