/*
 * Holds the state behind the account editor: the edited fields, the save, the WhatsApp chat and
 * the password reset. The received record stays in user_ unchanged and decides what is allowed,
 * while the edits live in separate members until saveBody gathers them. Saving goes through the
 * list page, which sends the update and reports failures; the reset sends its own request. Longer
 * work runs as coroutines started with launch, and their awaits are wrapped in guarded because the
 * page may close meanwhile.
 */
#include "admin_edit_user_screen.h"

#include "admin_user_management_screen.h"

#include "features/admin/data/admin_user_list.h"
#include "features/admin/presentation/admin_notices.h"

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/platform/platform_services.h"
#include "core/platform/share_service.h"
#include "core/platform/url_launcher.h"
#include "core/session/session_store.h"
#include "core/utils/phone_formatter.h"
#include "core/utils/user_roles.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace admin_edit_user_screen {

QString resetQuestion(const QString& name)
{
    return u"Password "_s + name
        + u" akan diganti dengan password sementara (berlaku 24 jam) dan semua sesi login-nya dikeluarkan. "
          u"Saat login, "_s
        + name + u" wajib membuat password baru."_s;
}

QString temporaryPasswordMessage(const QString& password)
{
    return u"Password sementara akun Tavelin Anda: "_s + password
        + u"\nBerlaku 24 jam. Setelah masuk, Anda akan diminta membuat password baru."_s;
}

QString whatsAppDigits(const QString& number)
{
    QString digits;
    // Only ASCII digits are kept, so a plus sign, spaces or dashes in the formatted number do not
    // reach the links; QChar::isDigit would let digits of other scripts through.
    for (const QChar c : PhoneFormatter::format(number)) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QUrl appChatLink(const QString& digits)
{
    return QUrl(u"whatsapp://send?phone="_s + digits);
}

QUrl webChatLink(const QString& digits)
{
    return QUrl(u"https://wa.me/"_s + digits);
}

QUrl webChatLinkWithText(const QString& digits, const QString& text)
{
    // The text is percent-encoded before the link is put together, and fromEncoded takes it as
    // already encoded. An "&" in a password becomes %26 and a line break %0A, so neither cuts the
    // message short.
    return QUrl::fromEncoded("https://wa.me/" + digits.toUtf8() + "?text=" + QUrl::toPercentEncoding(text));
}

QVariantList roleChoices(const QString& targetRole)
{
    QVariantList choices;
    // The developer role is offered only for an account that already has it, so the editor can
    // keep that role but not grant it.
    if (targetRole == u"developer"_s)
        choices << QVariantMap{{u"label"_s, u"Developer"_s}, {u"value"_s, u"developer"_s}};
    choices << QVariantMap{{u"label"_s, u"Admin"_s}, {u"value"_s, u"admin"_s}}
            << QVariantMap{{u"label"_s, u"Moderator"_s}, {u"value"_s, u"moderator"_s}}
            << QVariantMap{{u"label"_s, u"Member (User Biasa)"_s}, {u"value"_s, u"member"_s}};
    return choices;
}

} // namespace admin_edit_user_screen

namespace {

QString textOr(const QJsonValue& value, const QString& fallback = {})
{
    return reply_envelope::asText(value).value_or(fallback);
}

} // namespace

// The field members are initialised from user_, not from the moved-from parameter. C++ initialises
// in declaration order, so the class must declare user_ before them.
AdminEditUserScreenState::AdminEditUserScreenState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, QJsonObject user, QString currentUserId,
                                                   QPointer<AdminUserManagementScreenState> onSave, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      user_(std::move(user)),
      currentUserId_(std::move(currentUserId)),
      onSave_(std::move(onSave)),
      name_(textOr(user_.value(u"name"_s))),
      phone_(textOr(user_.value(u"phone_number"_s))),
      reason_(textOr(user_.value(u"block_reason"_s))),
      selectedRole_(admin_user_list::roleOf(user_)),
      blocked_(admin_user_list::isBlocked(user_))
{
    // The signed-in user's role is read asynchronously; rulesChanged tells the view when the rules
    // that depend on it may differ.
    launch(readRole());
}

AdminEditUserScreenState::~AdminEditUserScreenState() = default;

void AdminEditUserScreenState::setName(const QString& name)
{
    // An unchanged value emits nothing, which keeps a field bound in both directions from
    // signalling in circles. The other setters follow the same rule.
    if (name_ == name)
        return;
    name_ = name;
    emit fieldsChanged();
}

void AdminEditUserScreenState::setPhone(const QString& phone)
{
    if (phone_ == phone)
        return;
    phone_ = phone;
    emit fieldsChanged();
}

void AdminEditUserScreenState::setReason(const QString& reason)
{
    if (reason_ == reason)
        return;
    reason_ = reason;
    emit fieldsChanged();
}

void AdminEditUserScreenState::setSelectedRole(const QString& role)
{
    if (selectedRole_ == role)
        return;
    selectedRole_ = role;
    emit fieldsChanged();
}

