/*
 * Holds the sidebar flag in memory, announces its changes and writes it to the preference store.
 * The notifier starts from initialNavRailExpandedProvider and does not read the store itself;
 * loadSavedNavRailExpanded() does that separately, so its result has to be supplied through the
 * initial provider.
 */
#include "nav_rail_expanded_provider.h"

#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"

NavRailExpandedNotifier::NavRailExpandedNotifier(PreferenceStore* preferences, bool initial, QObject* parent)
    : QObject(parent), preferences_(preferences), value_(initial)
{
}

NavRailExpandedNotifier::~NavRailExpandedNotifier() = default;

QCoro::Task<> NavRailExpandedNotifier::set(bool value)
{
    // An unchanged value emits no signal but is still written below.
    if (value_ != value) {
        value_ = value;
        emit valueChanged(value);
    }
    // Without a store the flag lasts only as long as this object.
    if (preferences_)
        preferences_->setValue(QString::fromLatin1(preferenceKey), value);
    co_return;
}

QCoro::Task<> NavRailExpandedNotifier::toggle()
{
    co_await set(!value_);
}

namespace nav_rail_expanded_provider {

const Provider<bool> initialNavRailExpandedProvider{"initialNavRailExpandedProvider",
                                                    [](ProviderContainer&) { return std::make_shared<bool>(false); }};

const Provider<NavRailExpandedNotifier> navRailExpandedProvider{
    "navRailExpandedProvider", [](ProviderContainer& c) {
        return std::make_shared<NavRailExpandedNotifier>(c.services().find<PreferenceStore>(),
                                                         c.read(initialNavRailExpandedProvider));
    }};

QCoro::Task<bool> loadSavedNavRailExpanded(PreferenceStore& preferences)
{
    // A bool is taken as it is and text counts only when it is exactly "true"; whatever else comes
    // back gives false.
    const QVariant stored = preferences.value(QString::fromLatin1(NavRailExpandedNotifier::preferenceKey));
    if (stored.typeId() == QMetaType::Bool)
        co_return stored.toBool();
    // A settings file gives its booleans back as text.
    co_return stored.typeId() == QMetaType::QString && stored.toString() == QLatin1String("true");
}

} // namespace nav_rail_expanded_provider
