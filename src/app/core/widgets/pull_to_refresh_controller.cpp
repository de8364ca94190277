/*
 * Turns the pull distances a list reports into runs of one asynchronous action. setPull keeps the
 * distance and drag flag and decides when a pull counts, refresh refuses or starts a run, and run
 * awaits the action and lowers the refreshing flag afterwards.
 */
#include "pull_to_refresh_controller.h"

#include "core/navigation/screen_state.h"
#include "core/utils/async.h"
#include "core/utils/console.h"

#include <QPointer>

#include <algorithm>

PullToRefreshController::PullToRefreshController(QObject* parent) : QObject(parent) {}

PullToRefreshController::~PullToRefreshController() = default;

void PullToRefreshController::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit enabledChanged();
}

void PullToRefreshController::setThreshold(double threshold)
{
    // At least 1, because progress() divides by the threshold.
    threshold = std::max(1.0, threshold);
    if (threshold_ == threshold)
        return;
    threshold_ = threshold;
    emit thresholdChanged();
    // progress depends on the threshold too and notifies through pullChanged.
    emit pullChanged();
}

double PullToRefreshController::progress() const
{
    return std::clamp(pull_ / threshold_, 0.0, 1.0);
}

void PullToRefreshController::setPull(double distance, bool dragging)
{
    distance = std::max(0.0, distance);
    // Must be read before dragging_ is overwritten below.
    const bool released = dragging_ && !dragging;
    // A new drag is a new pull, also while the list still springs back.
    if (dragging && !dragging_)
        pullSpent_ = false;
    dragging_ = dragging;
    if (pull_ != distance) {
        pull_ = distance;
        emit pullChanged();
    }
    if (distance == 0 && !dragging) {
        pullSpent_ = false;
        return;
    }
    if (pullSpent_ || dragging)
        return;
    if (released) {
        // Spent even when released short: with a threshold of 72, letting go at 50 runs nothing,
        // and the spring-back reports that follow cannot start a run either.
        pullSpent_ = true;
        if (distance >= threshold_)
            refresh();
    } else if (distance >= threshold_) {
        pullSpent_ = true;
        refresh();
    }
}

bool PullToRefreshController::refresh()
{
    if (!enabled_ || refreshing_ || !action_)
        return false;
    // Raised before run(), so a refresh() called from the signal's handlers or from the action
    // itself is turned away.
    refreshing_ = true;
    emit refreshingChanged();
    fireAndForget(run(), QStringLiteral("[PullToRefresh] refresh failed"));
    return true;
}

QCoro::Task<> PullToRefreshController::run()
{
    // The controller may be destroyed while the action is awaited; members may be touched after
    // that only if this pointer still holds.
    QPointer<PullToRefreshController> self(this);
    auto running = action_();
    try {
        co_await std::move(running);
    } catch (const ScreenClosed&) {
        // The page closed meanwhile: nothing to show any more.
    } catch (const std::exception& error) {
        console::line(QStringLiteral("[PullToRefresh] refresh failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!self)
        co_return;
    refreshing_ = false;
    emit refreshingChanged();
}
