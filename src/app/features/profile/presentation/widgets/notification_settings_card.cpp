/*
 * Loads a user's notification settings from the server, exposes them to QML and sends edits back.
 * Loading begins once the QML component is complete and a container can be reached, whichever
 * comes last. The switches go straight to a save, while the time pickers and the reset first wait
 * for a dialog's answer. Loading and saving both pass the reply through the same parser, which
 * alone writes the setting values, then emit one shared change signal. The saving flag keeps a
 * second edit from starting during a save, and a guarded pointer is checked after waits because
 * the card may be destroyed meanwhile.
 */
#include "notification_settings_card.h"

#include "core/navigation/themed_notices.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/navigation/qml_navigator.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/utils/async.h"
#include "core/widgets/time_picker_state.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace notification_settings {

// Hour and minute fall back separately: "25:30" with a fallback of 09:00 gives 09:30, and "07:75"
// gives 07:00.
QTime parseTime(const std::optional<QString>& text, QTime fallback)
{
    // Absent text becomes an empty string, which splits into a single part and so takes the
    // fallback just below.
    const QStringList parts = text.value_or(QString()).split(u':');
    if (parts.size() < 2)
        return fallback;
    bool hourOk = false;
    bool minuteOk = false;
    int hour = parts.at(0).toInt(&hourOk);
    int minute = parts.at(1).toInt(&minuteOk);
    if (!hourOk || hour < 0 || hour > 23)
        hour = fallback.hour();
    if (!minuteOk || minute < 0 || minute > 59)
        minute = fallback.minute();
    return QTime(hour, minute);
}

// Pads both numbers to two digits and drops seconds. The same form is shown on the card and sent
// to the server, and parseTime reads it back.
QString formatTime(QTime time)
{
    return u"%1:%2"_s.arg(time.hour(), 2, 10, QChar(u'0')).arg(time.minute(), 2, 10, QChar(u'0'));
}

} // namespace notification_settings

namespace ns = notification_settings;

NotificationSettingsCardState::NotificationSettingsCardState(QObject* parent)
    : QObject(parent), confirm_(new ConfirmDialogHost(this))
{
}

NotificationSettingsCardState::~NotificationSettingsCardState() = default;

// An object that is not a Navigator casts to null and is stored as no navigator. Before the
// component is complete the pointer is only kept; afterwards a new navigator may be what makes the
// container reachable, so loading is tried again.
void NotificationSettingsCardState::setNavigatorObject(QObject* navigator)
{
    auto* typed = qobject_cast<Navigator*>(navigator);
    if (navigator_ == typed)
        return;
    navigator_ = typed;
    emit navigatorChanged();
    if (complete_)
        start();
}

// A container set directly wins over the navigator's. Null means there is no live QmlNavigator
// yet, which start() takes as a reason to wait; the request coroutines use the result unchecked
// and need it to be non-null.
ProviderContainer* NotificationSettingsCardState::container() const
{
    if (container_)
        return container_;
    if (auto* qmlNavigator = qobject_cast<QmlNavigator*>(navigator_.data()))
        return qmlNavigator->container();
    return nullptr;
}

// Follows the same order as container(), but null is an ordinary result here: callers then show no
// notice.
NoticeArea* NotificationSettingsCardState::notices() const
{
    if (notices_)
        return notices_;
    if (auto* qmlNavigator = qobject_cast<QmlNavigator*>(navigator_.data()))
        return qmlNavigator->notices();
    return nullptr;
}

