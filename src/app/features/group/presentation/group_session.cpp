/*
 * Hands a page's expired session to the session manager found in that page's container, and builds
 * error notices through the shared themed helper.
 */
#include "group_session.h"

#include "core/di/provider_container.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/themed_notices.h"
#include "core/session/session_manager.h"

namespace group_session {

QCoro::Task<> handleSessionFailure(ScreenState& state)
{
    auto expiring = state.container().read(session_manager::sessionManagerProvider).handleSessionExpired();
    co_await std::move(expiring);
}

Notice errorNotice(ProviderContainer& container, const QString& text)
{
    return themed_notices::error(container, text);
}

} // namespace group_session
