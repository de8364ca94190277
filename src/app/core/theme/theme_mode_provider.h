#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

class PreferenceStore;

// Light, dark, or following the desktop's setting; stored by name.
enum class ThemeMode { System, Light, Dark };

namespace theme_mode {
QString name(ThemeMode mode);          // "system", "light", "dark"
ThemeMode fromName(const QString& name);  // anything unknown is system

// What the mode button shows for a mode and which mode a tap moves to.
struct CycleStep
{
    QString icon;     // "brightness_auto", "light_mode", "dark_mode"
    QString tooltip;
    ThemeMode next;
};
CycleStep cycleStep(ThemeMode current);

// The segments of the mode selector, in order.
struct Segment
{
    QString label;
    QString icon;
    ThemeMode mode;
};
QList<Segment> selectorSegments();
} // namespace theme_mode

// The process-wide holder of the theme mode. A change shows at once and is
// then stored under "app_theme_mode".
class ThemeModeNotifier : public QObject
{
    Q_OBJECT
public:
    static constexpr auto preferenceKey = "app_theme_mode";

    ThemeModeNotifier(PreferenceStore* preferences, ThemeMode initial, QObject* parent = nullptr);
    ~ThemeModeNotifier() override;

    ThemeMode mode() const { return mode_; }
    QCoro::Task<> set(ThemeMode mode);

signals:
    void modeChanged(ThemeMode mode);

private:
    PreferenceStore* preferences_;
    ThemeMode mode_;
};

namespace theme_mode_provider {
// The mode at start: system unless the entry function overrides it.
extern const Provider<ThemeMode> initialThemeModeProvider;
extern const Provider<ThemeModeNotifier> themeModeProvider;

// The stored mode: "light" and "dark" as named, anything else system.
QCoro::Task<ThemeMode> loadSavedThemeMode(PreferenceStore& preferences);
} // namespace theme_mode_provider
