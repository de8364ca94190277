/*
 * Runs the icon sheet as one awaited question. show() stores the request, marks the matching cell
 * and presents the host; a pick or a reset then finishes the host with a small map, which resumes
 * show() to turn it into a result. Picks from the panel and from the recommended row both go
 * through choose(), so they share its checks.
 */
#include "icon_picker_sheet.h"

#include "emoji/emoji_panel_state.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {
const QString iconKey = u"icon"_s;
const QString resetKey = u"reset"_s;
} // namespace

IconPickerSheetState::IconPickerSheetState(PreferenceStore* preferences, QStringList recommended, QObject* parent)
    : QObject(parent),
      panel_(new EmojiPanelState(preferences, EmojiPanelOptions{.recentLimit = recentLimit}, this)),
      recommendedIcons_(std::move(recommended))
{
    // Both are members with a parent: they are destroyed before the QObject base, so they have
    // left the child list by the time it deletes its children.
    host_.setParent(this);
    recommended_.setParent(this);
    connect(panel_, &EmojiPanelState::picked, this, &IconPickerSheetState::choose);
    connect(panel_, &EmojiPanelState::closeRequested, &host_, &BottomSheetHost::dismiss);
    QList<RecommendedIconCell> cells;
    for (const QString& emoji : std::as_const(recommendedIcons_))
        cells << RecommendedIconCell{emoji, false};
    recommended_.reset(std::move(cells));
}

IconPickerSheetState::~IconPickerSheetState() = default;

QString IconPickerSheetState::resetLabel() const
{
    return u"Kembalikan ke ikon default ("_s + request_.defaultIcon + u')';
}

int IconPickerSheetState::markedIndex() const
{
    // Gives -1 when the current icon is not one of the recommended ones.
    return int(recommendedIcons_.indexOf(request_.currentIcon));
}

QString IconPickerSheetState::emojiFont() const
{
    return panel_->emojiFont();
}

QCoro::Task<std::optional<IconPickResult>> IconPickerSheetState::show(IconPickRequest request)
{
    request_ = std::move(request);
    QList<RecommendedIconCell> cells;
    for (const QString& emoji : std::as_const(recommendedIcons_))
        cells << RecommendedIconCell{emoji, emoji == request_.currentIcon};
    recommended_.reset(std::move(cells));
    // Every opening starts on the recent emojis.
    panel_->closeSearch();
    panel_->selectCategory(0);
    emit requestChanged();
    auto presenting = host_.present(sheetName);
    const QVariant answer = co_await std::move(presenting);
    const QVariantMap choice = answer.toMap();
    // An answer that is invalid or holds no entries counts as no choice, which is different from a
    // reset.
    if (!answer.isValid() || choice.isEmpty())
        co_return std::nullopt;
    // An emoji answer lacks this key; the missing value reads as false and the code goes on to the
    // emoji.
    if (choice.value(resetKey).toBool())
        co_return IconPickResult::reset();
    co_return IconPickResult{choice.value(iconKey).toString()};
}

void IconPickerSheetState::chooseRecommended(int index)
{
    if (index >= 0 && index < recommendedIcons_.size())
        choose(recommendedIcons_.at(index));
}

void IconPickerSheetState::resetToDefault()
{
    // The offer is checked again here, so a call from QML cannot reset an item without an icon of
    // its own.
    if (host_.isOpen() && request_.hasCustomIcon)
        host_.finish(QVariantMap{{resetKey, true}});
}

void IconPickerSheetState::choose(const QString& emoji)
{
    if (host_.isOpen() && !emoji.isEmpty())
        host_.finish(QVariantMap{{iconKey, emoji}});
}

namespace icon_picker_sheet {

QCoro::Task<std::optional<IconPickResult>> showIconPickerSheet(IconPickerSheetState& sheet, QString currentIcon,
                                                               QString defaultIcon, bool hasCustomIcon)
{
    // The strings come in by value and so live in the coroutine's frame, but `sheet` is a
    // reference and must outlive the task.
    IconPickRequest request{std::move(currentIcon), std::move(defaultIcon), hasCustomIcon};
    auto showing = sheet.show(std::move(request));
    co_return co_await std::move(showing);
}

} // namespace icon_picker_sheet
