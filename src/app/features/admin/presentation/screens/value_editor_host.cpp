/*
 * Runs a dialog as one awaitable question: ask publishes the request and waits, and save or cancel
 * completes the shared answer. One question is open at a time, and pending_ being set is what
 * marks it open.
 */
#include "value_editor_host.h"

#include "core/widgets/bottom_sheet_answer.h"
#include "core/utils/signal_wait.h"

ValueEditorHost::ValueEditorHost(QObject* parent) : QObject(parent) {}

ValueEditorHost::~ValueEditorHost()
{
    if (auto pending = std::move(pending_))
        pending->complete(QVariant());
}

QCoro::Task<std::optional<QString>> ValueEditorHost::ask(Request request)
{
    if (auto previous = std::move(pending_))
        previous->complete(QVariant());
    auto answer = std::make_shared<BottomSheetAnswer>();
    pending_ = answer;
    request_ = std::move(request);
    emit changed();
    // A handler of changed() may already have answered; waiting then would miss the signal.
    if (!answer->done)
        co_await nextEmission(answer.get(), &BottomSheetAnswer::completed);
    // An invalid QVariant means cancelled, while an empty saved text is still valid and returned.
    if (!answer->value.isValid())
        co_return std::nullopt;
    co_return answer->value.toString();
}

QString ValueEditorHost::filtered(const QString& text, Kind kind)
{
    if (kind != Kind::Digits)
        return text;
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

void ValueEditorHost::save(const QString& text)
{
    finish(text.trimmed());
}

void ValueEditorHost::cancel()
{
    finish(QVariant());
}

void ValueEditorHost::finish(const QVariant& value)
{
    // Cleared before signalling, so the dialog reads as closed and a second save or cancel does
    // nothing.
    auto pending = std::move(pending_);
    if (!pending)
        return;
    emit changed();
    pending->complete(value);
}
