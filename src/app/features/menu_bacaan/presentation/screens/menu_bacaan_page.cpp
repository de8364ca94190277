/*
 * Fetches the daily readings, shows them as cards and sends changes of order and icon to the
 * server. entries_ holds the records and items_ the rows derived from them, so each change to
 * entries_ is followed by showEntries() or refreshRow() to keep the two alike. Fetched records get
 * a fresh key from nextKey_, which lets a coroutine find its card again after a wait, whatever its
 * index has become. Changes are shown first and sent afterwards; when sending fails, the state
 * kept from before is put back.
 */
#include "menu_bacaan_page.h"

#include "core/di/provider_container.h"
#include "core/layout/tablet_page.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/themed_notices.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "features/menu_bacaan/data/menu_reading.h"
#include "features/menu_bacaan/data/menu_reading_api.h"
#include "features/menu_bacaan/presentation/widgets/menu_bacaan_snackbars.h"

using namespace Qt::StringLiterals;

namespace menu_bacaan_page {

QString moveQuestion(const QString& sourceDay, const QString& targetDay)
{
    return u"Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-"_s + sourceDay + u" ke Hari ke-"_s
        + targetDay + u'?';
}

} // namespace menu_bacaan_page

namespace {

const QString dayKey = u"day"_s;
const QString menuIconKey = u"icon"_s;
const QString idKey = u"id"_s;

// A QVariant holding nullptr, which Qt's JSON classes take as null, so a record can carry the icon
// key with an explicit "no icon".
QVariant jsonNull()
{
    return QVariant::fromValue(nullptr);
}

} // namespace

MenuBacaanPageState::MenuBacaanPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                         QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      size_(container.read(ukuran_tampilan_provider::ukuranTampilanProvider)),
      iconPicker_(new IconPickerSheetState(container.services().find<PreferenceStore>(),
                                           menu_reading::recommendedIcons(), this))
{
    // Both are members as well as children. Members are destroyed before the QObject base, and
    // each leaves its parent's child list as it goes, so the parent does not delete them a second
    // time.
    items_.setParent(this);
    confirm_.setParent(this);
    // The size belongs to the notifier, not to this page, so a change made elsewhere arrives
    // through this signal.
    connect(&size_, &UkuranTampilanNotifier::stateChanged, this, &MenuBacaanPageState::ukuranChanged);
    launch(fetchMenuReadings());
}

MenuBacaanPageState::~MenuBacaanPageState() = default;

int MenuBacaanPageState::ukuran() const
{
    return int(size_.state());
}

QVariantMap MenuBacaanPageState::texts() const
{
    using namespace menu_bacaan_page;
    return {{u"title"_s, title},
            {u"empty"_s, emptyText},
            {u"kataPengantar"_s, kataPengantarLabel},
            {u"kataPengantarValue"_s, kataPengantarValue},
            {u"pengaturanTampilan"_s, pengaturanTampilanLabel},
            {u"pengaturanTampilanValue"_s, pengaturanTampilanValue},
            {u"editReading"_s, editReadingLabel},
            {u"editReadingValue"_s, editReadingValue},
            {u"editPrologueValue"_s, editPrologueValue},
            {u"more"_s, moreLabel},
            {u"drag"_s, dragLabel},
            {u"icon"_s, iconLabel}};
}

QList<QVariantMap> MenuBacaanPageState::readings() const
{
    QList<QVariantMap> records;
    for (const Entry& entry : entries_)
        records << entry.record;
    return records;
}

CardMetrics MenuBacaanPageState::metricsFor(int ukuran, qreal width) const
{
    // An index that matches no size falls back to the small card.
    const auto size = ukuran_tampilan::fromIndex(ukuran).value_or(UkuranTampilan::kecil);
    return ukuran_tampilan::metricsFor(size, tablet_page::isTablet(width));
}

void MenuBacaanPageState::setLoading(bool loading)
{
    // Signals only on a real change, so callers may set the same value again.
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit isLoadingChanged();
}

void MenuBacaanPageState::setError(std::optional<QString> error)
{
    if (error_ == error)
        return;
    error_ = std::move(error);
    emit errorChanged();
}

