/*
 * Edits the prologue of one day as rich text and posts it as HTML. The text lives in controller_,
 * while reading_ supplies the ids to send with it. saving_ marks a running save; a cancel during
 * that time is noted in leaveAfterSave_ and carried out once the answer is in. The page closes
 * with true after a stored prologue and with no value otherwise.
 */
#include "prolog_bacaan_page.h"

#include "core/widgets/text_color_palette.h"
#include "features/menu_bacaan/data/menu_reading_api.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"
#include "features/menu_bacaan/presentation/widgets/menu_bacaan_snackbars.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace prolog_bacaan_page {

QString initialHtml(const QVariantMap& reading, bool hasPrologue)
{
    // The flag decides, not the record: without a prologue the editor starts empty whatever the
    // field holds.
    if (!hasPrologue)
        return {};
    const QVariant stored = reading.value(u"prologue_text"_s);
    return stored.isNull() ? QString() : stored.toString();
}

QJsonObject bodyOf(const QVariantMap& reading, const QString& prolog)
{
    // Converted from the variants as they are, so a numeric day stays a number in the JSON; a
    // missing field becomes null.
    return QJsonObject{{u"menu_id"_s, QJsonValue::fromVariant(reading.value(u"menu_id"_s))},
                       {u"day"_s, QJsonValue::fromVariant(reading.value(u"day"_s))},
                       {u"prolog"_s, prolog}};
}

} // namespace prolog_bacaan_page

// The controller is built from reading_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so reading_ must stay declared before
// controller_.
PrologBacaanPageState::PrologBacaanPageState(ProviderContainer& container, Navigator& navigator,
                                             NoticeArea& notices, QVariantMap reading, bool hasPrologue,
                                             QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      reading_(std::move(reading)),
      controller_(new HtmlTextEditingController(prolog_bacaan_page::initialHtml(reading_, hasPrologue), this)),
      colorPicker_(new TextColorPickerHost(this))
{
}

PrologBacaanPageState::~PrologBacaanPageState() = default;

QString PrologBacaanPageState::menuText() const
{
    const QVariant text = reading_.value(u"menu_text"_s);
    return text.isNull() ? QString() : text.toString();
}

QVariantMap PrologBacaanPageState::texts() const
{
    using namespace prolog_bacaan_page;
    return {{u"title"_s, title},   {u"box"_s, boxLabel},       {u"hint"_s, hint},
            {u"save"_s, saveLabel}, {u"cancel"_s, cancelLabel}, {u"back"_s, backLabel}};
}

void PrologBacaanPageState::save()
{
    // A second press during a save is dropped, so one page does not post twice at the same time.
    if (saving_)
        return;
    launch(savePrologue());
}

QCoro::Task<> PrologBacaanPageState::savePrologue()
{
    using namespace prolog_bacaan_page;
    saving_ = true;
    emit changed();
    const QJsonObject body = bodyOf(reading_, controller_->toHtml());
    auto saving = menu_reading_api::outcomeOf(menu_reading_api::send(
        container(), QByteArrayLiteral("POST"), menu_reading_api::prologuePath, HttpBody::json(body)));
    const menu_reading_api::Outcome outcome = co_await guarded(saving);
    saving_ = false;
    emit changed();
    // A leave asked for during the save happens now, after the answer.
    const bool leaving = std::exchange(leaveAfterSave_, false);
    if (!outcome.ok()) {
        notices().show(menu_bacaan_snackbars::menuErrorSnackBar(container(), failurePrefix + outcome.failure));
    } else if (outcome.status() == 200) {
        notices().show(menu_bacaan_snackbars::menuInfoSnackBar(container(), savedText));
        // True makes the reading menu fetch its list again. Returning here also skips the leave
        // below, so the page is closed once.
        close(true);
        co_return;
    } else {
        notices().show(
            menu_bacaan_snackbars::menuErrorSnackBar(container(), refusedPrefix + QString::number(outcome.status())));
    }
    // The save did not succeed but the user had already asked to leave, so the page closes without
    // a result, after the notice.
    if (leaving)
        close({});
}

void PrologBacaanPageState::cancel()
{
    // While a save runs the page waits for its answer: a save the server
    // took still closes the page with true.
    if (saving_) {
        leaveAfterSave_ = true;
        return;
    }
    close({});
}

void PrologBacaanPageState::showColorPicker()
{
    // The controller outlives the dialog: both belong to this state.
    HtmlTextEditingController* controller = controller_;
    launch(text_color_palette::showTextColorPickerDialog(
        *colorPicker_, [controller](std::optional<QColor> color) { controller->changeColor(color); }));
}

// On top, the page is popped and hands over `result`. Under another page it is taken out of the
// stack without passing the result on, which leaves the page above in place. Once it has gone from
// the stack, nothing happens.
void PrologBacaanPageState::close(const QVariant& result)
{
    if (navigator().currentPage() == pageId())
        navigator().pop(result);
    else if (navigator().contains(pageId()))
        navigator().removePage(pageId());
}
