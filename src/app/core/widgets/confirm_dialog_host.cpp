/*
 * Asks a yes/no question as an awaitable call: ask() publishes the request and suspends until the
 * dialog answers. A newer question or the host's destruction completes the pending one with false,
 * so its caller is not left waiting.
 */
#include "confirm_dialog_host.h"

#include "bottom_sheet_answer.h"
#include "core/utils/signal_wait.h"

ConfirmDialogHost::ConfirmDialogHost(QObject* parent) : QObject(parent) {}

ConfirmDialogHost::~ConfirmDialogHost()
{
    if (auto pending = std::move(pending_))
        pending->complete(false);
}

QCoro::Task<bool> ConfirmDialogHost::ask(Request request)
{
    if (auto previous = std::move(pending_))
        previous->complete(false);
    auto answer = std::make_shared<BottomSheetAnswer>();
    pending_ = answer;
    request_ = std::move(request);
    emit changed();
    // Skips the wait if a slot on changed() has already answered, since that signal will not come
    // again.
    if (!answer->done)
        co_await nextEmission(answer.get(), &BottomSheetAnswer::completed);
    co_return answer->value.toBool();
}

void ConfirmDialogHost::answer(bool confirmed)
{
    // Taking the answer out makes a second click a no-op.
    auto pending = std::move(pending_);
    if (!pending)
        return;
    emit changed();
    pending->complete(confirmed);
}
