/*
 * Shows a one-time welcome dialog over a screen and opens the tutorial chosen in it.
 * showOnboardingDialog makes the dialog state, hands it to the presenter and waits; the state's
 * closed() signal ends that wait, and the state is then deleted. An option asks the service for
 * its file, then either shows a notice or goes on to the viewer, which closes the dialog. Objects
 * can vanish during a co_await, so the coroutines hold QPointers and test them before going on.
 */
#include "onboarding_dialog.h"

#include "open_tutorial_file.h"

#include "core/navigation/navigator.h"
#include "core/navigation/notice_area.h"
#include "core/navigation/route_table.h"
#include "core/navigation/screen_state.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/utils/async.h"
#include "core/utils/console.h"
#include "core/utils/signal_wait.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace onboarding_dialog {

Presenter::~Presenter() = default;

namespace {

// Puts OnboardingDialog.qml (a popup) over the page of the calling screen
// and waits until the dialog closes. A screen that is not shown in a QML
// page has nowhere to show it: the dialog closes at once.
class QmlPresenter final : public Presenter
{
public:
    QCoro::Task<> present(ScreenState& context, OnboardingDialogState& dialog) override
    {
        QPointer<OnboardingDialogState> shown(&dialog);
        QObject* popup = create(context, dialog);
        if (!popup) {
            dialog.close();
            co_return;
        }
        // The popup is a child of the page, so the page can destroy it during the wait; the guard
        // avoids deleting it a second time.
        QPointer<QObject> popupGuard(popup);
        // Opening the popup in create() may already have led to close(); closed() is emitted only
        // once, so waiting for it then could last forever.
        if (dialog.isOpen())
            co_await nextEmission(shown.data(), &OnboardingDialogState::closed);
        if (popupGuard)
            popupGuard->deleteLater();
    }

private:
    static QObject* create(ScreenState& context, OnboardingDialogState& dialog)
    {
        auto* page = qobject_cast<QQuickItem*>(context.parent());
        QQmlEngine* engine = page ? qmlEngine(page) : nullptr;
        if (!engine || !page->window())
            return nullptr;
        QQmlComponent component(engine, route_table::moduleComponent(u"OnboardingDialog"_s));
        QObject* popup = component.createWithInitialProperties(
            {{u"dialogState"_s, QVariant::fromValue(&dialog)}, {u"parent"_s, QVariant::fromValue(page->window()->contentItem())}},
            qmlContext(page));
        if (!popup) {
            console::line(u"[Onboarding] cannot show the dialog: "_s + component.errorString());
            return nullptr;
        }
        // The visual parent is the window's content item, so the popup is placed in the window and
        // not in the page; the QObject parent is the page, so the popup is destroyed with it.
        popup->setParent(page);
        QMetaObject::invokeMethod(popup, "open");
        return popup;
    }
};

} // namespace

const Provider<Presenter> presenterProvider{
    "onboardingPresenterProvider", [](ProviderContainer&) { return std::make_shared<QmlPresenter>(); }};

QString seenKey(const std::optional<QString>& phone)
{
    return u"onboarding_seen_"_s + (phone ? *phone : u"anon"_s);
}

QCoro::Task<> showOnboardingIfFirstTime(ScreenState& context, std::optional<QString> phone)
{
    QPointer<ScreenState> screen(&context);
    auto& preferences = context.container().services().require<PreferenceStore>();
    const QString key = seenKey(phone);
    if (preferences.value(key).toBool())
        co_return;
    // Stored before showing: if the screen is gone by the next check, the key still counts as seen
    // and the dialog does not come back for it.
    preferences.setValue(key, true);
    if (!screen || !screen->mounted())
        co_return;
    auto showing = showOnboardingDialog(*screen);
    co_await std::move(showing);
}

