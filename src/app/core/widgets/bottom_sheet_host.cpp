/*
 * Turns a modal sheet into something a coroutine can await: present() publishes the sheet's name
 * and arguments, then suspends until a shared answer completes. A choice, a dismissal, a
 * replacement sheet and the host's destruction all end through that answer. The pending answer
 * doubles as the open flag, so it is moved out before it is completed.
 */
#include "bottom_sheet_host.h"

#include "bottom_sheet_answer.h"
#include "core/utils/signal_wait.h"

#include <algorithm>

BottomSheetHost::BottomSheetHost(QObject* parent) : QObject(parent) {}

BottomSheetHost::~BottomSheetHost()
{
    // Nobody may wait forever on a sheet of a page that is gone.
    if (auto pending = std::move(pending_))
        pending->complete({});
}

QCoro::Task<QVariant> BottomSheetHost::present(QString sheet, QVariantMap arguments)
{
    // One sheet at a time: the one shown before ends without a choice.
    if (auto previous = std::move(pending_))
        previous->complete({});
    // Shared with this coroutine's frame, so the value can be read after the host is gone; no
    // member is touched once the wait begins.
    auto answer = std::make_shared<BottomSheetAnswer>();
    pending_ = answer;
    sheet_ = std::move(sheet);
    arguments_ = std::move(arguments);
    emit changed();
    // A slot on changed() may already have answered. Its completed() signal would then have passed
    // unheard, and waiting for it would never end.
    if (!answer->done)
        co_await nextEmission(answer.get(), &BottomSheetAnswer::completed);
    co_return answer->value;
}

void BottomSheetHost::finish(const QVariant& result)
{
    close(result);
}

void BottomSheetHost::dismiss()
{
    close({});
}

void BottomSheetHost::sheetClosed(const QString& sheet)
{
    // A late close from a sheet that has since been replaced must not dismiss its successor.
    if (sheet == sheet_)
        dismiss();
}

bool BottomSheetHost::dragDismisses(double distance, double sheetHeight)
{
    // A sheet 300 high needs min(120, 90) = 90 pixels; one 600 high needs min(120, 180) = 120.
    const double needed = std::min(dismissDragDistance, std::max(0.0, sheetHeight) * dismissDragShare);
    return distance > 0 && distance >= needed;
}

bool BottomSheetHost::dragEnded(double distance, double sheetHeight)
{
    if (!isOpen() || !dragDismisses(distance, sheetHeight))
        return false;
    dismiss();
    return true;
}

void BottomSheetHost::close(const QVariant& result)
{
    // Emptied first, so slots on changed() see the host closed, and a sheet they present does not
    // receive this result.
    auto pending = std::move(pending_);
    if (!pending)
        return;
    emit changed();
    pending->complete(result);
}
