/*
 * Holds the current theme mode, announces its changes and keeps it in the preferences as a name.
 * The providers build the notifier from the preference store and an initial mode, while
 * `loadSavedThemeMode` reads the stored name back separately. The tables for the mode button and
 * the selector also live here.
 */
#include "theme_mode_provider.h"

#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"

namespace theme_mode {

QString name(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

// The match is exact and case-sensitive, so "Dark" gives system. The two strings must stay equal
// to those `name` writes, or saved choices are lost.
ThemeMode fromName(const QString& name)
{
    if (name == QLatin1String("light"))
        return ThemeMode::Light;
    if (name == QLatin1String("dark"))
        return ThemeMode::Dark;
    return ThemeMode::System;
}

CycleStep cycleStep(ThemeMode current)
{
    switch (current) {
    case ThemeMode::Light:
        return {QStringLiteral("light_mode"), QStringLiteral("Mode terang"), ThemeMode::Dark};
    case ThemeMode::Dark:
        return {QStringLiteral("dark_mode"), QStringLiteral("Mode gelap"), ThemeMode::System};
    case ThemeMode::System:
        break;
    }
    return {QStringLiteral("brightness_auto"), QStringLiteral("Ikuti sistem"), ThemeMode::Light};
}

// The order differs from the enum's: light comes first here but has the value 1, so a segment's
// index must not be used as its mode.
QList<Segment> selectorSegments()
{
    return {{QStringLiteral("Terang"), QStringLiteral("light_mode"), ThemeMode::Light},
            {QStringLiteral("Gelap"), QStringLiteral("dark_mode"), ThemeMode::Dark},
            {QStringLiteral("Sistem"), QStringLiteral("brightness_auto"), ThemeMode::System}};
}

} // namespace theme_mode

ThemeModeNotifier::ThemeModeNotifier(PreferenceStore* preferences, ThemeMode initial, QObject* parent)
    : QObject(parent), preferences_(preferences), mode_(initial)
{
}

ThemeModeNotifier::~ThemeModeNotifier() = default;

QCoro::Task<> ThemeModeNotifier::set(ThemeMode mode)
{
    // Setting the current mode again emits nothing, but the name is still written to the store
    // below.
    if (mode_ != mode) {
        mode_ = mode;
        emit modeChanged(mode);
    }
    // Storing cannot fail the change: the running app keeps the new mode.
    if (preferences_)
        preferences_->setValue(QString::fromLatin1(preferenceKey), theme_mode::name(mode));
    co_return;
}

namespace theme_mode_provider {

const Provider<ThemeMode> initialThemeModeProvider{
    "initialThemeModeProvider", [](ProviderContainer&) { return std::make_shared<ThemeMode>(ThemeMode::System); }};

// The notifier does not read the preference itself; it starts from whatever
// `initialThemeModeProvider` gives.
const Provider<ThemeModeNotifier> themeModeProvider{"themeModeProvider", [](ProviderContainer& c) {
    return std::make_shared<ThemeModeNotifier>(c.services().find<PreferenceStore>(),
                                               c.read(initialThemeModeProvider));
}};

QCoro::Task<ThemeMode> loadSavedThemeMode(PreferenceStore& preferences)
{
    const QVariant stored = preferences.value(QString::fromLatin1(ThemeModeNotifier::preferenceKey));
    // A stored value that is not a string is not converted but passed on as an empty name, which
    // matches neither known name and so gives system.
    co_return theme_mode::fromName(stored.typeId() == QMetaType::QString ? stored.toString() : QString());
}

} // namespace theme_mode_provider
