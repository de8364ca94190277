/*
 * Holds the current theme and keeps it in step with the mode notifier and the system appearance. A
 * new mode comes in through setMode and goes to the attached notifier, whose modeChanged signal
 * leads to update(); with no notifier, standaloneMode_ takes its place. update() signals
 * brightness and theme only when the resulting theme differs, whereas attach() signals
 * unconditionally.
 */
#include "app_theme_object.h"

#include "app_fonts.h"
#include "core/platform/system_appearance.h"
#include "core/utils/async.h"
#include "svg_image_provider.h"

#include <QQmlEngine>

AppThemeObject::AppThemeObject(QObject* parent) : QObject(parent), target_(AppTheme::light()), current_(target_) {}

AppThemeObject::~AppThemeObject() = default;

AppThemeObject* AppThemeObject::create(QQmlEngine* engine, QJSEngine*)
{
    // Registered once per engine; addImageProvider hands ownership of the provider to the engine.
    if (engine && !engine->imageProvider(svg_image::providerId))
        engine->addImageProvider(svg_image::providerId, new SvgImageProvider);
    return new AppThemeObject(nullptr);
}

void AppThemeObject::attach(ThemeModeNotifier* modes, SystemAppearance* appearance)
{
    // Old connections go first, or a second attach to the same objects would run update() twice
    // for each change.
    if (modes_)
        disconnect(modes_, nullptr, this, nullptr);
    if (appearance_)
        disconnect(appearance_, nullptr, this, nullptr);
    modes_ = modes;
    appearance_ = appearance;
    if (modes_) {
        connect(modes_, &ThemeModeNotifier::modeChanged, this, [this] {
            emit modeChanged();
            update();
        });
    }
    if (appearance_)
        connect(appearance_, &SystemAppearance::changed, this, &AppThemeObject::update);
    // System mode is dark only with an appearance that prefers it; without one the theme is light.
    target_ = (currentMode() == ThemeMode::Dark ||
               (currentMode() == ThemeMode::System && appearance_ && appearance_->prefersDark()))
                  ? AppTheme::dark()
                  : AppTheme::light();
    current_ = target_;
    emit modeChanged();
    emit brightnessChanged();
    emit changed();
}

ThemeMode AppThemeObject::currentMode() const
{
    return modes_ ? modes_->mode() : standaloneMode_;
}

void AppThemeObject::update()
{
    const ThemeMode mode = currentMode();
    const bool wantDark = mode == ThemeMode::Dark || (mode == ThemeMode::System && appearance_ && appearance_->prefersDark());
    const ThemeData next = wantDark ? AppTheme::dark() : AppTheme::light();
    // Going from System to Dark on a system that already prefers dark ends here: the mode changed,
    // the colours did not.
    if (next == target_)
        return;
    target_ = current_ = next;
    emit brightnessChanged();
    emit changed();
}

QString AppThemeObject::displayFont() const
{
    return app_fonts::displayFamily();
}

QString AppThemeObject::bodyFont() const
{
    return app_fonts::bodyFamily();
}

int AppThemeObject::mode() const
{
    return int(currentMode());
}

QString AppThemeObject::modeIcon() const
{
    return theme_mode::cycleStep(currentMode()).icon;
}

QString AppThemeObject::modeTooltip() const
{
    return theme_mode::cycleStep(currentMode()).tooltip;
}

QVariantList AppThemeObject::modeSegments() const
{
    QVariantList segments;
    for (const auto& segment : theme_mode::selectorSegments())
        segments << QVariantMap{{QStringLiteral("label"), segment.label},
                                {QStringLiteral("icon"), segment.icon},
                                {QStringLiteral("mode"), int(segment.mode)}};
    return segments;
}

void AppThemeObject::setMode(int mode)
{
    // Values outside the enum are dropped before the cast; the check relies on System and Dark
    // being the lowest and highest enumerators.
    if (mode < int(ThemeMode::System) || mode > int(ThemeMode::Dark))
        return;
    const auto next = ThemeMode(mode);
    if (modes_) {
        // With a notifier, modeChanged is not emitted here but passed on from the notifier's own
        // signal.
        fireAndForget(modes_->set(next), QStringLiteral("[Theme] "));
        return;
    }
    if (standaloneMode_ != next) {
        standaloneMode_ = next;
        emit modeChanged();
        update();
    }
}

void AppThemeObject::cycleMode()
{
    setMode(int(theme_mode::cycleStep(currentMode()).next));
}

QString AppThemeObject::iconSource(const QString& name) const
{
    return svg_image::sourceFor(QStringLiteral("icons/%1.svg").arg(name));
}
