/*
 * Sends the user's answer to one invitation and reports how it went. Accepting and rejecting both
 * end in answer(), which reads the session token, posts the request and turns the reply into a
 * notice; only a success closes the page, with true as its result. The loading flag also serves as
 * a lock, because neither an acceptance nor the rejection dialog can be started while it is set. A
 * rejection first passes through the dialog, whose open state guards against sending it twice.
 */
#include "invitation_detail_blank_screen.h"

#include "features/group/data/group_colors.h"
#include "features/group/data/invitation_reply.h"

#include "core/di/provider_container.h"
#include "core/navigation/themed_notices.h"
#include "core/network/http_recipes.h"
#include "core/session/session_store.h"
#include "core/theme/status_colors.h"

#include <variant>

namespace {

// The request's reply, or the transport failure's description.
QCoro::Task<std::variant<HttpReply, QString>> sent(QCoro::Task<HttpReply> sending)
{
    // Only an HttpException becomes a value; other exceptions still reach the awaiting code.
    try {
        co_return co_await std::move(sending);
    } catch (const HttpException& failure) {
        co_return failure.message();
    }
}

} // namespace

InvitationDetailBlankScreenState::InvitationDetailBlankScreenState(ProviderContainer& container, Navigator& navigator,
                                                                   NoticeArea& notices, InvitationDetailBlankArgs args,
                                                                   QObject* parent)
    : ScreenState(container, navigator, notices, parent), args_(std::move(args)), http_(http_recipes::screenOptions())
{
}

InvitationDetailBlankScreenState::~InvitationDetailBlankScreenState() = default;

void InvitationDetailBlankScreenState::setReason(const QString& reason)
{
    // Signalling only real changes keeps a field bound in both directions from echoing its own
    // edit.
    if (reason == reason_)
        return;
    reason_ = reason;
    emit reasonChanged();
}

void InvitationDetailBlankScreenState::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

void InvitationDetailBlankScreenState::setDialogOpen(bool open)
{
    if (open == dialogOpen_)
        return;
    dialogOpen_ = open;
    emit rejectionDialogChanged();
}

void InvitationDetailBlankScreenState::acceptInvitation()
{
    if (!isLoading_)
        launch(accept());
}

void InvitationDetailBlankScreenState::showRejectionDialog()
{
    if (isLoading_)
        return;
    // Cleared before the dialog opens, so a reason left from a cancelled attempt does not
    // reappear.
    setReason(QString());
    setDialogOpen(true);
}

void InvitationDetailBlankScreenState::cancelRejection()
{
    setDialogOpen(false);
}

void InvitationDetailBlankScreenState::submitRejection()
{
    // The dialog is closed before the rejection starts, so a second tap on the send button ends
    // here and sends nothing.
    if (!dialogOpen_)
        return;
    // The trimmed text is what gets sent: " sibuk " goes out as "sibuk", while "   " only brings
    // up the notice and leaves the dialog open.
    const QString reason = reason_.trimmed();
    if (reason.isEmpty()) {
        notices().show(themed_notices::error(container(), invitation_detail_screen::reasonMissing));
        return;
    }
    setDialogOpen(false);
    launch(reject(reason));
}

void InvitationDetailBlankScreenState::viewGroup()
{
    GroupSettingsArgs settings;
    settings.groupId = args_.groupId;
    settings.readOnly = true;
    settings.showAppBar = true;
    // The pushed page's result is not awaited, as a read-only view has nothing to report back.
    auto showing = navigator().push(routes::to(std::move(settings)));
    Q_UNUSED(showing);
}

void InvitationDetailBlankScreenState::close()
{
    if (mounted())
        navigator().pop();
}

QCoro::Task<> InvitationDetailBlankScreenState::accept()
{
    auto answering = answer(Answer::Accept, QString());
    co_await std::move(answering);
}

QCoro::Task<> InvitationDetailBlankScreenState::reject(QString reason)
{
    auto answering = answer(Answer::Reject, std::move(reason));
    co_await std::move(answering);
}

QCoro::Task<> InvitationDetailBlankScreenState::answer(Answer which, QString reason)
{
    namespace texts = invitation_detail_screen;
    const bool accepting = which == Answer::Accept;
    // Raised before the first wait, so a second tap is already ignored while the token is being
    // read.
    setLoading(true);

    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    // An invitation id of 42 gives "/invitations/42/accept" or "/invitations/42/reject".
    const QString path = QStringLiteral("/invitations/") + pathSegment(args_.inviteId)
                       + (accepting ? QStringLiteral("/accept") : QStringLiteral("/reject"));
    // An acceptance posts this body as it is; only a rejection fills it, with a JSON object
    // holding the reason.
    HttpBody body;
    if (!accepting) {
        QJsonObject json;
        json.insert(QStringLiteral("reason"), reason);
        body = HttpBody::json(json);
    }
    auto sending = sent(http_.post(path, std::move(body), std::move(options)));
    const auto outcome = co_await guarded(sending);

    const ThemeData theme = themed_notices::currentTheme(container());
    // The request got no reply. The page stays open with loading switched off, so the user can try
    // again.
    if (const auto* failure = std::get_if<QString>(&outcome)) {
        notices().show(themed_notices::error(container(), texts::networkFailure + *failure));
        setLoading(false);
        co_return;
    }
    const invitation_reply::Outcome judged =
        invitation_reply::judge(std::get<HttpReply>(outcome), accepting ? texts::acceptFailed : texts::rejectFailed);
    switch (judged.kind) {
    case invitation_reply::Outcome::Kind::Success:
        if (accepting) {
            notices().show(themed_notices::success(container(), texts::accepted));
        } else {
            // A rejection succeeds in the warning colour rather than the success colour, and the
            // text colour is derived from that fill to stay readable.
            const QColor warning = group_colors::warningColor(theme);
            notices().show(Notice{.text = texts::rejected,
                                  .backgroundColor = warning,
                                  .textColor = status_colors::onFill(warning)});
        }
        // Loading ends before the pop, while the page is still in place; the true tells the opener
        // that the invitation was answered.
        setLoading(false);
        navigator().pop(true);
        co_return;
    case invitation_reply::Outcome::Kind::Refused:
        notices().show(themed_notices::error(container(), judged.message));
        break;
    // This message gets the network failure prefix, whereas a refusal is shown in its own words.
    case invitation_reply::Outcome::Kind::Unreadable:
        notices().show(themed_notices::error(container(), texts::networkFailure + judged.message));
        break;
    }
    // Both failure cases arrive here and keep the page open for another attempt.
    setLoading(false);
}

void InvitationDetailBlankScreenState::onDispose()
{
    // Signals the change if the dialog was still open, so that a view bound to it can close it
    // with the page.
    setDialogOpen(false);
}

QColor InvitationDetailBlankScreenState::onFill(const QColor& fill) const
{
    return status_colors::onFill(fill);
}