// Builds the row from the record alone, apart from the key. A record without a day shows the bare
// "Hari ke-", one without menu text an empty line. The key is the entry's number, so a card keeps
// its identity when it moves to another place.
MenuCardRow MenuBacaanPageState::rowOf(const Entry& entry) const
{
    const QVariantMap& r = entry.record;
    const bool prologue = menu_reading::hasPrologue(r);
    return MenuCardRow{QString::number(entry.key),
                       menu_bacaan_page::dayPrefix + menu_reading::textOf(r, dayKey).value_or(QString()),
                       menu_reading::currentIcon(r),
                       menu_reading::textOf(r, u"menu_text"_s).value_or(QString()),
                       prologue,
                       prologue ? menu_bacaan_page::editPrologueLabel : menu_bacaan_page::addPrologueLabel};
}

void MenuBacaanPageState::showEntries(QList<Entry> entries)
{
    // entries_ is replaced before anything is announced, because isEmpty() reads it when
    // itemsChanged arrives.
    entries_ = std::move(entries);
    QList<MenuCardRow> rows;
    rows.reserve(entries_.size());
    for (const Entry& entry : std::as_const(entries_))
        rows << rowOf(entry);
    items_.reset(std::move(rows));
    emit itemsChanged();
}

// Redraws one card after its record changed in place. itemsChanged is not emitted, as the number
// of cards stays the same.
void MenuBacaanPageState::refreshRow(int index)
{
    if (index >= 0 && index < entries_.size())
        items_.update(rowOf(entries_.at(index)));
}

// Gives -1 when the entry is gone, for instance because a fetch replaced the list and handed out
// new keys.
int MenuBacaanPageState::indexOfKey(quint64 key) const
{
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).key == key)
            return i;
    }
    return -1;
}

// Also serves as the reload after an edit. It does not set loading_ itself, so the current cards
// stay usable until the answer comes; a failure sets the error text and leaves those cards as they
// were.
QCoro::Task<> MenuBacaanPageState::fetchMenuReadings()
{
    using namespace menu_bacaan_page;
    auto fetching = menu_reading_api::outcomeOf(menu_reading_api::fetch(container()));
    const menu_reading_api::Outcome outcome = co_await guarded(fetching);
    if (!outcome.ok()) {
        setError(loadFailurePrefix + outcome.failure);
    } else if (outcome.status() == 200) {
        QList<Entry> entries;
        // The keys go on counting across fetches, so a key held from an earlier list matches
        // nothing in the new one.
        for (QVariantMap& record : menu_reading_api::readingsOf(*outcome.reply))
            entries << Entry{nextKey_++, std::move(record)};
        setError(std::nullopt);
        showEntries(std::move(entries));
    } else {
        setError(loadStatusPrefix + QString::number(outcome.status()));
    }
    setLoading(false);
}

void MenuBacaanPageState::moveCard(int from, int to)
{
    launch(reorder(from, to));
}

// Turns "let go over a card" into the place the list would report. Going down, card 1 over card 3
// is reported as 4; going up, card 3 over card 1 stays 1. A negative `over` means no card was hit.
void MenuBacaanPageState::dropCard(int from, int over)
{
    if (over < 0)
        return;
    // The list counts the drop before the card is taken out.
    moveCard(from, over > from ? over + 1 : over);
}

// Places are counted with the card still in the list, so one step down from 1 is reported as 3,
// while one step up is simply 0. The ends are not tested here: reorder() stops when landingIndex()
// finds no place.
void MenuBacaanPageState::stepCard(int index, int step)
{
    if (step < 0)
        moveCard(index, index - 1);
    else if (step > 0)
        moveCard(index, index + 2);
}