// The keys are the names by which the QML side looks the texts up, so renaming one here means
// renaming it there too.
QVariantMap NotificationSettingsCardState::texts() const
{
    return {
        {u"title"_s, u"Notifikasi"_s},
        {u"readingTitle"_s, u"Jam pengingat bacaan"_s},
        {u"readingLine"_s, u"Dikirim setiap hari bila bacaan belum selesai"_s},
        {u"chatTitle"_s, u"Notifikasi chat"_s},
        {u"chatLine"_s, u"Beri tahu saat ada chat baru di grup"_s},
        {u"mentionTitle"_s, u"Notifikasi mention"_s},
        {u"mentionLine"_s, u"Beri tahu saat ada yang menyebut @nama Anda, walau notifikasi chat dimatikan"_s},
        {u"quietTitle"_s, u"Masa tenang"_s},
        {u"quietLine"_s, u"Tidak ada notifikasi chat & mention pada jam yang ditentukan"_s},
        {u"quietHours"_s, u"Jam"_s},
        {u"quietAlso"_s, u"Berlaku juga di"_s},
        {u"saturday"_s, u"Sabtu"_s},
        {u"sunday"_s, u"Minggu"_s},
        {u"quietNote"_s, u"Senin–Jumat selalu berlaku. Pengingat bacaan tetap dikirim."_s},
        {u"followsDefaults"_s, u"Mengikuti default sistem"_s},
        {u"personal"_s, u"Pengaturan pribadi"_s},
        {u"reset"_s, u"Reset ke default"_s},
    };
}

HttpClient* NotificationSettingsCardState::http()
{
    if (!http_)
        http_ = new HttpClient(http_recipes::screenOptions(), this);
    return http_;
}

void NotificationSettingsCardState::run(QCoro::Task<> task)
{
    fireAndForget(std::move(task), u"[NotificationSettings] "_s);
}

// The flag is set before start() so that, if no container is available yet, a navigator arriving
// later can still trigger the load.
void NotificationSettingsCardState::componentComplete()
{
    complete_ = true;
    start();
}

void NotificationSettingsCardState::start()
{
    // Returning before started_ is set leaves a later call free to try again; once it is set,
    // further calls do nothing.
    if (started_ || !container())
        return;
    started_ = true;
    http();
    run(load());
}

// The token is read anew for each request, so a token renewed between two edits is picked up by
// the next one.
QCoro::Task<HttpRequestOptions> NotificationSettingsCardState::authOptions()
{
    auto reading = container()->read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await std::move(reading);
    HttpRequestOptions options;
    options.headers = {{"Authorization", "Bearer " + (token ? token->toUtf8() : QByteArray("null"))}};
    co_return options;
}

// Fields are applied one by one and the chain stops at the first wrong kind. If "quiet_enabled"
// holds text, the reading time, chat and mention values are already updated, while the quiet
// hours, weekend flags and defaults flag keep their old values. Missing or null fields are
// accepted and change nothing.
bool NotificationSettingsCardState::apply(const QJsonValue& data)
{
    if (!data.isObject())
        return false;
    const QJsonObject values = data.toObject();
    const auto time = [&values](const QString& key, QTime& target) {
        const QJsonValue value = values.value(key);
        if (!value.isString() && !value.isUndefined() && !value.isNull())
            return false;
        // The target is also the fallback, so an absent or unreadable time keeps its current
        // value. Text such as "abc" therefore does not count as a failure; only a non-text kind
        // does.
        target = ns::parseTime(value.isString() ? std::optional(value.toString()) : std::nullopt, target);
        return true;
    };
    const auto flag = [&values](const QString& key, bool& target) {
        const QJsonValue value = values.value(key);
        if (value.isUndefined() || value.isNull())
            return true;
        if (!value.isBool())
            return false;
        target = value.toBool();
        return true;
    };
    return time(u"reading_notification_time"_s, reading_) && flag(u"chat_notification_enabled"_s, chat_)
        && flag(u"mention_notification_enabled"_s, mention_) && flag(u"quiet_enabled"_s, quiet_)
        && time(u"quiet_start"_s, quietStart_) && time(u"quiet_end"_s, quietEnd_)
        && flag(u"quiet_saturday"_s, saturday_) && flag(u"quiet_sunday"_s, sunday_)
        && flag(u"follows_system_defaults"_s, followsDefaults_);
}

