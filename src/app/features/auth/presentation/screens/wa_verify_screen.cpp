/*
 * Proves a WhatsApp number by having the user send a prepared message and polling the server until
 * it reports an outcome. The static helpers choose the page for a request: a verified one goes
 * straight to password creation, others to the verification page. There sendWhatsApp, or opening
 * with a resumed request, starts the polling; a timer tick or a return to the app leads to check,
 * which alone acts on the status. It then hands over, sets endStatus_ or leaves polling running,
 * and rebuild publishes the new state through one signal.
 */
#include "wa_verify_screen.h"

#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/wa_verify_api.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_notices.h"
#include "features/auth/presentation/auth_routes.h"

#include "core/di/provider_container.h"
#include "core/navigation/navigator.h"
#include "core/navigation/notice_area.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/platform_services.h"
#include "core/platform/url_launcher.h"
#include "core/utils/clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Hands back the task of the push itself, so the caller waits until the pushed page has left the
// stack.
QCoro::Task<QVariant> WaVerifyScreen::open(Navigator& navigator, QString phone, WaVerifyInfo info, bool resumed)
{
    if (info.status == u"verified"_s)
        return navigator.push(routes::to(CreatePasswordArgs{phone, info.purpose}));
    return navigator.push(routes::to(WaVerifyArgs{phone, info, resumed}));
}

