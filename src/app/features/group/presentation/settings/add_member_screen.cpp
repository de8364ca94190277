/*
 * Drives a two-step form: check() looks a phone number up, and invite() then acts on what was
 * found. For a number without an account, check() also posts the invitation, since its reply
 * carries the link that invite() later shares; for a registered number the post waits until
 * invite(). Both coroutines read the session token first, pass their requests through memberSent()
 * so a failed request arrives as a value, and report errors as notices. The result lives in
 * isRegistered_, registeredName_ and inviteLink_, which check() clears at its start and fills
 * together at its end.
 */
#include "add_member_screen.h"

#include "core/di/provider_container.h"
#include "core/navigation/themed_notices.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/platform/platform_services.h"
#include "core/platform/share_service.h"
#include "core/session/session_store.h"
#include "core/utils/phone_formatter.h"

namespace add_member_texts = add_member_screen;

namespace add_member_screen {

QString registeredText(const std::optional<QString>& name)
{
    // An absent name and an empty one get the same wording, so the sentence never has a gap where
    // the name belongs.
    if (!name || name->isEmpty())
        return QStringLiteral("Nomor WhatsApp terdaftar di TVL.");
    return QStringLiteral("Nomor WhatsApp terdaftar atas nama ") + *name + QStringLiteral(" di TVL.");
}

QString shareText(const QString& message, const QString& link)
{
    return message + QStringLiteral("\n\n") + linkIntro + QStringLiteral("\n") + link + QStringLiteral("\n\n")
         + shareWarning;
}

} // namespace add_member_screen

namespace {

// The outcome of one request: either a reply of whatever status, or the message of the exception.
// Callers test reply, not failure, because an exception's message could be empty.
struct Sent
{
    std::optional<HttpReply> reply;
    QString failure;
};

QCoro::Task<Sent> memberSent(QCoro::Task<HttpReply> sending)
{
    // Only HttpException becomes a value here; other exceptions pass on to the awaiting coroutine.
    try {
        auto reply = co_await std::move(sending);
        co_return Sent{std::move(reply), {}};
    } catch (const HttpException& failure) {
        co_return Sent{std::nullopt, failure.message()};
    }
}

} // namespace

AddMemberScreenState::AddMemberScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                           QString groupId, QObject* parent)
    : ScreenState(container, navigator, notices, parent), groupId_(std::move(groupId)),
      http_(http_recipes::screenOptions())
{
}

AddMemberScreenState::~AddMemberScreenState() = default;

void AddMemberScreenState::setPhone(const QString& phone)
{
    if (phone == phone_)
        return;
    phone_ = phone;
    emit phoneChanged();
    // An edited number needs a new check before anybody is invited.
    if (isRegistered_) {
        isRegistered_.reset();
        emit changed();
    }
}

void AddMemberScreenState::setMessage(const QString& message)
{
    if (message == message_)
        return;
    message_ = message;
    emit messageChanged();
}

// Used by the early exits of check(). The successful path sets the flag itself, so that the flag
// and the result go out under one changed() signal.
void AddMemberScreenState::setChecking(bool checking)
{
    if (checking == isChecking_)
        return;
    isChecking_ = checking;
    emit changed();
}

QString AddMemberScreenState::resultText() const
{
    // No text until a check has finished; an unset value is different from "not registered".
    if (!isRegistered_)
        return {};
    return *isRegistered_ ? add_member_texts::registeredText(registeredName_) : add_member_texts::notRegistered;
}

QVariantMap AddMemberScreenState::texts() const
{
    return {{QStringLiteral("title"), add_member_texts::title},
            {QStringLiteral("intro"), add_member_texts::intro},
            {QStringLiteral("phoneLabel"), add_member_texts::phoneLabel},
            {QStringLiteral("phoneHint"), add_member_texts::phoneHint},
            {QStringLiteral("messageCaption"), add_member_texts::messageCaption},
            {QStringLiteral("linkIntro"), add_member_texts::linkIntro},
            {QStringLiteral("cardWarning"), add_member_texts::cardWarning},
            {QStringLiteral("invite"), add_member_texts::inviteLabel},
            {QStringLiteral("check"), QStringLiteral("Periksa nomor")},
            {QStringLiteral("back"), QStringLiteral("Kembali")}};
}