int AdminEditUserScreenState::selectedRoleIndex() const
{
    const QVariantList choices = roleChoices();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices.at(i).toMap().value(u"value"_s).toString() == selectedRole_)
            return int(i);
    }
    // Reached when the selected role is not among the choices, for instance a role name the table
    // does not know.
    return -1;
}

void AdminEditUserScreenState::setBlocked(bool blocked)
{
    // Blocking the own account is ignored without a signal; clearing the flag stays possible.
    if (blocked_ == blocked || (blocked && isEditingSelf()))
        return;
    blocked_ = blocked;
    emit fieldsChanged();
}

void AdminEditUserScreenState::setSaving(bool saving)
{
    if (saving_ == saving)
        return;
    saving_ = saving;
    emit isSavingChanged();
}

bool AdminEditUserScreenState::isEditingSelf() const
{
    return textOr(user_.value(u"id"_s)) == currentUserId_;
}

bool AdminEditUserScreenState::canResetPassword() const
{
    if (isEditingSelf())
        return false;
    const QString role = admin_user_list::roleOf(user_);
    // Judged by the role in the received record, not by the one selected in the editor. A member's
    // or moderator's password can be reset by whoever uses this page, an admin's or developer's
    // only by a developer, and the own one not at all.
    return (role != u"admin"_s && role != u"developer"_s) || currentUserDeveloper_;
}

QVariantList AdminEditUserScreenState::roleChoices() const
{
    // Built from the received role, so a developer account switched to "admin" in the editor can
    // still be switched back before saving.
    return admin_edit_user_screen::roleChoices(admin_user_list::roleOf(user_));
}

QString AdminEditUserScreenState::devicePath() const
{
    return u"/admin/users/"_s + pathSegment(textOr(user_.value(u"id"_s))) + u"/devices"_s;
}

QString AdminEditUserScreenState::deviceTitle() const
{
    // Trimming removes the trailing space that an absent name would leave.
    return (u"Perangkat "_s + textOr(user_.value(u"name"_s))).trimmed();
}

QVariantMap AdminEditUserScreenState::texts() const
{
    using namespace admin_edit_user_screen;
    return {{u"resetPassword"_s, resetPasswordLabel}, {u"name"_s, nameLabel},
            {u"phone"_s, phoneLabel},                 {u"phoneExample"_s, phoneExample},
            {u"whatsApp"_s, whatsAppLabel},           {u"role"_s, roleLabel},
            {u"blocked"_s, blockedText},              {u"active"_s, activeText},
            {u"selfBlockHint"_s, selfBlockHint},      {u"reason"_s, reasonLabel},
            {u"save"_s, saveLabel},                   {u"back"_s, backLabel},
            {u"resultTitle"_s, resultTitle},          {u"resultText"_s, resultText},
            {u"copy"_s, copyLabel},                   {u"send"_s, sendLabel},
            {u"done"_s, doneLabel}};
}

AdminUserUpdate AdminEditUserScreenState::saveBody() const
{
    // A reason is sent only for a blocked account. reason_ itself keeps the typed text, so
    // switching the block off and on again brings it back.
    return AdminUserUpdate{.name = name_.trimmed(),
                           .phoneNumber = PhoneFormatter::format(phone_),
                           .role = selectedRole_,
                           .isBlocked = blocked_,
                           .blockReason = blocked_ ? reason_.trimmed() : QString()};
}

void AdminEditUserScreenState::showError(const QString& text)
{
    notices().show(admin_notices::error(container(), text));
}

void AdminEditUserScreenState::close()
{
    // Another page may lie on top when a save finishes. A plain pop would then close that page, so
    // this one is removed by its id; if it has already gone, nothing happens.
    if (navigator().currentPage() == pageId())
        navigator().pop();
    else if (navigator().contains(pageId()))
        navigator().removePage(pageId());
}

void AdminEditUserScreenState::back()
{
    close();
}

QCoro::Task<> AdminEditUserScreenState::readRole()
{
    auto reading = container().read(session_store::sessionStoreProvider).getUserRole();
    const std::optional<QString> role = co_await guarded(reading);
    currentUserDeveloper_ = user_roles::isDeveloperRole(role.value_or(QString()));
    emit rulesChanged();
}

void AdminEditUserScreenState::submit()
{
    // A second tap during a save is dropped. save sets the flag before its first await, so there
    // is no gap in which another one could start.
    if (!saving_)
        launch(save());
}

QCoro::Task<> AdminEditUserScreenState::save()
{
    // Checked before the saving flag is set, so this early return has nothing to undo.
    if (blocked_ && reason_.trimmed().isEmpty()) {
        showError(admin_edit_user_screen::reasonRequiredText);
        co_return;
    }
    setSaving(true);
    bool saved = false;
    // With the list page gone there is nobody to send the update: the block is skipped, `saved`
    // stays false and the editor stays open.
    if (QPointer<AdminUserManagementScreenState> list = onSave_) {
        try {
            // saveBody runs before the wait, so edits made while the request is under way are not
            // part of it.
            auto saving = list->updateUser(textOr(user_.value(u"id"_s)), saveBody());
            co_await guarded(saving);
            saved = true;
        } catch (const AppException&) {
            // The list page has shown why; the editor stays open.
        } catch (const ScreenClosed&) {
            // This page closed (end here), or the list page did (a failed save).
            if (!mounted())
                throw;
        }
    }
    if (saved) {
        // The saving flag is left set on success, so submit stays refused while the page goes
        // away.
        close();
        co_return;
    }
    setSaving(false);
}

