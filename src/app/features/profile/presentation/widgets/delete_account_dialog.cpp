/*
 * Moves the deletion dialog from the typed word to the password and hands over one final answer.
 * submit(), cancel() and the destructor all complete the same shared answer, on which result()
 * waits. An invalid QVariant in it means cancelled.
 */
#include "delete_account_dialog.h"

#include "core/widgets/bottom_sheet_answer.h"
#include "core/utils/signal_wait.h"

DeleteAccountDialogState::DeleteAccountDialogState(QObject* parent)
    : QObject(parent), answer_(std::make_shared<BottomSheetAnswer>())
{
}

DeleteAccountDialogState::~DeleteAccountDialogState()
{
    // Releases a result() still waiting, which would otherwise never resume.
    answer_->complete(QVariant());
}

bool DeleteAccountDialogState::wordOk(const QString& typed)
{
    // Typing " hapus " therefore passes.
    return typed.trimmed().toUpper() == delete_account_dialog::confirmationWord;
}

void DeleteAccountDialogState::setConfirmation(const QString& text)
{
    if (confirmation_ == text)
        return;
    confirmation_ = text;
    emit changed();
}

void DeleteAccountDialogState::setPassword(const QString& text)
{
    if (password_ == text)
        return;
    password_ = text;
    emit changed();
}

bool DeleteAccountDialogState::finished() const
{
    return answer_->done;
}

QString DeleteAccountDialogState::title() const
{
    return passwordStep_ ? delete_account_dialog::passwordTitle : delete_account_dialog::confirmTitle;
}

void DeleteAccountDialogState::proceed()
{
    if (passwordStep_ || !wordOk() || finished())
        return;
    passwordStep_ = true;
    emit changed();
}

void DeleteAccountDialogState::submit()
{
    if (!passwordStep_ || !passwordOk())
        return;
    finish(password_);
}

void DeleteAccountDialogState::cancel()
{
    finish(std::nullopt);
}

void DeleteAccountDialogState::toggleObscured()
{
    obscured_ = !obscured_;
    emit changed();
}

void DeleteAccountDialogState::finish(const std::optional<QString>& password)
{
    // The first answer stands; a later submit or cancel changes nothing.
    if (finished())
        return;
    answer_->complete(password ? QVariant(*password) : QVariant());
    emit closed();
}

QCoro::Task<std::optional<QString>> DeleteAccountDialogState::result()
{
    // An own share keeps the answer alive if the dialog is destroyed during the wait.
    const std::shared_ptr<BottomSheetAnswer> answer = answer_;
    // Once answered, the signal will not come again, so waiting for it would hang.
    if (!answer->done)
        co_await nextEmission(answer.get(), &BottomSheetAnswer::completed);
    if (!answer->value.isValid())
        co_return std::nullopt;
    co_return answer->value.toString();
}
