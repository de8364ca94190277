/*
 * Drives a summary card and a full page that both load the same kind of device record through
 * `device_activity_view::fetchDeviceActivity`. The card waits until QML has completed it and a
 * container can be reached, then fetches, and a generation counter lets only the newest fetch
 * write its result. The page is loaded by its route factory and again by its refresher, then
 * rebuilds two list models from the record. A failed load ends as the `Failed` phase on the card
 * and as an error text on the page, and neither discards a record loaded earlier.
 */
#include "device_activity_states.h"

#include "pull_to_refresh_controller.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/qml_navigator.h"
#include "core/navigation/route_table.h"
#include "core/platform/platform_services.h"
#include "core/utils/app_exception.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"

using namespace Qt::StringLiterals;

namespace device_activity {

void registerRoute(RouteTable& table)
{
    table.add<DeviceActivityArgs>(route_table::moduleComponent(u"DeviceActivityScreen"_s),
                                  [](const PageContext& context, const DeviceActivityArgs& args) -> ScreenState* {
                                      auto* state = new DeviceActivityScreenState(
                                          context.container, context.navigator, context.notices, args.title,
                                          args.path);
                                      // Loading starts here and not in the constructor, so
                                      // building the state by itself sends no request.
                                      state->launchLoad();
                                      return state;
                                  });
}

} // namespace device_activity

namespace {

ThemeData themeOf(bool dark)
{
    return dark ? AppTheme::dark() : AppTheme::light();
}

QString stripped(QString text)
{
    // The 11 characters removed are exactly this prefix, so "Exception: timeout" becomes
    // "timeout". The text is left as it is when the prefix stands anywhere but at the start.
    if (text.startsWith(u"Exception: "_s))
        text.remove(0, 11);
    return text;
}

} // namespace

// --- The card ----------------------------------------------------------------

DeviceActivityCardState::DeviceActivityCardState(QObject* parent) : QObject(parent) {}

DeviceActivityCardState::~DeviceActivityCardState() = default;

void DeviceActivityCardState::setNavigatorObject(QObject* navigator)
{
    // An object of another type casts to null and so clears the navigator.
    auto* typed = qobject_cast<Navigator*>(navigator);
    if (navigator_ == typed)
        return;
    navigator_ = typed;
    emit navigatorChanged();
    // Covers a navigator that arrives after completion. Before completion the fetch has to wait,
    // since `path` may not be set yet and `setPath` does not fetch.
    if (complete_)
        start();
}

void DeviceActivityCardState::setPath(const QString& path)
{
    if (path_ == path)
        return;
    path_ = path;
    emit pathChanged();
}

void DeviceActivityCardState::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged();
}

ProviderContainer* DeviceActivityCardState::container() const
{
    // A container set explicitly wins over the navigator's. Null is a normal answer while neither
    // is there, so callers must check for it.
    if (container_)
        return container_;
    if (auto* qmlNavigator = qobject_cast<QmlNavigator*>(navigator_.data()))
        return qmlNavigator->container();
    return nullptr;
}

QString DeviceActivityCardState::platformIcon() const
{
    return device_activity_view::platformIcon(record_.value(u"device_platform"_s).toString());
}

int DeviceActivityCardState::tone() const
{
    // Before the first record the status is empty, which matches no entry and gives the tone of
    // the fallback entry.
    return int(DeviceStatusMeta::of(record_.value(u"device_status"_s).toString()).tone);
}

QString DeviceActivityCardState::message() const
{
    switch (phase_) {
    case Loading:
        return device_activity::loadingText;
    case Failed:
        return device_activity::cardFailedText;
    case Loaded:
        break;
    }
    return {};
}

