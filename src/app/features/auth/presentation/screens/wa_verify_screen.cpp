#include "wa_verify_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/navigation/navigator.h"
#include "core/navigation/screen_state.h"


using namespace Qt::StringLiterals;

QCoro::Task<QVariant> WaVerifyScreen::open(Navigator& navigator, QString phone, WaVerifyInfo info, bool resumed)
{
    if (info.status == u"verified"_s)
        return navigator.push(routes::to(CreatePasswordArgs{phone, info.purpose}));
    return navigator.push(routes::to(WaVerifyArgs{phone, info, resumed}));
}

QCoro::Task<std::optional<WaVerifyInfo>> WaVerifyScreen::requestOf(AuthBackend& backend, QString phone)
{
    try {
        auto request = backend.resume(std::move(phone));
        co_return co_await std::move(request);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> WaVerifyScreen::resumeIfAny(ScreenState& caller, QString phone)
{
    auto& backend = caller.container().read(auth_backend::authBackendProvider);
    auto requestQuery = requestOf(backend, phone);
    const std::optional<WaVerifyInfo> info = co_await caller.guarded(requestQuery);
    if (!info || (info->status != u"verified"_s && info->status != u"pending"_s))
        co_return false;
    auto verification = open(caller.navigator(), phone, *info, true);
    co_await caller.guarded(verification);
    co_return true;
}
