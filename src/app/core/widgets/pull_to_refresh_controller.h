#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

// The C++ side of pull-to-refresh on a list. The list's PullToRefresh
// reports how far the list is pulled down past its top (setPull); the
// screen state gives the action:
//
//     refresher_.setAction([this] { return loadGroups(); });
//
// A pull runs the action at most once: a drag runs it when released past
// the threshold, an overshoot without a drag (touchpad) when it reaches the
// threshold; the next pull starts with the next drag or once the list is
// back at rest. refresh() (F5, Ctrl+R) runs it at once. While the action runs, `refreshing` is true
// and nothing starts it again; off (`enabled` false), nothing starts it.
class PullToRefreshController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold NOTIFY thresholdChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(double pull READ pull NOTIFY pullChanged)
    Q_PROPERTY(double progress READ progress NOTIFY pullChanged)
public:
    using Action = std::function<QCoro::Task<>()>;

    static constexpr double defaultThreshold = 72;

    explicit PullToRefreshController(QObject* parent = nullptr);
    ~PullToRefreshController() override;

    void setAction(Action action) { action_ = std::move(action); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    double threshold() const { return threshold_; }
    void setThreshold(double threshold);
    bool isRefreshing() const { return refreshing_; }
    double pull() const { return pull_; }
    // The pull as a share of the threshold, 0 to 1, for the indicator.
    double progress() const;

    // From the list: pulled `distance` pixels past its top, by a drag when
    // `dragging`.
    Q_INVOKABLE void setPull(double distance, bool dragging);
    // Runs the action now unless it is off or running; true when it started.
    Q_INVOKABLE bool refresh();

signals:
    void enabledChanged();
    void thresholdChanged();
    void refreshingChanged();
    void pullChanged();

private:
    QCoro::Task<> run();

    Action action_;
    bool enabled_ = true;
    double threshold_ = defaultThreshold;
    bool refreshing_ = false;
    double pull_ = 0;
    // This pull was already decided (ran or released short): nothing more
    // until the list is back at rest.
    bool pullSpent_ = false;
    bool dragging_ = false;
};
