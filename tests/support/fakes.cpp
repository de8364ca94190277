/*
 * Runs timers from a clock that moves only on request, and keeps in-memory records of navigation,
 * notices and secure-store reads. FakeClock and its timers hold pointers to each other: a timer
 * registers itself when built and leaves the list when destroyed, while a dying clock detaches the
 * timers that outlive it. advance() delivers posted events after each timer it fires, so
 * continuations run at the simulated moment. HeldSecureStore::read() resumes through the same
 * event queue after opened() is emitted.
 */
#include "fakes.h"

#include "core/utils/signal_wait.h"

#include <QCoreApplication>

#include <algorithm>

void flushQueuedCalls()
{
    QCoreApplication::sendPostedEvents();
}

class FakeClock::Timer final : public AppTimer
{
public:
    explicit Timer(FakeClock* clock) : clock_(clock) { clock_->timers_.push_back(this); }
    ~Timer() override
    {
        // clock_ is null once the clock is gone, and its timer list went with it.
        if (clock_)
            std::erase(clock_->timers_, this);
    }

    void start(std::chrono::milliseconds interval) override
    {
        interval_ = interval;
        // Counted from the simulated time, so starting an active timer again moves its deadline.
        due_ = clock_ ? clock_->now_.addMSecs(interval.count()) : QDateTime();
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    void fire()
    {
        // The state is settled before timeout() goes out, because a slot may restart or delete
        // this timer. A repeating timer moves on by at least 1 ms; with an interval of 0 its due
        // time would stand still and advance() would never finish.
        if (isSingleShot())
            active_ = false;
        else
            due_ = due_.addMSecs(std::max<qint64>(1, interval_.count()));
        emit timeout();
    }

    FakeClock* clock_;
    std::chrono::milliseconds interval_{0};
    QDateTime due_;
    bool active_ = false;
};

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

FakeClock::~FakeClock()
{
    for (auto* timer : timers_)
        timer->clock_ = nullptr;
}

std::unique_ptr<AppTimer> FakeClock::createTimer()
{
    return std::make_unique<Timer>(this);
}

void FakeClock::advance(std::chrono::milliseconds duration)
{
    const QDateTime target = now_.addMSecs(duration.count());
    // A repeating 400 ms timer started at 0 and advanced by 1000 ms fires at 400 and 800, then
    // stays due at 1200.
    for (;;) {
        Timer* next = nullptr;
        // The list is searched afresh each round since firing can change it. On equal due times
        // the timer created first wins.
        for (auto* timer : timers_) {
            if (timer->active_ && timer->due_ <= target && (!next || timer->due_ < next->due_))
                next = timer;
        }
        if (!next)
            break;
        // Slots see the time their timer was due, and a timer started by a slot counts from there,
        // so it can still fire within this same call.
        now_ = next->due_;
        next->fire();  // may delete timers or create new ones
        // Coroutines awaiting a signal resume through queued calls.
        QCoreApplication::sendPostedEvents();
    }
    now_ = target;
}

int FakeClock::activeTimerCount() const
{
    return int(std::count_if(timers_.begin(), timers_.end(), [](Timer* t) { return t->active_; }));
}

RecordingNavigator::RecordingNavigator(QObject* parent) : StackNavigator(parent)
{
    // The records come from the navigator's own signals. Page ids are dropped, and the result
    // stays empty for pops too.
    connect(this, &StackNavigator::pushed, this, [this](PageId, const Route& route, Transition transition) {
        operations.append({QStringLiteral("push"), route, transition, {}});
    });
    connect(this, &StackNavigator::replaced, this, [this](PageId, PageId, const Route& route, Transition transition) {
        operations.append({QStringLiteral("replace"), route, transition, {}});
    });
    connect(this, &StackNavigator::replacedAll, this, [this](PageId, const Route& route) {
        operations.append({QStringLiteral("replaceAll"), route, Transition::None, {}});
    });
    connect(this, &StackNavigator::popped, this, [this](PageId) {
        operations.append({QStringLiteral("pop"), {}, Transition::Standard, {}});
    });
    connect(this, &StackNavigator::removed, this, [this](PageId) {
        operations.append({QStringLiteral("remove"), {}, Transition::None, {}});
    });
}

PageId RecordingNavigator::startWith(Route route)
{
    return addPage(std::move(route));
}

QStringList RecordingNavigator::kinds() const
{
    QStringList result;
    for (const auto& operation : operations)
        result << operation.kind;
    return result;
}

QStringList RecordingNoticeArea::texts() const
{
    QStringList result;
    for (const auto& notice : shown)
        result << notice.text;
    return result;
}

QCoro::Task<std::optional<QString>> HeldSecureStore::read(QString key)
{
    // Counted before the wait, so a test can see that a read is pending.
    ++reads;
    if (holding)
        co_await nextEmission(this, &HeldSecureStore::opened);
    // Looked up after the wait, so a held read sees writes and removals made in the meantime.
    if (auto it = entries.constFind(key); it != entries.constEnd())
        co_return *it;
    co_return std::nullopt;
}

QCoro::Task<> HeldSecureStore::write(QString key, QString value)
{
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> HeldSecureStore::remove(QString key)
{
    entries.remove(key);
    co_return;
}
