/*
 * Looks up a join code and lets the user join the group behind it. initState() launches load(),
 * which fills either the preview or the error text; without a preview, accepting, viewing and
 * opening the group do nothing. The preview's status decides through partsOf() which sections the
 * page offers. A successful join replaces this page with the group page, while a failed one leaves
 * it open with a notice.
 */
#include "join_code_detail_screen.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/themed_notices.h"
#include "core/theme/status_colors.h"
#include "core/network/api_client.h"

namespace join_code_detail_screen {

// Each status yields its own mix: "valid" offers viewing and answering without a warning, "closed"
// a warning and viewing, "already_member" a warning and opening the group. Any other status shows
// the warning alone.
Parts partsOf(const JoinCodePreview& preview)
{
    Parts parts;
    parts.description = preview.description && !preview.description->trimmed().isEmpty();
    const QString& status = preview.status;
    parts.warning = status != QLatin1String("valid");
    // The preview's own message wins; the general text stands in only when there is none, so a
    // message that is present but empty is kept.
    if (parts.warning)
        parts.warningText = preview.statusMessage.value_or(unusable);
    parts.viewGroup = status == QLatin1String("valid") || status == QLatin1String("closed");
    parts.openGroup = status == QLatin1String("already_member");
    parts.answer = status == QLatin1String("valid");
    return parts;
}

} // namespace join_code_detail_screen

JoinCodeDetailScreenState::JoinCodeDetailScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, QString code, QObject* parent)
    : ScreenState(container, navigator, notices, parent), code_(std::move(code))
{
}

JoinCodeDetailScreenState::~JoinCodeDetailScreenState() = default;

void JoinCodeDetailScreenState::initState()
{
    launch(load());
}

JoinCodeApi& JoinCodeDetailScreenState::api()
{
    // Created on first use and then reused by both the preview and the join request.
    if (!api_)
        api_.emplace(container().read(api_client::apiClientProvider));
    return *api_;
}

join_code_detail_screen::Parts JoinCodeDetailScreenState::parts() const
{
    return preview_ ? join_code_detail_screen::partsOf(*preview_) : join_code_detail_screen::Parts{};
}

QString JoinCodeDetailScreenState::inviterName() const
{
    // A loaded preview without an inviter shows "-", while the name stays empty as long as there
    // is no preview.
    return preview_ ? preview_->inviterName.value_or(QStringLiteral("-")) : QString();
}

QCoro::Task<> JoinCodeDetailScreenState::load()
{
    // The lambda captures nothing and takes its inputs as parameters, which the coroutine keeps in
    // its own frame. Captures would be lost with the temporary lambda at the end of this
    // statement, while the request is still running.
    auto previewing = [](JoinCodeApi& api, QString code) -> QCoro::Task<std::variant<JoinCodePreview, QString>> {
        try {
            auto asking = api.preview(std::move(code));
            co_return co_await std::move(asking);
        } catch (const JoinCodeException& failure) {
            co_return failure.message();
        }
    }(api(), code_);
    const auto outcome = co_await guarded(previewing);
    if (const auto* preview = std::get_if<JoinCodePreview>(&outcome))
        preview_ = *preview;
    else
        error_ = std::get<QString>(outcome);
    // Reached after success and failure alike, so one signal announces the result together with
    // the end of loading.
    loading_ = false;
    emit changed();
}

void JoinCodeDetailScreenState::accept()
{
    // Stops repeated taps during a running request as well as codes that are not valid.
    if (accepting_ || !preview_ || !preview_->isValid())
        return;
    launch(acceptCode());
}

QCoro::Task<> JoinCodeDetailScreenState::acceptCode()
{
    accepting_ = true;
    emit changed();
    // The text alternative here is the joined group's id, not an error message as in load(), so a
    // failure travels as the exception itself.
    auto joining = [](JoinCodeApi& api, QString code) -> QCoro::Task<std::variant<QString, JoinCodeException>> {
        try {
            auto asking = api.accept(std::move(code));
            co_return co_await std::move(asking);
        } catch (const JoinCodeException& failure) {
            co_return failure;
        }
    }(api(), code_);
    const auto outcome = co_await guarded(joining);
    if (const auto* groupId = std::get_if<QString>(&outcome)) {
        notices().show(themed_notices::success(container(), join_code_detail_screen::joined));
        accepting_ = false;
        emit changed();
        // Replacing instead of pushing keeps the back button from returning to a code that was
        // already used. It comes last, after the flag is reset and announced, because it takes
        // this page away.
        navigator().replace(routes::to(GroupDetailArgs{*groupId, false}));
        co_return;
    }
    notices().show(themed_notices::error(container(), std::get<JoinCodeException>(outcome).message()));
    accepting_ = false;
    emit changed();
}

void JoinCodeDetailScreenState::close()
{
    if (mounted())
        navigator().pop();
}

void JoinCodeDetailScreenState::viewGroup()
{
    if (!preview_)
        return;
    GroupSettingsArgs args;
    args.groupId = preview_->groupId;
    args.readOnly = true;
    args.showAppBar = true;
    // The code goes along with the group id, unlike in the invitation page's call.
    args.joinCode = preview_->code;
    auto showing = navigator().push(routes::to(std::move(args)));
    Q_UNUSED(showing);
}

void JoinCodeDetailScreenState::openGroup()
{
    // Replaces this page, so going back from the group does not lead here again.
    if (preview_)
        navigator().replace(routes::to(GroupDetailArgs{preview_->groupId, false}));
}

QColor JoinCodeDetailScreenState::onFill(const QColor& fill) const
{
    return status_colors::onFill(fill);
}
