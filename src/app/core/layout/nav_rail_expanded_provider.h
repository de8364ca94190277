#pragma once

#include "core/di/provider_container.h"

#include <QObject>

#include <QCoro/QCoroTask>

class PreferenceStore;

// The process-wide sidebar preference: true when the user wants the wide
// sidebar instead of the narrow rail. A change shows at once and is then
// stored under "nav_rail_expanded".
class NavRailExpandedNotifier : public QObject
{
    Q_OBJECT
public:
    static constexpr auto preferenceKey = "nav_rail_expanded";

    NavRailExpandedNotifier(PreferenceStore* preferences, bool initial, QObject* parent = nullptr);
    ~NavRailExpandedNotifier() override;

    bool value() const { return value_; }
    QCoro::Task<> set(bool value);
    QCoro::Task<> toggle();

signals:
    void valueChanged(bool value);

private:
    PreferenceStore* preferences_;
    bool value_;
};

namespace nav_rail_expanded_provider {
// The flag at start: false unless the entry function overrides it.
extern const Provider<bool> initialNavRailExpandedProvider;
extern const Provider<NavRailExpandedNotifier> navRailExpandedProvider;

// The stored flag, false when none is stored.
QCoro::Task<bool> loadSavedNavRailExpanded(PreferenceStore& preferences);
} // namespace nav_rail_expanded_provider