QCoro::Task<> MenuBacaanPageState::reorder(int from, int reportedTo)
{
    using namespace menu_bacaan_page;
    // loading_ is also true while an order is being saved, so a second move cannot start before
    // the first is answered.
    if (loading_)
        co_return;
    const auto landing = menu_reorder::landingIndex(from, reportedTo, int(entries_.size()));
    if (!landing)
        co_return;
    // Both days are read before the move, while `from` and the landing index still refer to the
    // old order that the question describes.
    const QString sourceDay = menu_reading::textOf(entries_.at(from).record, dayKey).value_or(QString());
    const QString targetDay = menu_reading::textOf(entries_.at(*landing).record, dayKey).value_or(QString());
    // Taken before the list changes; a "no" and a failed save both return to it.
    const QList<Entry> snapshot = entries_;
    // The new order is on screen while the question is asked. The two functions give moved()
    // access to the day without it knowing Entry.
    showEntries(menu_reorder::moved(
        snapshot, from, *landing, [](const Entry& e) { return e.record.value(dayKey); },
        [](Entry& e, const QVariant& day) {
            // An invalid value stands for a record without a day, so the key is removed instead of
            // being stored empty.
            if (day.isValid())
                e.record.insert(dayKey, day);
            else
                e.record.remove(dayKey);
        }));

    ConfirmDialogHost::Request question{.title = moveTitle,
                                        .text = moveQuestion(sourceDay, targetDay),
                                        .confirmLabel = moveConfirmLabel,
                                        .tone = ConfirmDialogHost::Tone::Primary,
                                        .filled = true,
                                        .closesOnOutsideTap = true};
    auto asking = confirm_.ask(std::move(question));
    const bool confirmed = co_await guarded(asking);
    if (!confirmed) {
        rollBack(snapshot);
        co_return;
    }
    auto saving = saveReorderedReadings(snapshot);
    co_await std::move(saving);
}

// Expects entries_ to be in the new order already; `snapshot` is the order to return to. Success
// therefore needs no redraw, just the notice.
QCoro::Task<> MenuBacaanPageState::saveReorderedReadings(QList<Entry> snapshot)
{
    using namespace menu_bacaan_page;
    setLoading(true);
    QList<QPair<QVariant, QVariant>> readings;
    // Id and day go out as the variants the record holds, so their types are not changed on the
    // way.
    for (const Entry& entry : std::as_const(entries_))
        readings << qMakePair(entry.record.value(idKey), entry.record.value(dayKey));
    auto sending = menu_reading_api::outcomeOf(menu_reading_api::reorder(container(), std::move(readings)));
    const menu_reading_api::Outcome outcome = co_await guarded(sending);
    if (outcome.ok() && outcome.status() == 200) {
        setLoading(false);
        notices().show(menu_bacaan_snackbars::menuInfoSnackBar(container(), savedOrderText));
        co_return;
    }
    // Rolled back before loading ends, so the next move starts from the restored order.
    rollBack(snapshot);
    setLoading(false);
    const QString text = outcome.ok() ? saveStatusPrefix + QString::number(outcome.status())
                                      : saveFailurePrefix + outcome.failure;
    notices().show(menu_bacaan_snackbars::menuErrorSnackBar(container(), text));
}

void MenuBacaanPageState::rollBack(const QList<Entry>& snapshot)
{
    // Only the order and the days come back: every other field (an icon
    // changed meanwhile) stays as the current record has it.
    QList<Entry> restored;
    restored.reserve(snapshot.size());
    for (const Entry& before : snapshot) {
        // Entries are matched by key, not by place. Say key 1 was on day 1 and key 2 on day 2, and
        // key 2 got a new icon since: the result is key 1 on day 1, then key 2 on day 2 with the
        // new icon. An entry no longer in the list comes back as the snapshot has it.
        const int now = indexOfKey(before.key);
        Entry entry = now >= 0 ? entries_.at(now) : before;
        const QVariant day = before.record.value(dayKey);
        if (day.isValid())
            entry.record.insert(dayKey, day);
        else
            entry.record.remove(dayKey);
        restored << std::move(entry);
    }
    showEntries(std::move(restored));
}

void MenuBacaanPageState::pickIcon(int index)
{
    // Passes the key on, because the index may belong to another card by the time the sheet
    // closes.
    if (index >= 0 && index < entries_.size())
        launch(pickIconOf(entries_.at(index).key));
}

