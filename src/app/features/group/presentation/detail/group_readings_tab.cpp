/*
 * Turns the group page's readings into list rows and carries out the opening of one. refresh()
 * takes a snapshot of the screen's readings and start date, then rebuilds the rows and the
 * key-to-item map from it; the screen's changed signal leads there only when that snapshot no
 * longer matches. A tap runs through open() and openFromTap() to openReading(), which marks the
 * reading, pushes the detail page, waits for its closing value and acts on it. The items are
 * shared with the screen, so a mark made here shows there too.
 */
#include "group_readings_tab.h"

#include "core/di/provider_container.h"
#include "core/navigation/screen_state.h"
#include "core/platform/platform_services.h"
#include "core/theme/status_colors.h"
#include "core/utils/clock.h"
#include "features/group/data/group_record.h"
#include "features/group/data/json_values.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "features/group/presentation/screens/reading_detail_args.h"
#include "features/group/presentation/utils/reading_day_emoji.h"

using namespace Qt::StringLiterals;

namespace group_readings_tab {

namespace {
// Gives a null value as an empty text, so the blank checks of the callers cover it as well.
QString textOf(const QVariant& value)
{
    return json_values::isNull(value) ? QString() : value.toString();
}
} // namespace

QString rowText(const ReadingItem& item)
{
    if (item.isIntroduction()) {
        const QString title = textOf(item.value(u"title"_s)).trimmed();
        return title.isEmpty() ? introduction : title;
    }
    const QString menu = textOf(item.value(u"menu_text"_s));
    // Trimming only tests for blankness here: "   " gives an empty text, while " Mat 5 " is
    // returned with its spaces.
    return menu.trimmed().isEmpty() ? QString() : menu;
}

QString rowLabel(const ReadingItem& item, const std::optional<QDate>& start)
{
    if (item.isIntroduction())
        return introduction;
    QString label = dayPrefix + QString::number(reading_item::dayOr(item, 1));
    if (start)
        label += u" : "_s + group_record::formatIndonesianDate(reading_item::scheduledDate(item, *start));
    return label;
}

OpeningTitles openingTitles(const ReadingItem& item, const QVariant& startDate, QDate today)
{
    OpeningTitles titles;
    if (item.isIntroduction()) {
        const QString title = textOf(item.value(u"title"_s)).trimmed();
        titles.title = title.isEmpty() ? introduction : title;
    } else {
        titles.title = dayPrefix + QString::number(reading_item::dayOr(item, 1));
    }
    const auto start = reading_item::startDateOf(startDate);
    // Without a start date nothing can be scheduled, so the date label stays empty and the reading
    // does not count as late.
    if (!start)
        return titles;
    const QDate scheduled = reading_item::scheduledDate(item, *start);
    // An introduction gets no date label, yet it can still be late by the check below.
    if (!item.isIntroduction())
        titles.dateLabel = u" : "_s + group_record::formatIndonesianDate(scheduled);
    // The comparison is strict: a reading scheduled for 10 March is on time on 10 March and late
    // from 11 March.
    titles.isLate = scheduled < today;
    return titles;
}

} // namespace group_readings_tab

GroupReadingsTab::GroupReadingsTab(GroupDetailScreenState& screen) : QObject(&screen), screen_(screen)
{
    connect(&screen_, &GroupDetailScreenState::changed, this, [this] {
        // Marking an item in place leaves the list of pointers equal and triggers nothing here,
        // which is why openReading() calls refresh() itself.
        if (screen_.readings() != shownFrom_ || startDate() != shownStart_)
            refresh();
    });
}

GroupReadingsTab::~GroupReadingsTab() = default;

QDate GroupReadingsTab::today() const
{
    return screen_.container().services().require<Clock>().now().toLocalTime().date();
}

QVariant GroupReadingsTab::startDate() const
{
    if (!screen_.group())
        return {};
    return screen_.group()->value(u"start_date"_s).toVariant();
}

std::optional<qint64> GroupReadingsTab::dayNumber(QDate reference) const
{
    return reading_item::startRelativeDay(startDate(), reference);
}

int GroupReadingsTab::unopenedCount() const
{
    const auto leftAt = screen_.leftAt();
    // A fixed reference day keeps the count from growing with the calendar after the member left.
    const QDate reference = leftAt ? leftAt->toLocalTime().date() : today();
    return reading_item::unopenedCount(screen_.readings(), dayNumber(reference));
}