QString DeviceActivityCardState::statusLine() const
{
    const DeviceStatusMeta& meta = DeviceStatusMeta::of(record_.value(u"device_status"_s).toString());
    QString line = meta.emoji + u" "_s + meta.label;
    // A missing or unreadable time leaves just the emoji and label. The container's `Clock` is
    // preferred, and the system time steps in when no container can be reached.
    if (const auto lastSeen = device_activity_view::parse(record_.value(u"last_seen_at"_s))) {
        ProviderContainer* owner = container();
        const QDateTime now = owner ? owner->services().require<Clock>().now() : QDateTime::currentDateTime();
        line += u" · "_s + device_activity_view::relativeTime(lastSeen, now);
    }
    return line;
}

QString DeviceActivityCardState::modelLine() const
{
    const QJsonValue model = record_.value(u"device_model"_s);
    if (model.isUndefined() || model.isNull())
        return {};
    return model.toVariant().toString() + u" · "_s
        + device_activity_view::platformName(record_.value(u"device_platform"_s).toString());
}

QColor DeviceActivityCardState::toneColor(bool dark) const
{
    return DeviceStatusMeta::colorOf(DeviceTone(tone()), themeOf(dark));
}

void DeviceActivityCardState::componentComplete()
{
    complete_ = true;
    start();
}

void DeviceActivityCardState::start()
{
    // `started_` is set only once a container exists, so a call that comes too early does not use
    // up the single start.
    if (started_ || !container())
        return;
    started_ = true;
    fireAndForget(fetch(), u"[DeviceActivity] "_s);
}

void DeviceActivityCardState::setPhase(Phase phase)
{
    phase_ = phase;
    emit changed();
}

QCoro::Task<> DeviceActivityCardState::fetch()
{
    ProviderContainer* owner = container();
    if (!owner)
        co_return;
    // Each fetch takes its own number. If fetch 2 starts while fetch 1 is waiting, reply 1 finds
    // `generation_` at 2 and leaves, whichever reply comes first.
    const int generation = ++generation_;
    QPointer<DeviceActivityCardState> self(this);
    setPhase(Loading);
    std::optional<QJsonObject> record;
    try {
        auto fetching = device_activity_view::fetchDeviceActivity(*owner, path_);
        record = co_await std::move(fetching);
    } catch (...) {
        // Any failure becomes an empty record, so the card ends in `Failed` instead of staying in
        // `Loading`.
        record = std::nullopt;
    }
    // `self` must be tested first, because `generation_` is a member and cannot be read once the
    // card is destroyed.
    if (!self || generation != generation_)
        co_return;
    // A failed fetch keeps the previous record, so `tone` and `statusLine` go on describing it
    // while `message` reports the failure.
    if (record)
        record_ = *record;
    setPhase(record ? Loaded : Failed);
}

void DeviceActivityCardState::open()
{
    if (!navigator_)
        return;
    fireAndForget(openAndRefresh(), u"[DeviceActivity] "_s);
}

QCoro::Task<> DeviceActivityCardState::openAndRefresh()
{
    QPointer<DeviceActivityCardState> self(this);
    QPointer<Navigator> navigator = navigator_;
    if (!navigator)
        co_return;
    auto opening = navigator->push(routes::to(DeviceActivityArgs{title_, path_}));
    co_await std::move(opening);
    // The card can disappear while the pushed page is open, so nothing of it may be used before
    // this check.
    if (!self)
        co_return;
    auto fetching = fetch();
    co_await std::move(fetching);
}

// --- The page ----------------------------------------------------------------

DeviceActivityScreenState::DeviceActivityScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, QString title, QString path,
                                                     QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      title_(std::move(title)),
      path_(std::move(path)),
      devices_(new ListModel<DeviceCardRow>([](const DeviceCardRow& row) { return row.key; }, this)),
      sessions_(new ListModel<DeviceSessionRow>([](const DeviceSessionRow& row) { return row.key; }, this)),
      refresher_(new PullToRefreshController(this))
{
    // The controller is a child of this state and is destroyed with it, which bounds the life of
    // the captured `this`.
    refresher_->setAction([this] { return load(); });
}