QCoro::Task<> MenuBacaanPageState::pickIconOf(quint64 key)
{
    int index = indexOfKey(key);
    if (index < 0)
        co_return;
    const QVariantMap chosenFor = entries_.at(index).record;
    auto showing = icon_picker_sheet::showIconPickerSheet(*iconPicker_, menu_reading::currentIcon(chosenFor),
                                                          menu_reading::defaultIcon(chosenFor),
                                                          menu_reading::hasCustomIcon(chosenFor));
    const std::optional<IconPickResult> result = co_await guarded(showing);
    // Looked up again, since the list may have been reordered or fetched anew while the sheet was
    // open.
    index = indexOfKey(key);
    // No result means the sheet was closed without a choice. A result whose icon is empty is a
    // choice too: it stores null below.
    if (!result || index < 0)
        co_return;

    const QString id = menu_reading::textOf(entries_.at(index).record, idKey).value_or(QString());
    // Remembers whether the key existed at all, so that undoing can tell a record without an icon
    // key from one whose icon was null.
    const bool hadIcon = entries_.at(index).record.contains(menuIconKey);
    const QVariant previousIcon = entries_.at(index).record.value(menuIconKey);
    entries_[index].record.insert(menuIconKey, result->icon ? QVariant(*result->icon) : jsonNull());
    // The card shows the new icon before the server has answered.
    refreshRow(index);

    auto saving = menu_reading_api::outcomeOf(menu_reading_api::putIcon(container(), id, result->icon));
    const menu_reading_api::Outcome outcome = co_await guarded(saving);
    if (outcome.ok())
        co_return;
    // The refused icon leaves the record with that id in the list as it is now.
    int now = -1;
    // Searched by id because a fetch during the save gives the records new keys; an empty id could
    // match the wrong record, so then the key is compared.
    for (int i = 0; i < entries_.size() && now < 0; ++i) {
        const auto otherId = menu_reading::textOf(entries_.at(i).record, idKey);
        if (id.isEmpty() ? entries_.at(i).key == key : otherId == id)
            now = i;
    }
    // If the record has left the list there is nothing to undo, but the notice below still
    // appears.
    if (now >= 0) {
        if (hadIcon)
            entries_[now].record.insert(menuIconKey, previousIcon);
        else
            entries_[now].record.remove(menuIconKey);
        refreshRow(now);
    }
    notices().show(themed_notices::plain(menu_bacaan_page::iconFailurePrefix + outcome.failure));
}

void MenuBacaanPageState::cardMenuChosen(int index, const QString& value)
{
    if (index >= 0 && index < entries_.size() && !value.isEmpty())
        launch(openFromCardMenu(entries_.at(index).key, value));
}

QCoro::Task<> MenuBacaanPageState::openFromCardMenu(quint64 key, QString value)
{
    const int index = indexOfKey(key);
    if (index < 0)
        co_return;
    // The page gets a copy of the record as it was when the entry was chosen.
    const QVariantMap record = entries_.at(index).record;
    Route route;
    if (value == menu_bacaan_page::editReadingValue)
        route = routes::to(UbahMenuBacaanArgs{record});
    else if (value == menu_bacaan_page::editPrologueValue)
        route = routes::to(PrologBacaanArgs{record, menu_reading::hasPrologue(record)});
    else
        co_return;
    auto opening = navigator().push(std::move(route));
    const QVariant result = co_await guarded(opening);
    // The type is checked first because toBool() alone would also accept other values, such as a
    // non-empty string like "yes".
    if (result.typeId() == QMetaType::Bool && result.toBool()) {
        auto reloading = fetchMenuReadings();
        co_await std::move(reloading);
    }
}

void MenuBacaanPageState::titleMenuChosen(const QString& value)
{
    // Their results are not read.
    if (value == menu_bacaan_page::kataPengantarValue)
        launch(openPage(routes::to(KataPengantarArgs{})));
    else if (value == menu_bacaan_page::pengaturanTampilanValue)
        launch(openPage(routes::to(PengaturanTampilanArgs{})));
}

// Nothing is reloaded afterwards: a new card size reaches this page through the notifier's signal.
QCoro::Task<> MenuBacaanPageState::openPage(Route route)
{
    auto opening = navigator().push(std::move(route));
    co_await guarded(opening);
}