// Turns any exception into none, so callers handle a failure like a missing request. The phone is
// taken by value because a coroutine may outlive its caller's string.
QCoro::Task<std::optional<WaVerifyInfo>> WaVerifyScreen::requestOf(AuthBackend& backend, QString phone)
{
    try {
        auto request = backend.resume(std::move(phone));
        // Awaited inside the try block, since an exception from the request is rethrown at this
        // point.
        co_return co_await std::move(request);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> WaVerifyScreen::resumeIfAny(ScreenState& caller, QString phone)
{
    auto& backend = caller.container().read(auth_backend::authBackendProvider);
    auto requestQuery = requestOf(backend, phone);
    const std::optional<WaVerifyInfo> info = co_await caller.guarded(requestQuery);
    // Only "verified" and "pending" can be taken up. Another status, such as "expired", gives
    // false, and the caller carries on as if there were no request.
    if (!info || (info->status != u"verified"_s && info->status != u"pending"_s))
        co_return false;
    auto verification = open(caller.navigator(), phone, *info, true);
    // The page's result is dropped; true says only that a request was opened and its page has
    // closed.
    co_await caller.guarded(verification);
    co_return true;
}

namespace wa_verify_screen {

QString displaySystemNumber(const std::optional<QString>& systemNumber)
{
    const QString number = systemNumber.value_or(QString());
    if (!number.startsWith(u"62"_s))
        return number;
    // "6281234567890" becomes "081234567890" here and "0812-3456-7890" below.
    const QString local = u"0"_s + number.mid(2);
    const bool digitsOnly = std::all_of(local.cbegin(), local.cend(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    // With 8 digits the third group would be empty and leave a dash at the end, so grouping needs
    // at least 9. Spaces or other signs also prevent it, though the leading "0" stays.
    if (!digitsOnly || local.size() < 9)
        return local;
    return local.left(4) + u'-' + local.mid(4, 4) + u'-' + local.mid(8);
}

QString messagePreview(const std::optional<QString>& messageText)
{
    QString text = messageText.value_or(QString());
    return text.remove(u'*');
}

// Works as an allow list: a link with another scheme, or with none, is refused.
bool isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"whatsapp"_s);
}

} // namespace wa_verify_screen

namespace {

// One status read as a value: the status, or none when the request failed
// the way a lost connection or a refusal does.
QCoro::Task<std::optional<QString>> statusOf(WaVerifyApi* api, QString phone)
{
    try {
        auto reading = api->status(std::move(phone));
        co_return co_await std::move(reading);
    } catch (const AuthApiException&) {
        co_return std::nullopt;
    }
}

} // namespace

// A resumed request starts in the waiting view because its message may already be on the way; a
// new one starts with the instructions.
WaVerifyScreenState::WaVerifyScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                         QString phone, WaVerifyInfo info, bool resumed, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      phone_(std::move(phone)),
      info_(std::move(info)),
      clock_(container.services().require<Clock>()),
      timers_(container.services().require<TimerScheduler>()),
      api_(new WaVerifyApi(container, this)),
      waiting_(resumed)
{
}

// Repeats the stop made in onDispose, which does no harm because stopPolling does nothing without
// a timer.
WaVerifyScreenState::~WaVerifyScreenState()
{
    stopPolling();
}

void WaVerifyScreenState::initState()
{
    // The lifecycle service is optional. Without it the page relies on the timer alone.
    if (auto* lifecycle = container().services().find<AppLifecycle>()) {
        lifecycle_ = connect(lifecycle, &AppLifecycle::resumed, this, [this] {
            // Back from WhatsApp: ask at once rather than at the next tick.
            if (waiting_ && !endStatus_)
                launch(check());
        });
    }
    if (waiting_)
        startPolling();
}

// The connection would otherwise last until this object is destroyed, which can be later than the
// page's closing.
void WaVerifyScreenState::onDispose()
{
    disconnect(lifecycle_);
    stopPolling();
}

// The end is tested first because waiting_ stays true after the request has ended.
WaVerifyScreenState::View WaVerifyScreenState::view() const
{
    if (endStatus_)
        return View::Ended;
    return waiting_ ? View::Waiting : View::Instructions;
}

bool WaVerifyScreenState::polling() const
{
    return pollTimer_ && pollTimer_->isActive();
}

// The wording depends on the purpose: a reset speaks of the account's number, anything else of the
// number being registered.
QString WaVerifyScreenState::sendFromText() const
{
    return u"Kirim dari WhatsApp nomor "_s + phone_ + u" yang Anda "_s +
           (isReset() ? u"gunakan untuk akun ini"_s : u"daftarkan"_s) + u"."_s;
}

QString WaVerifyScreenState::waitingText() const
{
    return u"Halaman ini akan lanjut otomatis setelah pesan diterima oleh nomor TVL "_s +
           wa_verify_screen::displaySystemNumber(info_.systemNumber) + u"."_s;
}

// endStatus_ holds only "expired" or "not_registered" once set. While it is empty the comparison
// is false, so the expired variant is returned; title, text and button label work the same way.
QString WaVerifyScreenState::endIcon() const
{
    return endStatus_ == u"not_registered"_s ? u"person_off"_s : u"timer_off"_s;
}

QString WaVerifyScreenState::endTitle() const
{
    return endStatus_ == u"not_registered"_s ? wa_verify_screen::notRegisteredTitle : wa_verify_screen::expiredTitle;
}

QString WaVerifyScreenState::endText() const
{
    if (endStatus_ == u"not_registered"_s)
        return u"Nomor "_s + phone_ + u" belum terdaftar di Tavelin. Silakan daftar terlebih dahulu."_s;
    return wa_verify_screen::expiredText;
}

QString WaVerifyScreenState::endButtonLabel() const
{
    return endStatus_ == u"not_registered"_s ? wa_verify_screen::registerLabel : wa_verify_screen::retryLabel;
}

// Serves both the first send and a resend. Without a link from the server it does nothing.
void WaVerifyScreenState::sendWhatsApp()
{
    if (!info_.waUrl || !mounted())
        return;
    // The link is opened exactly as the server sent it, but only as a web or
    // WhatsApp address: any other kind counts as one that cannot be opened.
    const QUrl url(*info_.waUrl);
    auto* launcher = container().services().find<UrlLauncher>();
    // The order matters: the scheme is tested before the launcher sees the link, and open runs
    // only if canOpen agreed.
    const bool opened = launcher && wa_verify_screen::isOpenableLink(url) && launcher->canOpen(url) &&
                        launcher->open(url);
    // waiting_ is left as it was, so a first failed try stays on the instructions and a failed
    // resend keeps polling.
    if (!opened) {
        notices().show(auth_notices::error(container(), wa_verify_screen::cannotOpenText));
        return;
    }
    if (waiting_)
        return;  // polling goes on undisturbed
    waiting_ = true;
    startPolling();
    // Shows the waiting view at once instead of after the first reply.
    rebuild();
}

void WaVerifyScreenState::goBack()
{
    if (mounted())
        navigator().pop();
}

// Must match endButtonLabel: an unregistered number goes to registration with the phone filled in,
// while an expired request returns to the page below.
void WaVerifyScreenState::endAction()
{
    if (!mounted() || !endStatus_)
        return;
    if (*endStatus_ == u"not_registered"_s)
        navigator().replace(routes::to(RegisterArgs{phone_}));
    else
        navigator().pop();
}

void WaVerifyScreenState::startPolling()
{
    // Set only once, so the long wait is measured from the first start even if polling is started
    // again.
    if (!pollStartedAt_)
        pollStartedAt_ = clock_.now();
    stopPolling();
    pollTimer_ = timers_.createTimer();
    pollTimer_->setSingleShot(false);
    connect(pollTimer_.get(), &AppTimer::timeout, this, [this] { launch(check()); });
    pollTimer_->start(wa_verify_screen::pollInterval);
    // The timer first fires after a full interval of 3 seconds, so the first check is launched by
    // hand.
    launch(check());
}

void WaVerifyScreenState::stopPolling()
{
    if (pollTimer_) {
        pollTimer_->stop();
        pollTimer_.reset();
    }
}

// Timer, app return and startPolling may all ask at nearly the same time. checking_ lets one
// request through, so with a reply that takes 7 seconds the ticks in between are skipped.
QCoro::Task<> WaVerifyScreenState::check()
{
    if (checking_ || !mounted())
        co_return;
    checking_ = true;
    auto reading = statusOf(api_, phone_);
    const std::optional<QString> status = co_await guarded(reading);
    // Cleared before the result is examined, so that each outcome below, a failed one included,
    // allows the next check.
    checking_ = false;
    if (!status) {
        // A failed check: the indicator shows and polling goes on.
        offline_ = true;
        rebuild();
        co_return;
    }
    offline_ = false;
    // Needs no rebuild, since this page is replaced.
    if (*status == u"verified"_s) {
        stopPolling();
        goCreatePassword();
        co_return;
    }
    // "none" means the same to the user as "expired", so both are stored as "expired" and share
    // one end view.
    if (*status == u"expired"_s || *status == u"none"_s) {
        stopPolling();
        endStatus_ = u"expired"_s;
    } else if (*status == u"not_registered"_s) {
        stopPolling();
        endStatus_ = u"not_registered"_s;
    }
    // Any other status, such as "pending", keeps the timer running and updates just the offline
    // mark and the hint.
    rebuild();
}

// The purpose travels on with the phone, so the next page knows whether this was a reset.
void WaVerifyScreenState::goCreatePassword()
{
    notices().show(auth_notices::success(container(), wa_verify_screen::verifiedText));
    navigator().replace(routes::to(CreatePasswordArgs{phone_, info_.purpose}));
}

// The comparison is strict: 120000 ms after the start there is no hint, 120001 ms shows it. Before
// polling has started there is no start time and the hint stays off.
void WaVerifyScreenState::rebuild()
{
    // The hint follows the clock at each rebuild, as every finished check
    // rebuilds the page.
    longWaitHint_ = pollStartedAt_ && pollStartedAt_->msecsTo(clock_.now()) >
                                          std::chrono::milliseconds(wa_verify_screen::longWait).count();
    // One signal serves all properties that can change, so they must be set before it is emitted.
    emit changed();
}