void AddMemberScreenState::showFloatingError(const QString& text)
{
    Notice notice = themed_notices::error(container(), text);
    notice.floating = true;
    notice.cornerRadius = 8;
    notices().show(std::move(notice));
}

// Clears every field before the first signal, so a handler that reads several properties sees an
// empty form and not a half-cleared one.
void AddMemberScreenState::resetForm()
{
    phone_.clear();
    message_.clear();
    isRegistered_.reset();
    registeredName_.reset();
    inviteLink_.reset();
    emit phoneChanged();
    emit messageChanged();
    emit changed();
}

void AddMemberScreenState::close()
{
    if (mounted())
        navigator().pop();
}

void AddMemberScreenState::checkPhoneNumber()
{
    // A second press during a running check is dropped, so two checks don't write the same result
    // fields in turns.
    if (isChecking_)
        return;
    if (phone_.trimmed().isEmpty()) {
        showFloatingError(add_member_texts::emptyNumber);
        return;
    }
    launch(check());
}

QCoro::Task<> AddMemberScreenState::check()
{
    // The old result goes before the first await, so the screen doesn't show the previous number's
    // outcome while the new request is under way.
    isChecking_ = true;
    isRegistered_.reset();
    registeredName_.reset();
    inviteLink_.reset();
    emit changed();

    const QString number = PhoneFormatter::format(phone_.trimmed());
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    // Having no token doesn't stop the check: the request goes out with an empty one, and the
    // server's answer decides what the user sees.
    const QString token = (co_await guarded(reading)).value_or(QString());
    HttpRequestOptions options;
    options.headers = bearer(token);
    options.query = {{QStringLiteral("phone_number"), number}};
    auto checking = memberSent(http_.get(QStringLiteral("/users/check"), std::move(options)));
    const Sent outcome = co_await guarded(checking);
    // No reply means the request itself threw. Replies with an error status get past this point
    // and are handled below.
    if (!outcome.reply) {
        showFloatingError(QStringLiteral("Error: ") + outcome.failure);
        setChecking(false);
        co_return;
    }
    // Several failures are folded into one value here. A status other than 200 or a body that is
    // no object gives null, and an object without "data" gives undefined, so the next test catches
    // them all.
    const QJsonValue data = outcome.reply->status == 200 && outcome.reply->json.isObject()
                                ? outcome.reply->json.toObject().value(QLatin1String("data"))
                                : QJsonValue();
    if (data.isUndefined() || data.isNull()) {
        showFloatingError(QStringLiteral("Error: Exception: ")
                          + reply_envelope::metaMessage(outcome.reply->json).value_or(add_member_texts::checkFailed));
        setChecking(false);
        co_return;
    }
    // A missing or non-boolean "is_registered" reads as false, which leads into the invitation
    // branch below.
    const bool registered = data.toObject().value(QLatin1String("is_registered")).toBool(false);
    const std::optional<QString> name = reply_envelope::asText(data.toObject().value(QLatin1String("name")));

    std::optional<QString> link;
    if (!registered) {
        // The invitation and its link exist before anything is shared.
        HttpRequestOptions inviteOptions;
        inviteOptions.headers = bearer(token);
        QJsonObject body;
        body.insert(QStringLiteral("phone_number"), number);
        body.insert(QStringLiteral("role_to_invite"), QStringLiteral("member"));
        // This post happens before any result is stored. If it fails, the early returns leave
        // isRegistered_ empty, so the card shows no result and the user has to run the check
        // again.
        auto inviting = memberSent(http_.post(QStringLiteral("/groups/") + pathSegment(groupId_) + QStringLiteral("/invite"),
                                        HttpBody::json(body), std::move(inviteOptions)));
        const Sent invited = co_await guarded(inviting);
        if (!invited.reply) {
            showFloatingError(QStringLiteral("Error: ") + invited.failure);
            setChecking(false);
            co_return;
        }
        // A refusal by the server, as opposed to a failed request: its own message is shown when
        // it has one.
        if (invited.reply->status != 200) {
            notices().show(themed_notices::error(
                container(), reply_envelope::metaMessage(invited.reply->json).value_or(add_member_texts::inviteRefused)));
            setChecking(false);
            co_return;
        }
        // A 200 reply without a link is accepted. The number then shows as not registered,
        // showsLink() stays false, and invite() answers with the linkNotReady notice.
        if (invited.reply->json.isObject()) {
            const QJsonValue inviteData = invited.reply->json.toObject().value(QLatin1String("data"));
            link = reply_envelope::asText(inviteData.toObject().value(QLatin1String("invite_link")));
        }
    }

    // From here on there is no await, so the result, the message and the checking flag change in
    // one go before the signals are emitted. The suggested message replaces whatever message_
    // held.
    isRegistered_ = registered;
    if (registered) {
        registeredName_ = name;
        inviteLink_.reset();
        message_ = add_member_texts::registeredMessage;
    } else {
        registeredName_.reset();
        inviteLink_ = link;
        message_ = add_member_texts::unregisteredMessage;
    }
    isChecking_ = false;
    emit messageChanged();
    emit changed();
}

