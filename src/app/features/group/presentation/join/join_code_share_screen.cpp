/*
 * Shows a group's join code and lets the user copy it, share it or swap it for a new one. The
 * first load and the swap both run through load and differ only in the fetch function they hand
 * it, so loading_, error_ and info_ change in one place, with changed emitted before and after the
 * wait. Copying and sharing work from info_ and do nothing until a load has filled it.
 */
#include "join_code_share_screen.h"

#include "core/di/provider_container.h"
#include "core/navigation/themed_notices.h"
#include "core/network/api_client.h"
#include "core/platform/platform_services.h"
#include "core/platform/share_service.h"

#include <variant>

namespace join_code_share_screen {

// The "used" status counts only for single-use codes. A code of many uses goes by usesCount alone:
// 3 gives "Sudah dipakai 3 orang.", 0 gives the unused line. Without usedByName the "oleh" part is
// left out.
QString usageText(const JoinCodeInfo& info)
{
    const bool used = info.status == QLatin1String("used");
    if (info.singleUse) {
        if (!used)
            return singleUseUnused;
        QString text = QStringLiteral("Kode ini sudah dipakai");
        if (info.usedByName)
            text += QStringLiteral(" oleh ") + *info.usedByName;
        return text + QStringLiteral(". Tekan \"Buat kode baru\" untuk mengundang orang lain.");
    }
    if (info.usesCount < 1)
        return multiUseUnused;
    return QStringLiteral("Sudah dipakai ") + QString::number(info.usesCount) + QStringLiteral(" orang.");
}

QString shareText(const QString& groupName, const JoinCodeInfo& info)
{
    return QStringLiteral("Ayo bergabung ke grup baca \"") + groupName + QStringLiteral("\" di aplikasi Tavelin.\n\n")
         + QStringLiteral("Buka link ini: ") + info.shareUrl + QStringLiteral("\n")
         + QStringLiteral("atau di aplikasi pilih Gabung lalu masukkan kode: ") + info.displayCode;
}

} // namespace join_code_share_screen

JoinCodeShareScreenState::JoinCodeShareScreenState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, QString groupId, QString groupName,
                                                   QObject* parent)
    : ScreenState(container, navigator, notices, parent), groupId_(std::move(groupId)), groupName_(std::move(groupName))
{
}

JoinCodeShareScreenState::~JoinCodeShareScreenState() = default;

void JoinCodeShareScreenState::initState()
{
    const QString groupId = groupId_;
    launch(load([groupId](JoinCodeApi& api) { return api.myCode(groupId); }));
}

JoinCodeApi& JoinCodeShareScreenState::api()
{
    // Built on first use and then kept, so later fetches share the same JoinCodeApi.
    if (!api_)
        api_.emplace(container().read(api_client::apiClientProvider));
    return *api_;
}

namespace {

// Turns a JoinCodeException into its message, so load reads success and failure from one value;
// other exceptions pass through.
QCoro::Task<std::variant<JoinCodeInfo, QString>> fetched(QCoro::Task<JoinCodeInfo> fetching)
{
    try {
        co_return co_await std::move(fetching);
    } catch (const JoinCodeException& failure) {
        co_return failure.message();
    }
}

} // namespace

QCoro::Task<> JoinCodeShareScreenState::load(std::function<QCoro::Task<JoinCodeInfo>(JoinCodeApi&)> fetch)
{
    loading_ = true;
    error_.reset();
    emit changed();
    auto fetching = fetched(fetch(api()));
    const auto outcome = co_await guarded(fetching);
    // A failure leaves info_ alone: after a failed regeneration the earlier code is still there
    // beside the error.
    if (const auto* info = std::get_if<JoinCodeInfo>(&outcome))
        info_ = *info;
    else
        error_ = std::get<QString>(outcome);
    loading_ = false;
    emit changed();
}

void JoinCodeShareScreenState::copyCode()
{
    if (!info_)
        return;
    if (auto* clipboard = container().services().find<Clipboard>())
        clipboard->setText(info_->displayCode);
    notices().show(themed_notices::plain(join_code_share_screen::copied));
}

void JoinCodeShareScreenState::share()
{
    // Same condition as canShare, checked again here because the method can be invoked whatever
    // the button shows.
    if (!info_ || used())
        return;
    auto* sharing = container().services().find<ShareService>();
    if (!sharing)
        return;
    // Only the clipboard fallback gets a notice; other outcomes show nothing here.
    if (sharing->shareText(join_code_share_screen::shareText(groupName_, *info_))
        == ShareService::Outcome::CopiedToClipboard)
        notices().show(themed_notices::plain(ShareService::copiedNotice()));
}

void JoinCodeShareScreenState::regenerate()
{
    launch(askAndRegenerate());
}

QCoro::Task<> JoinCodeShareScreenState::askAndRegenerate()
{
    ConfirmDialogHost::Request request;
    request.title = join_code_share_screen::regenerateTitle;
    request.text = join_code_share_screen::regenerateText;
    request.confirmLabel = join_code_share_screen::regenerateLabel;
    auto asking = confirm_.ask(std::move(request));
    // A no ends here, before any request, with the shown code unchanged.
    if (!co_await guarded(asking))
        co_return;
    const QString groupId = groupId_;
    auto loading = load([groupId](JoinCodeApi& api) { return api.regenerate(groupId); });
    co_await std::move(loading);
}

void JoinCodeShareScreenState::close()
{
    // pop names no page, so a call from an unmounted state could close a different one.
    if (mounted())
        navigator().pop();
}