void GroupReadingsTab::refresh()
{
    shownFrom_ = screen_.readings();
    shownStart_ = startDate();
    const auto start = reading_item::startDateOf(shownStart_);
    QList<ReadingRowView> views;
    // Keys of the previous rows must go, since they come from item addresses that may no longer be
    // in the list.
    byKey_.clear();
    for (const auto& item : reading_item::listedReadings(shownFrom_, dayNumber(today()))) {
        ReadingRowView row;
        // The key is the item's address in hexadecimal. It stays unique while the rows are shown
        // because byKey_ and shownFrom_ hold on to the items, but a reload that creates new items
        // also changes the keys.
        row.key = QString::number(quintptr(item.get()), 16);
        row.emoji = reading_day_emoji::readingItemEmoji(item->data());
        row.text = group_readings_tab::rowText(*item);
        row.label = group_readings_tab::rowLabel(*item, start);
        row.opened = item->isOpened();
        row.attended = item->isAttended();
        const QVariant prologue = item->value(u"has_prologue"_s);
        // Only a real boolean true counts; a text "true" or a number 1 leaves the flag off.
        row.hasPrologue = prologue.typeId() == QMetaType::Bool && prologue.toBool();
        byKey_.insert(row.key, item);
        views << row;
    }
    rows_.reset(views);
    emit rowsChanged();
}

QColor GroupReadingsTab::textColorOn(const QColor& fill) const
{
    return status_colors::onFill(fill);
}

void GroupReadingsTab::open(const QString& key)
{
    // A key from rows that have since been replaced finds a null pointer, and the tap is ignored.
    const ReadingItem::Ptr item = byKey_.value(key);
    if (item)
        openFromTap(item);
}

QCoro::Task<> GroupReadingsTab::openFromTap(ReadingItem::Ptr item)
{
    try {
        auto opening = openReading(item);
        co_await std::move(opening);
    } catch (const ScreenClosed&) {
        // The group page closed while the reading was open: nothing is left to update.
    }
}

QCoro::Task<> GroupReadingsTab::openReading(ReadingItem::Ptr item)
{
    const bool introduction = item->isIntroduction();
    const auto titles = group_readings_tab::openingTitles(*item, startDate(), today());
    // Only the first opening sets the time; opening the reading again keeps the earlier mark.
    if (!item->isOpened()) {
        const QDateTime now = screen_.container().services().require<Clock>().now();
        item->markOpened(now.toLocalTime().toString(Qt::ISODateWithMs));
    }
    const QStringList ids = item->partIds();
    const QString type = introduction ? u"kata_pengantar"_s : u"daily"_s;
    for (const auto& other : screen_.readings())
        other->markPendingOpened(type, ids);
    // Rebuilding before the signal shows the new marks at once and lets the changed handler find a
    // matching snapshot, so the rows are not built twice.
    refresh();
    emit screen_.changed();

    ReadingDetailArgs args{item,
                           titles.dateLabel,
                           titles.title,
                           screen_.groupId(),
                           titles.isLate,
                           reading_day_emoji::readingItemEmoji(item->data()),
                           screen_.hasLeft()};
    auto reading = screen_.navigator().push(routes::to(std::move(args)));
    // Waits here until the detail page closes. If the group page closes first, ScreenClosed leaves
    // the coroutine and none of the steps below run.
    const QVariant closing = co_await screen_.guarded(reading);
    refresh();
    emit screen_.changed();

    const ReadingDetailResult result = ReadingDetailResult::from(closing);
    if (result.kind == ReadingDetailResult::Kind::Attended) {
        auto loading = screen_.loadInitialData();
        co_await screen_.guarded(loading);
    } else if (result.kind == ReadingDetailResult::Kind::OpenReading) {
        // The lookup uses the screen's readings as they are after the wait; an unknown type or id
        // ends the flow quietly. A match nests another openReading(), so a chain of readings
        // finishes from the innermost outwards.
        const ReadingItem::Ptr next = reading_item::findOpenReading(screen_.readings(), result.type, result.id);
        if (next) {
            auto opening = openReading(next);
            co_await std::move(opening);
        }
    }
}
