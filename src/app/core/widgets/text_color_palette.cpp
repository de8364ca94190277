/*
 * Offers a fixed list of text colours and lets a coroutine wait for the user's choice. pick stores
 * a shared answer and the callback, then suspends; choose takes both back, calls the callback for
 * a valid index and completes the answer, which resumes pick. A non-empty pending_ is what makes
 * the dialog count as open.
 */
#include "text_color_palette.h"

#include "bottom_sheet_answer.h"
#include "core/utils/signal_wait.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace text_color_palette {

const QList<std::optional<QColor>>& swatches()
{
    static const QList<std::optional<QColor>> all = [] {
        // The position in this list is the index choose() receives, so the entry without a colour
        // has to stay first.
        QList<std::optional<QColor>> list{std::nullopt};
        for (const QRgb rgb : {0x1A2B4Cu, 0xF44336u, 0xE91E63u, 0x9C27B0u, 0x673AB7u, 0x2196F3u, 0x009688u, 0x4CAF50u,
                               0x8BC34Au, 0xFF9800u, 0xFF5722u, 0x795548u, 0x9E9E9Eu, 0xE65100u, 0x006064u})
            list.append(QColor::fromRgba(0xFF000000u | rgb));
        return list;
    }();
    return all;
}

QCoro::Task<> showTextColorPickerDialog(TextColorPickerHost& host,
                                        std::function<void(std::optional<QColor>)> onSelected)
{
    auto picking = host.pick(std::move(onSelected));
    co_await std::move(picking);
}

} // namespace text_color_palette

TextColorPickerHost::TextColorPickerHost(QObject* parent) : QObject(parent) {}

TextColorPickerHost::~TextColorPickerHost()
{
    // Releases a pick() still waiting, which would otherwise never resume.
    if (auto pending = std::move(pending_))
        pending->complete(-1);
}

QVariantList TextColorPickerHost::swatchList() const
{
    QVariantList list;
    for (const std::optional<QColor>& color : text_color_palette::swatches())
        list.append(QVariantMap{{u"color"_s, color ? QVariant(*color) : QVariant()},
                                {u"none"_s, !color},
                                {u"name"_s, color ? color->name().toUpper() : text_color_palette::noColorName}});
    return list;
}

QCoro::Task<> TextColorPickerHost::pick(OnSelected onSelected)
{
    // Ends the earlier opening without calling its callback.
    if (auto previous = std::move(pending_))
        previous->complete(-1);
    auto answer = std::make_shared<BottomSheetAnswer>();
    pending_ = answer;
    onSelected_ = std::move(onSelected);
    emit changed();
    // A handler of changed() may already have answered; waiting for a signal that has passed would
    // never end. The local answer keeps the object alive once pending_ is emptied.
    if (!answer->done)
        co_await nextEmission(answer.get(), &BottomSheetAnswer::completed);
}

void TextColorPickerHost::choose(int index)
{
    // Taken out first, so a second call for the same opening finds nothing and returns.
    auto pending = std::move(pending_);
    if (!pending)
        return;
    // Cleared before the call, so a callback that opens the dialog again does not lose its new
    // one.
    const OnSelected onSelected = std::exchange(onSelected_, {});
    const auto& swatches = text_color_palette::swatches();
    if (index >= 0 && index < swatches.size() && onSelected)
        onSelected(swatches.at(index));
    emit changed();
    // Completed last, after the dialog reads as closed; no member is used afterwards.
    pending->complete(index);
}