DeviceActivityScreenState::~DeviceActivityScreenState() = default;

void DeviceActivityScreenState::launchLoad()
{
    launch(load());
}

const DeviceStatusMeta& DeviceActivityScreenState::meta() const
{
    return DeviceStatusMeta::of(record_.value_or(QJsonObject()).value(u"device_status"_s).toString());
}

QDateTime DeviceActivityScreenState::now() const
{
    return container().services().require<Clock>().now();
}

QString DeviceActivityScreenState::lastActiveText() const
{
    const auto lastSeen = device_activity_view::parse(record_.value_or(QJsonObject()).value(u"last_seen_at"_s));
    if (!lastSeen)
        return {};
    return device_activity::lastActivePrefix + device_activity_view::relativeTime(lastSeen, now());
}

int DeviceActivityScreenState::view() const
{
    // The indicator is only for a load with nothing to show yet, so a reload keeps the old content
    // visible. A failed reload shows the error even though the old record is still held, and the
    // next `load()` clears that error first.
    if (loading_ && !record_)
        return Loading;
    if (errorText_)
        return Error;
    return Content;
}

bool DeviceActivityScreenState::hasMore() const
{
    // `shown_` grows in whole pages and may pass the total: 45 sessions go 20, 40, 60, and at 60
    // there is no more. `DeviceSessionRow::listOf` caps it at the real size.
    return record_ && shown_ < device_activity_view::sessionTotal(*record_);
}

QColor DeviceActivityScreenState::toneColor(int tone, bool dark) const
{
    return DeviceStatusMeta::colorOf(DeviceTone(tone), themeOf(dark));
}

void DeviceActivityScreenState::showMore()
{
    shown_ += device_activity::pageSize;
    rebuild();
    emit changed();
}

void DeviceActivityScreenState::rebuild()
{
    const QJsonObject record = record_.value_or(QJsonObject());
    // One reading of the clock serves all rows, so their relative times and day labels agree.
    // Without a record both lists become empty.
    const QDateTime now = this->now();
    QList<DeviceCardRow> cards;
    const QList<QJsonObject> devices = device_activity_view::objectsOf(record.value(u"devices"_s));
    for (int i = 0; i < devices.size(); ++i)
        cards << DeviceCardRow::of(devices.at(i), i, now);
    devices_->reset(cards);
    sessions_->reset(DeviceSessionRow::listOf(record, shown_, now));
}

QCoro::Task<> DeviceActivityScreenState::load()
{
    loading_ = true;
    errorText_.reset();
    emit changed();
    auto fetching = fetchOutcome(container(), path_);
    const auto outcome = co_await guarded(fetching);
    if (outcome.first) {
        // On failure only the error text changes. The rebuild below still runs and refreshes the
        // relative times of the old record, and `shown_` is untouched, so a reload keeps the
        // sessions already unfolded.
        record_ = *outcome.first;
    } else {
        errorText_ = stripped(outcome.second);
    }
    loading_ = false;
    rebuild();
    emit changed();
}

QCoro::Task<std::pair<std::optional<QJsonObject>, QString>>
DeviceActivityScreenState::fetchOutcome(ProviderContainer& container, QString path)
{
    // Turns exceptions into a value: a record with an empty text, or no record with the failure's
    // message. Being static and owning its copy of the path, it uses nothing of the page after a
    // suspension; the container must outlive the request.
    try {
        auto fetching = device_activity_view::fetchDeviceActivity(container, path);
        QJsonObject record = co_await std::move(fetching);
        co_return std::pair<std::optional<QJsonObject>, QString>(std::move(record), QString());
    } catch (const AppException& failure) {
        co_return std::pair<std::optional<QJsonObject>, QString>(std::nullopt, failure.message());
    } catch (const std::exception& failure) {
        co_return std::pair<std::optional<QJsonObject>, QString>(std::nullopt, QString::fromUtf8(failure.what()));
    }
}