// Fetches the settings once for start(). Without a usable reply the initial member values stay on
// show and loading still ends, which unlocks the pickers and the reset.
QCoro::Task<> NotificationSettingsCardState::load()
{
    QPointer<NotificationSettingsCardState> self(this);
    ProviderContainer* owner = container();
    std::optional<HttpReply> reply;
    try {
        auto options = authOptions();
        HttpRequestOptions request = co_await std::move(options);
        // The card may have been destroyed during the wait, so its members must not be touched
        // before this check.
        if (!self)
            co_return;
        auto getting = http()->get(u"/user/notification-settings"_s, std::move(request));
        reply = co_await std::move(getting);
    } catch (...) {
        // Any exception is treated as having no reply, so the checks below need only one failure
        // path.
        reply.reset();
    }
    if (!self)
        co_return;
    // An expired session is handed to the session manager, and the card does no further update of
    // its own.
    if (reply && reply->status == 401) {
        fireAndForget(owner->read(session_manager::sessionManagerProvider).handleSessionExpired(),
                      u"[NotificationSettings] "_s);
        co_return;
    }
    if (reply && reply->status == 200 && reply->json.isObject() && reply->json.toObject().contains(u"data"_s))
        apply(reply_envelope::data(*reply));
    loading_ = false;
    emit changed();
}

// Sends either the changed keys or, with `reset`, an empty post that ignores `changes`. The new
// values are taken from the reply, not from what was sent.
QCoro::Task<> NotificationSettingsCardState::save(QJsonObject changes, bool reset)
{
    QPointer<NotificationSettingsCardState> self(this);
    ProviderContainer* owner = container();
    // A QCoro task runs at once up to its first suspension, so this flag is already set when the
    // calling setter returns and a quick second tap is refused.
    saving_ = true;
    emit changed();
    std::optional<HttpReply> reply;
    try {
        auto options = authOptions();
        HttpRequestOptions request = co_await std::move(options);
        if (!self)
            co_return;
        if (reset) {
            auto posting = http()->post(u"/user/notification-settings/reset"_s, {}, std::move(request));
            reply = co_await std::move(posting);
        } else {
            auto putting = http()->put(u"/user/notification-settings"_s, HttpBody::json(changes), std::move(request));
            reply = co_await std::move(putting);
        }
    } catch (...) {
        reply.reset();
    }
    if (!self)
        co_return;
    if (reply && reply->status == 401) {
        fireAndForget(owner->read(session_manager::sessionManagerProvider).handleSessionExpired(),
                      u"[NotificationSettings] "_s);
        co_return;
    }
    // The order matters: apply() runs only for a 200 reply that carries data, so an error reply
    // cannot alter the values shown.
    const bool ok = reply && reply->status == 200 && reply->json.isObject()
        && reply->json.toObject().contains(u"data"_s) && apply(reply_envelope::data(*reply));
    saving_ = false;
    // Emitted on failure too, so that bindings read the stored values again after a refused edit.
    emit changed();
    if (NoticeArea* area = notices()) {
        if (ok)
            area->show(themed_notices::plain(reset ? ns::resetDoneText : ns::savedText));
        else
            area->show(themed_notices::plain(ns::saveFailedText));
    }
}

// Leaves chat_ alone: the new position becomes the card's value only through the reply. The other
// four switch setters work the same way, each with its own key.
void NotificationSettingsCardState::setChat(bool on)
{
    if (!saving_)
        run(save(QJsonObject{{u"chat_notification_enabled"_s, on}}, false));
}

void NotificationSettingsCardState::setMention(bool on)
{
    if (!saving_)
        run(save(QJsonObject{{u"mention_notification_enabled"_s, on}}, false));
}

void NotificationSettingsCardState::setQuiet(bool on)
{
    if (!saving_)
        run(save(QJsonObject{{u"quiet_enabled"_s, on}}, false));
}

void NotificationSettingsCardState::setSaturday(bool on)
{
    if (!saving_)
        run(save(QJsonObject{{u"quiet_saturday"_s, on}}, false));
}

