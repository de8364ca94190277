/*
 * Runs one bottom sheet as an awaitable question: show() fills the rows, presents the sheet, and
 * turns the answer map it gets back into a result. The sheet ends through openMenu() or confirm(),
 * which finish the host with a map holding one key, and show() reads those same keys after its
 * await. items_ and checked_ run in parallel by index, and rows_ holds a view of both built by
 * rowOf().
 */
#include "susulan_absen_dialog.h"

#include "attendance_flow.h"

using namespace Qt::StringLiterals;

namespace {
const QString openedKey = u"open"_s;
const QString confirmedKey = u"confirmed"_s;
} // namespace

SusulanAbsenSheetState::SusulanAbsenSheetState(QObject* parent) : QObject(parent) {}

SusulanAbsenSheetState::~SusulanAbsenSheetState() = default;

bool SusulanAbsenSheetState::allChecked() const
{
    // Without the empty test, a sheet with no items would count as fully ticked and could be
    // confirmed.
    return !checked_.isEmpty() && !checked_.contains(false);
}

SusulanAbsenRow SusulanAbsenSheetState::rowOf(int index) const
{
    const PendingReadingItem& item = items_.at(index);
    SusulanAbsenRow row;
    row.index = index;
    row.icon = item.icon();
    row.name = attendance_flow::nameOf(item);
    row.label = item.type() == attendance_flow::introductionType ? QString() : item.label();
    row.opened = item.hasOpened();
    row.checked = checked_.at(index);
    return row;
}

QCoro::Task<std::optional<SusulanAbsenResult>> SusulanAbsenSheetState::show(QList<PendingReadingItem> items)
{
    items_ = std::move(items);
    // One unticked entry per item, so ticks from an earlier showing never carry over.
    checked_ = QList<bool>(items_.size(), false);
    QList<SusulanAbsenRow> rows;
    for (int i = 0; i < items_.size(); ++i)
        rows << rowOf(i);
    rows_.reset(rows);
    emit checkedChanged();
    auto presenting = host_.present(sheetName);
    const QVariant answer = co_await std::move(presenting);
    const QVariantMap choice = answer.toMap();
    if (choice.value(confirmedKey).toBool())
        co_return SusulanAbsenResult{true, std::nullopt};
    // The -1 default makes an answer without either key, such as a dismissal, fail the range test
    // and end as no result.
    const int index = choice.value(openedKey, -1).toInt();
    if (index >= 0 && index < items_.size())
        co_return SusulanAbsenResult{false, items_.at(index)};
    co_return std::nullopt;
}

void SusulanAbsenSheetState::setChecked(int index, bool checked)
{
    // An unchanged value stops here too, so checkedChanged() is emitted for real changes only.
    if (index < 0 || index >= items_.size() || !items_.at(index).hasOpened() || checked_.at(index) == checked)
        return;
    checked_[index] = checked;
    rows_.update(rowOf(index));
    emit checkedChanged();
}

void SusulanAbsenSheetState::openMenu(int index)
{
    if (!host_.isOpen() || index < 0 || index >= items_.size() || items_.at(index).hasOpened())
        return;
    host_.finish(QVariantMap{{openedKey, index}});
}

void SusulanAbsenSheetState::confirm()
{
    // Repeats the rule behind the button, because QML can call this at any moment.
    if (!host_.isOpen() || !allChecked())
        return;
    host_.finish(QVariantMap{{confirmedKey, true}});
}

namespace susulan_absen_dialog {

QCoro::Task<std::optional<SusulanAbsenResult>> showSusulanAbsenDialog(SusulanAbsenSheetState& sheet,
                                                                      QList<PendingReadingItem> items)
{
    auto showing = sheet.show(std::move(items));
    co_return co_await std::move(showing);
}

} // namespace susulan_absen_dialog