void AddMemberScreenState::sendInvitation()
{
    if (phone_.trimmed().isEmpty())
        return;
    launch(invite());
}

QCoro::Task<> AddMemberScreenState::invite()
{
    // Formatted the same way as in check(), so both requests name the number in the same form.
    const QString number = PhoneFormatter::format(phone_.trimmed());
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const QString token = (co_await guarded(reading)).value_or(QString());

    // isRegistered() is false for an unchecked number as well as for one without an account. The
    // link test further down stops the first case while no link is stored.
    if (isRegistered()) {
        HttpRequestOptions options;
        options.headers = bearer(token);
        QJsonObject body;
        body.insert(QStringLiteral("phone_number"), number);
        body.insert(QStringLiteral("role_to_invite"), QStringLiteral("member"));
        auto inviting = memberSent(http_.post(QStringLiteral("/groups/") + pathSegment(groupId_) + QStringLiteral("/invite"),
                                        HttpBody::json(body), std::move(options)));
        const Sent outcome = co_await guarded(inviting);
        if (!outcome.reply) {
            showFloatingError(QStringLiteral("Error: ") + outcome.failure);
            co_return;
        }
        // A failure leaves the form as it is, so the user can press the button again without
        // retyping.
        if (outcome.reply->status != 200) {
            showFloatingError(QStringLiteral("Error: Exception: ")
                              + reply_envelope::metaMessage(outcome.reply->json).value_or(add_member_texts::sendFailed));
            co_return;
        }
        Notice notice = themed_notices::success(container(), add_member_texts::sentInApp);
        notice.floating = true;
        notice.cornerRadius = 8;
        notices().show(std::move(notice));
        resetForm();
        co_return;
    }
    // Only check() stores a link, so this path depends on a finished check for a number without an
    // account.
    if (!inviteLink_) {
        showFloatingError(add_member_texts::linkNotReady);
        co_return;
    }
    auto* sharing = container().services().find<ShareService>();
    if (!sharing)
        co_return;
    const ShareService::Outcome shared = sharing->shareText(add_member_texts::shareText(message_, *inviteLink_));
    // Nothing was handed over, so the form is kept. Every other outcome falls through to
    // resetForm().
    if (shared == ShareService::Outcome::Unavailable)
        co_return;
    // Copying gets a notice that tells the user where the text went; the other outcomes show none.
    if (shared == ShareService::Outcome::CopiedToClipboard)
        notices().show(themed_notices::plain(ShareService::copiedNotice()));
    resetForm();
}