QCoro::Task<> showOnboardingDialog(ScreenState& context)
{
    QPointer<ScreenState> screen(&context);
    // Made without a parent, so this coroutine owns it and deletes it after the wait.
    auto* dialog = new OnboardingDialogState(context.container(), context.navigator(), context.notices());
    QPointer<OnboardingDialogState> guard(dialog);
    Presenter& presenter = context.container().read(presenterProvider);
    auto presenting = presenter.present(context, *dialog);
    co_await std::move(presenting);
    if (guard) {
        // Covers a presenter that returned with the dialog still open; after a normal end this
        // does nothing. deleteLater() lets code still running in the dialog finish first.
        guard->close();
        guard->deleteLater();
    }
}

} // namespace onboarding_dialog

// ---------------------------------------------------------------------------

OnboardingOptionState::OnboardingOptionState(OnboardingDialogState& dialog, TutorialService& service,
                                             TutorialType type)
    : QObject(&dialog), dialog_(dialog), service_(service), type_(type)
{
    connect(service_.progress(type_), &TutorialProgress::changed, this, &OnboardingOptionState::changed);
}

QString OnboardingOptionState::title() const
{
    return type_ == TutorialType::Pdf ? onboarding_dialog::textTitle : onboarding_dialog::videoTitle;
}

QString OnboardingOptionState::subtitle() const
{
    return type_ == TutorialType::Pdf ? onboarding_dialog::textSubtitle : onboarding_dialog::videoSubtitle;
}

QString OnboardingOptionState::iconName() const
{
    return type_ == TutorialType::Pdf ? u"description"_s : u"play_circle"_s;
}

bool OnboardingOptionState::showsProgress() const
{
    // The progress object belongs to the kind, not to this row, so busy_ keeps out a download this
    // row did not ask for.
    return busy_ && service_.progress(type_)->active();
}

double OnboardingOptionState::fraction() const
{
    return showsProgress() ? service_.progress(type_)->fraction() : 0.0;
}

QString OnboardingOptionState::detailText() const
{
    if (!showsProgress())
        return subtitle();
    // A fraction of 0.424 gives 42.4, is rounded to 42 and shows as "Mengunduh 42%".
    return onboarding_dialog::downloadingPrefix + QString::number(qRound(fraction() * 100.0)) + u'%';
}

void OnboardingOptionState::open()
{
    if (busy_)
        return;
    // Set before the request starts, so a second tap during the download returns above.
    busy_ = true;
    emit changed();
    fireAndForget(openFile(QPointer<OnboardingOptionState>(this)), u"[Onboarding] "_s);
}

QCoro::Task<> OnboardingOptionState::openFile(QPointer<OnboardingOptionState> self)
{
    auto ensuring = self->service_.ensure(self->type_);
    const std::optional<QString> file = co_await std::move(ensuring);
    // The dialog closed meanwhile (or went away with its options): nothing opens.
    if (!self || !self->dialog_.isOpen())
        co_return;
    // Cleared before the file is looked at, so a failed request leaves the row ready for another
    // try.
    self->busy_ = false;
    emit self->changed();
    if (!file) {
        self->dialog_.notices().show(Notice{.text = onboarding_dialog::unavailableNotice});
        co_return;
    }
    auto opening = open_tutorial_file::openTutorialFile(self->dialog_, *file, self->type_ == TutorialType::Pdf);
    co_await std::move(opening);
}

// ---------------------------------------------------------------------------

OnboardingDialogState::OnboardingDialogState(ProviderContainer& container, Navigator& navigator,
                                             NoticeArea& notices, QObject* parent)
    : QObject(parent), navigator_(&navigator), notices_(notices)
{
    TutorialService& service = TutorialService::instance(container);
    textOption_ = new OnboardingOptionState(*this, service, TutorialType::Pdf);
    videoOption_ = new OnboardingOptionState(*this, service, TutorialType::Video);
}

OnboardingOptionState* OnboardingDialogState::option(TutorialType type) const
{
    return type == TutorialType::Pdf ? textOption_ : videoOption_;
}

void OnboardingDialogState::close()
{
    if (!open_)
        return;
    // Cleared before the signal, so a slot of closed() already sees isOpen() false; the check
    // above keeps a second close() from emitting again.
    open_ = false;
    emit closed();
}