void NotificationSettingsCardState::setSunday(bool on)
{
    if (!saving_)
        run(save(QJsonObject{{u"quiet_sunday"_s, on}}, false));
}

// Opens the dialog through a signal and waits for its answer. An empty result means that no time
// was chosen.
QCoro::Task<std::optional<QTime>> NotificationSettingsCardState::pick(QTime initial, QString helpText)
{
    QPointer<TimePickerState> picker = new TimePickerState(initial, helpText, this);
    emit timePickerRequested(picker);
    // Slots connected directly run inside the emit and may already have deleted the picker; the
    // guarded pointer then reads null.
    if (!picker)
        co_return std::nullopt;
    auto choosing = picker->result();
    const std::optional<QTime> chosen = co_await std::move(choosing);
    co_return chosen;
}

// Waits for the load to end so that the picker opens on the loaded time, not on the initial 06:00.
void NotificationSettingsCardState::pickReadingTime()
{
    if (!saving_ && !loading_)
        run(pickReadingTimeTask());
}

QCoro::Task<> NotificationSettingsCardState::pickReadingTimeTask()
{
    QPointer<NotificationSettingsCardState> self(this);
    auto picking = pick(reading_, ns::readingHelp);
    const std::optional<QTime> chosen = co_await std::move(picking);
    // The card is checked first because reading_ belongs to it. Choosing the time already set
    // sends nothing.
    if (!self || !chosen || *chosen == reading_)
        co_return;
    auto saving = save(QJsonObject{{u"reading_notification_time"_s, ns::formatTime(*chosen)}}, false);
    co_await std::move(saving);
}

void NotificationSettingsCardState::pickQuiet(bool isStart)
{
    if (!saving_ && !loading_)
        run(pickQuietTask(isStart));
}

// Changes one end of the quiet period and leaves the other as it is. With 09:00 to 17:00, choosing
// 17:00 as the start is refused with a notice, while 22:00 is sent: a start later than the end is
// allowed, only equal times are not.
QCoro::Task<> NotificationSettingsCardState::pickQuietTask(bool isStart)
{
    QPointer<NotificationSettingsCardState> self(this);
    const QTime current = isStart ? quietStart_ : quietEnd_;
    auto picking = pick(current, isStart ? ns::quietStartHelp : ns::quietEndHelp);
    const std::optional<QTime> chosen = co_await std::move(picking);
    if (!self || !chosen)
        co_return;
    // Both ends are read again after the dialog closes, since a reply may have changed them while
    // it was open.
    const QTime mine = isStart ? quietStart_ : quietEnd_;
    const QTime other = isStart ? quietEnd_ : quietStart_;
    // Tested before the clash with the other end, so confirming an unchanged time stays silent.
    if (*chosen == mine)
        co_return;
    if (*chosen == other) {
        if (NoticeArea* area = notices())
            area->show(themed_notices::plain(ns::sameTimesText));
        co_return;
    }
    QJsonObject changes;
    changes.insert(isStart ? u"quiet_start"_s : u"quiet_end"_s, ns::formatTime(*chosen));
    auto saving = save(changes, false);
    co_await std::move(saving);
}

void NotificationSettingsCardState::confirmReset()
{
    if (!saving_ && !loading_)
        run(confirmResetTask());
}

// Asks first and posts the reset only on a yes. The default values then arrive in the reply and
// are applied like those of any other save.
QCoro::Task<> NotificationSettingsCardState::confirmResetTask()
{
    QPointer<NotificationSettingsCardState> self(this);
    ConfirmDialogHost::Request request;
    request.title = ns::resetTitle;
    request.text = ns::resetText;
    request.confirmLabel = ns::resetLabel;
    request.tone = ConfirmDialogHost::Tone::Primary;
    request.filled = true;
    auto asking = confirm_->ask(request);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    auto saving = save(QJsonObject(), true);
    co_await std::move(saving);
}
