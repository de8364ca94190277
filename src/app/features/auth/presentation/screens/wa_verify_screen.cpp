#include "wa_verify_screen.h"

#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/navigation/navigator.h"
#include "core/navigation/screen_state.h"

#include <QPointer>

using namespace Qt::StringLiterals;

QVariantMap WaVerifyScreen::infoArguments(const WaVerifyInfo& info)
{
    QVariantMap map{{u"status"_s, info.status}, {u"purpose"_s, WaVerifyPurposeX::wire(info.purpose)}};
    if (info.systemNumber)
        map.insert(u"system_number"_s, *info.systemNumber);
    if (info.messageText)
        map.insert(u"message_text"_s, *info.messageText);
    if (info.waUrl)
        map.insert(u"wa_url"_s, *info.waUrl);
    return map;
}

QCoro::Task<QVariant> WaVerifyScreen::open(Navigator& navigator, QString phone, WaVerifyInfo info, bool resumed)
{
    if (info.status == u"verified"_s) {
        return navigator.push(Route(auth_routes::createPassword,
                                    {{u"phone"_s, phone}, {u"purpose"_s, WaVerifyPurposeX::wire(info.purpose)}}));
    }
    return navigator.push(
        Route(auth_routes::waVerify, {{u"phone"_s, phone}, {u"info"_s, infoArguments(info)}, {u"resumed"_s, resumed}}));
}

QCoro::Task<bool> WaVerifyScreen::resumeIfAny(ScreenState& caller, QString phone)
{
    auto alive = caller.guard();
    QPointer<Navigator> navigator(&caller.navigator());
    auto& backend = caller.container().read(auth_backend::authBackendProvider);
    try {
        const WaVerifyInfo info = co_await backend.resume(phone);
        if (!alive || !navigator)
            co_return false;
        if (info.status != u"verified"_s && info.status != u"pending"_s)
            co_return false;
        co_await open(*navigator, phone, info, true);
        co_return true;
    } catch (...) {
        co_return false;
    }
}
