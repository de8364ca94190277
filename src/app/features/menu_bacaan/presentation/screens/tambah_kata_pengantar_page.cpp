/*
 * Drives a form that adds an introduction, or edits and deletes an existing one, depending on
 * whether a record was passed in. The constructor seeds the fields from that record and the
 * setters filter what is typed into them. Saving and deleting run as coroutines started with
 * launch(): each awaits its request through guarded(), then turns the outcome into a notice. An
 * accepted status closes the page with true, while a failure leaves it open with the typed text in
 * place. saving_ is up during both requests, and save() reads it to refuse another start.
 */
#include "tambah_kata_pengantar_page.h"

#include "core/di/provider_container.h"
#include "core/navigation/themed_notices.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/icon_picker_sheet.h"
#include "core/widgets/text_color_palette.h"
#include "features/menu_bacaan/data/kata_pengantar_api.h"
#include "features/menu_bacaan/data/menu_reading.h"
#include "features/menu_bacaan/data/menu_reading_api.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"
#include "features/menu_bacaan/presentation/widgets/menu_bacaan_snackbars.h"

using namespace Qt::StringLiterals;

namespace tambah_kata_pengantar_page {

bool acceptsDays(const QString& text)
{
    // Empty has to pass, or the field could not be cleared to type a new number; saveData() is
    // where blank days are turned away.
    if (text.isEmpty())
        return true;
    // toInt() alone would also take a sign or surrounding spaces, such as "+5", so each character
    // is checked first.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // ok turns false when the digits overflow an int, so "99999999999" is refused. "0" and "31"
    // fail the range, and "07" passes as 7.
    bool ok = false;
    const int days = text.toInt(&ok);
    return ok && days >= 1 && days <= 30;
}

} // namespace tambah_kata_pengantar_page