void AdminEditUserScreenState::openWhatsAppChat()
{
    launch(openWhatsApp());
}

QCoro::Task<> AdminEditUserScreenState::openWhatsApp()
{
    const QString digits = admin_edit_user_screen::whatsAppDigits(phone_);
    // Also stops an empty phone field, which gives zero digits.
    if (digits.size() < 8) {
        notices().show(Notice{.text = admin_edit_user_screen::invalidNumberText});
        co_return;
    }
    auto* launcher = container().services().find<UrlLauncher>();
    // The app link is tried first and the web link only when that open reports failure. The notice
    // appears when both fail or there is no launcher.
    if (launcher && launcher->open(admin_edit_user_screen::appChatLink(digits)))
        co_return;
    if (launcher && launcher->open(admin_edit_user_screen::webChatLink(digits)))
        co_return;
    if (mounted())
        notices().show(Notice{.text = admin_edit_user_screen::cannotOpenWhatsAppText});
}

void AdminEditUserScreenState::startPasswordReset()
{
    launch(resetPassword());
}

QCoro::Task<> AdminEditUserScreenState::resetPassword()
{
    using namespace admin_edit_user_screen;
    const QString name = textOr(user_.value(u"name"_s), someoneText);
    ConfirmDialogHost::Request question{.title = resetTitle,
                                        .text = resetQuestion(name),
                                        .confirmLabel = resetConfirmLabel,
                                        .tone = ConfirmDialogHost::Tone::Primary,
                                        .filled = true,
                                        .closesOnOutsideTap = true};
    auto asking = confirm_.ask(std::move(question));
    // Declining the question ends the reset before any request is sent.
    if (!co_await guarded(asking))
        co_return;

    QString failure;
    std::optional<QString> password;
    try {
        auto reading = container().read(session_store::sessionStoreProvider).getToken();
        const std::optional<QString> token = co_await guarded(reading);
        HttpOptions options;
        options.baseUrl = http_recipes::apiBaseUrl();
        options.headers = bearer(token.value_or(QString()));
        http_headers::set(options.headers, "Accept", "application/json");
        // Refused replies must come back as replies instead of exceptions, because the branch for
        // a status other than 200 reads the server's message from their body.
        options.statusTest = status_tests::below500;
        // The client is a local of the coroutine, so it stays alive across the await below and is
        // released when the reset ends.
        auto client = std::make_unique<HttpClient>(std::move(options));
        auto request = client->post(u"/admin/users/"_s + pathSegment(textOr(user_.value(u"id"_s)))
                                    + u"/reset-password"_s);
        const HttpReply reply = co_await guarded(request);
        const QJsonObject body = reply.json.toObject();
        if (reply.status != 200)
            failure = reply_envelope::metaMessage(body).value_or(resetFailedText);
        else
            password = textOr(body.value(u"data"_s).toObject().value(u"temporary_password"_s));
    } catch (const AppException& e) {
        failure = e.message();
    }
    // The missing password marks the failure, not the message, so an exception with an empty text
    // is still handled as one.
    if (!password) {
        // The prefix "Exception: " is 11 characters long: "Exception: Timeout" is shown as
        // "Timeout", and a text without the prefix loses nothing.
        failure.remove(0, failure.startsWith(u"Exception: "_s) ? 11 : 0);
        showError(failure);
        co_return;
    }
    temporaryPassword_ = *password;
    // Number and message are fixed together with the password, so later edits of the phone field
    // do not change where the open dialog sends it. The signal comes last, when the four members
    // agree.
    passwordDigits_ = whatsAppDigits(phone_);
    passwordMessage_ = temporaryPasswordMessage(temporaryPassword_);
    passwordShown_ = true;
    emit passwordChanged();
}

void AdminEditUserScreenState::copyPassword()
{
    if (auto* clipboard = container().services().find<Clipboard>())
        clipboard->setText(temporaryPassword_);
    notices().show(Notice{.text = admin_edit_user_screen::copiedText});
}

void AdminEditUserScreenState::sendPasswordViaWhatsApp()
{
    if (!canSendPassword())
        return;
    // Only the web link is used here, since it carries the prepared message along with the number.
    if (auto* launcher = container().services().find<UrlLauncher>())
        launcher->open(admin_edit_user_screen::webChatLinkWithText(passwordDigits_, passwordMessage_));
}

void AdminEditUserScreenState::closePasswordDialog()
{
    if (!passwordShown_)
        return;
    passwordShown_ = false;
    // The password and the message containing it are dropped once the dialog closes, so copying or
    // sending has to happen before that. The digits may stay, as the next reset overwrites them.
    temporaryPassword_.clear();
    passwordMessage_.clear();
    emit passwordChanged();
}