namespace {

QString recordText(const std::optional<QVariantMap>& item, const QString& key)
{
    // No record, a missing key and a null value all end as an empty string, which is how the add
    // form starts blank.
    if (!item)
        return {};
    const QVariant value = item->value(key);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// The initialisers after item_ read the member, not the parameter, because the parameter has been
// moved from by then. The four helpers get this page as parent, so Qt deletes them with it.
TambahKataPengantarPageState::TambahKataPengantarPageState(ProviderContainer& container, Navigator& navigator,
                                                           NoticeArea& notices, std::optional<QVariantMap> item,
                                                           QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      item_(std::move(item)),
      title_(recordText(item_, u"title"_s)),
      daysBefore_(recordText(item_, u"days_before"_s)),
      controller_(new HtmlTextEditingController(recordText(item_, u"content"_s), this)),
      colorPicker_(new TextColorPickerHost(this)),
      iconPicker_(new IconPickerSheetState(container.services().find<PreferenceStore>(),
                                           menu_reading::recommendedIcons(), this)),
      confirm_(new ConfirmDialogHost(this))
{
    // An empty icon counts as none: icon_ stays unset and shownIcon() falls back to the default.
    const QString icon = recordText(item_, u"icon"_s);
    if (!icon.isEmpty())
        icon_ = icon;
}

TambahKataPengantarPageState::~TambahKataPengantarPageState() = default;

QVariantMap TambahKataPengantarPageState::texts() const
{
    using namespace tambah_kata_pengantar_page;
    // item_ is not reassigned after construction, so the mode, and with it the title and save
    // label, holds for the life of the page.
    const bool edit = isEditMode();
    return {{u"title"_s, edit ? editTitle : addTitle},
            {u"iconBox"_s, iconLabel},
            {u"iconHint"_s, iconHint},
            {u"titleBox"_s, titleLabel},
            {u"titleHint"_s, titleHint},
            {u"daysBox"_s, daysLabel},
            {u"daysHint"_s, daysHint},
            {u"contentBox"_s, contentLabel},
            {u"contentHint"_s, contentHint},
            {u"save"_s, edit ? saveChangesLabel : saveLabel},
            {u"delete"_s, deleteLabel},
            {u"cancel"_s, cancelLabel},
            {u"back"_s, backLabel}};
}

void TambahKataPengantarPageState::setTitle(const QString& title)
{
    // size() counts UTF-16 units, so an emoji that needs two of them uses up two of the 150.
    if (title.size() <= tambah_kata_pengantar_page::titleMaxLength && title != title_)
        title_ = title;
    emit titleChanged(); // a refused text puts the field back
}

void TambahKataPengantarPageState::setDaysBefore(const QString& days)
{
    // Typing "31" key by key leaves "3": the first digit is accepted, the second is refused and
    // the signal restores the old text.
    if (tambah_kata_pengantar_page::acceptsDays(days))
        daysBefore_ = days;
    emit daysBeforeChanged(); // a refused text puts the field back
}

void TambahKataPengantarPageState::setSaving(bool saving)
{
    if (saving_ == saving)
        return;
    saving_ = saving;
    emit changed();
}

QString TambahKataPengantarPageState::failureText(const QString& failure) const
{
    return tambah_kata_pengantar_page::failurePrefix + http_recipes::apiBaseUrl() + u"\nError: "_s + failure;
}

void TambahKataPengantarPageState::save()
{
    if (!saving_)
        launch(saveData());
}

QCoro::Task<> TambahKataPengantarPageState::saveData()
{
    using namespace tambah_kata_pengantar_page;
    const QString days = daysBefore_.trimmed();
    kata_pengantar_api::Fields fields;
    fields.title = title_.trimmed();
    fields.content = controller_->toHtml().trimmed();
    fields.icon = icon_;
    // This runs before saving_ is raised, so a refusal has nothing to undo. The values are trimmed
    // by now, so a title of spaces counts as blank.
    if (days.isEmpty() || fields.title.isEmpty() || fields.content.isEmpty()) {
        notices().show(themed_notices::plain(blankText));
        co_return;
    }
    fields.daysBefore = days.toInt();
    setSaving(true);
    const bool edit = isEditMode();
    // Both branches give the same task type, so one await serves add and update. Only the chosen
    // branch runs, so fields is moved from once. The id goes back as the record held it.
    auto saving = edit ? menu_reading_api::outcomeOf(kata_pengantar_api::update(
                             container(), item_->value(u"id"_s), std::move(fields)))
                       : menu_reading_api::outcomeOf(kata_pengantar_api::add(container(), std::move(fields)));
    const menu_reading_api::Outcome outcome = co_await guarded(saving);
    // Lowered before the outcome is examined, so the form is usable again on each path below.
    setSaving(false);
    if (!outcome.ok()) {
        notices().show(menu_bacaan_snackbars::menuErrorSnackBar(container(), failureText(outcome.failure)));
        co_return;
    }
    if (outcome.status() == 200 || outcome.status() == 201) {
        notices().show(menu_bacaan_snackbars::menuInfoSnackBar(container(), edit ? updatedText : addedText));
        close(true);
    }
}

void TambahKataPengantarPageState::remove()
{
    // The guard matters because deleteData() reads the id through item_, which is unset in add
    // mode.
    if (isEditMode())
        launch(deleteData());
}

QCoro::Task<> TambahKataPengantarPageState::deleteData()
{
    using namespace tambah_kata_pengantar_page;
    ConfirmDialogHost::Request request;
    request.title = deleteTitle;
    request.text = deleteQuestion;
    request.confirmLabel = deleteConfirm;
    request.tone = ConfirmDialogHost::Tone::Error;
    request.filled = false;
    auto asking = confirm_->ask(std::move(request));
    // Declining ends here, before saving_ is raised or a request is made.
    if (!co_await guarded(asking))
        co_return;
    setSaving(true);
    auto deleting = menu_reading_api::outcomeOf(kata_pengantar_api::remove(container(), item_->value(u"id"_s)));
    const menu_reading_api::Outcome outcome = co_await guarded(deleting);
    setSaving(false);
    if (!outcome.ok()) {
        notices().show(menu_bacaan_snackbars::menuErrorSnackBar(container(), failureText(outcome.failure)));
        co_return;
    }
    if (outcome.status() == 200) {
        notices().show(menu_bacaan_snackbars::menuInfoSnackBar(container(), deletedText));
        close(true);
    }
}

void TambahKataPengantarPageState::changeIcon()
{
    launch(pickIcon());
}

QCoro::Task<> TambahKataPengantarPageState::pickIcon()
{
    // icon_.has_value() is passed separately because shownIcon() reads the same whether the
    // default was picked or nothing was.
    auto showing = icon_picker_sheet::showIconPickerSheet(*iconPicker_, shownIcon(),
                                                          tambah_kata_pengantar_page::defaultIcon, icon_.has_value());
    const std::optional<IconPickResult> result = co_await guarded(showing);
    // No result means no choice was made, so the present icon stays.
    if (!result)
        co_return;
    icon_ = result->icon;
    emit changed();
}

void TambahKataPengantarPageState::showColorPicker()
{
    // The callback needs only the controller. That is a child of this page, so the pointer is good
    // for as long as the page lives.
    HtmlTextEditingController* controller = controller_;
    launch(text_color_palette::showTextColorPickerDialog(
        *colorPicker_, [controller](std::optional<QColor> color) { controller->changeColor(color); }));
}

void TambahKataPengantarPageState::cancel()
{
    close({});
}

void TambahKataPengantarPageState::close(const QVariant& result)
{
    // pop() takes the top page, so it is used only when this page is on top. With another page
    // above, this one is removed by its id and the result is not passed on; if it has already
    // gone, nothing happens.
    if (navigator().currentPage() == pageId())
        navigator().pop(result);
    else if (navigator().contains(pageId()))
        navigator().removePage(pageId());
}
