#pragma once

#include "app_theme.h"
#include "theme_mode_provider.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class SystemAppearance;

// The theme as the views see it (`Theme` in QML): every role of the current
// colour scheme, the brand colours, the success and warning colours, the two
// typefaces and the theme mode. The mode comes from ThemeModeNotifier; in
// mode "system" the desktop's preference decides. A change of theme switches
// every colour at once (one `changed`, so each colour binding is evaluated
// once per change); only the root surface fades, over `changeDuration` ms.
class AppThemeObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY changed)

    Q_PROPERTY(QColor brand READ brand NOTIFY changed)
    Q_PROPERTY(QColor gold READ gold NOTIFY changed)
    Q_PROPERTY(QColor onBrand READ onBrand NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor goldOnSurface READ goldOnSurface NOTIFY changed)
    Q_PROPERTY(QColor bodyText READ bodyText NOTIFY changed)
    Q_PROPERTY(QColor displayText READ displayText NOTIFY changed)
    Q_PROPERTY(int dialogMinWidth READ dialogMinWidth CONSTANT)
    Q_PROPERTY(int dialogMaxWidth READ dialogMaxWidth CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY brightnessChanged)
    Q_PROPERTY(QString displayFont READ displayFont CONSTANT)
    Q_PROPERTY(QString bodyFont READ bodyFont CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY modeChanged)
    Q_PROPERTY(QString modeTooltip READ modeTooltip NOTIFY modeChanged)
    Q_PROPERTY(QVariantList modeSegments READ modeSegments CONSTANT)
    Q_PROPERTY(int changeDuration READ changeDuration CONSTANT)
    // The keyboard focus ring: its colour (the primary colour, readable on
    // the surfaces of both themes), its stroke and its gap to the control.
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY changed)
    Q_PROPERTY(int focusRingWidth READ focusRingWidth CONSTANT)
    Q_PROPERTY(int focusRingGap READ focusRingGap CONSTANT)

public:
    static constexpr int changeDurationMs = 200;
    static constexpr int focusRingWidthPx = 2;
    static constexpr int focusRingGapPx = 2;

    // No default constructor: the engine makes its instance with `create`.
    explicit AppThemeObject(QObject* parent);
    ~AppThemeObject() override;

    // The engine's instance; the engine gets the image provider of the
    // addresses `iconSource` gives.
    static AppThemeObject* create(QQmlEngine* engine, QJSEngine*);

    // Follows the mode holder and, in mode "system", the desktop. Either may
    // be null (no holder: mode system; no desktop setting: light).
    void attach(ThemeModeNotifier* modes, SystemAppearance* appearance);

    // The theme shown now; a change makes the new one current at once.
    const ThemeData& current() const { return current_; }
    const ThemeData& target() const { return target_; }

    QColor primary() const { return current_.scheme.primary; }
    QColor onPrimary() const { return current_.scheme.onPrimary; }
    QColor primaryContainer() const { return current_.scheme.primaryContainer; }
    QColor onPrimaryContainer() const { return current_.scheme.onPrimaryContainer; }
    QColor inversePrimary() const { return current_.scheme.inversePrimary; }
    QColor secondary() const { return current_.scheme.secondary; }
    QColor onSecondary() const { return current_.scheme.onSecondary; }
    QColor secondaryContainer() const { return current_.scheme.secondaryContainer; }
    QColor onSecondaryContainer() const { return current_.scheme.onSecondaryContainer; }
    QColor tertiary() const { return current_.scheme.tertiary; }
    QColor onTertiary() const { return current_.scheme.onTertiary; }
    QColor tertiaryContainer() const { return current_.scheme.tertiaryContainer; }
    QColor onTertiaryContainer() const { return current_.scheme.onTertiaryContainer; }
    QColor error() const { return current_.scheme.error; }
    QColor onError() const { return current_.scheme.onError; }
    QColor errorContainer() const { return current_.scheme.errorContainer; }
    QColor onErrorContainer() const { return current_.scheme.onErrorContainer; }
    QColor background() const { return current_.scheme.background; }
    QColor onBackground() const { return current_.scheme.onBackground; }
    QColor surface() const { return current_.scheme.surface; }
    QColor onSurface() const { return current_.scheme.onSurface; }
    QColor surfaceVariant() const { return current_.scheme.surfaceVariant; }
    QColor onSurfaceVariant() const { return current_.scheme.onSurfaceVariant; }
    QColor surfaceDim() const { return current_.scheme.surfaceDim; }
    QColor surfaceBright() const { return current_.scheme.surfaceBright; }
    QColor surfaceContainerLowest() const { return current_.scheme.surfaceContainerLowest; }
    QColor surfaceContainerLow() const { return current_.scheme.surfaceContainerLow; }
    QColor surfaceContainer() const { return current_.scheme.surfaceContainer; }
    QColor surfaceContainerHigh() const { return current_.scheme.surfaceContainerHigh; }
    QColor surfaceContainerHighest() const { return current_.scheme.surfaceContainerHighest; }
    QColor inverseSurface() const { return current_.scheme.inverseSurface; }
    QColor inverseOnSurface() const { return current_.scheme.inverseOnSurface; }
    QColor outline() const { return current_.scheme.outline; }
    QColor outlineVariant() const { return current_.scheme.outlineVariant; }
    QColor shadow() const { return current_.scheme.shadow; }
    QColor scrim() const { return current_.scheme.scrim; }
    QColor surfaceTint() const { return current_.scheme.surfaceTint; }

    QColor brand() const { return current_.brand.brand; }
    QColor gold() const { return current_.brand.gold; }
    QColor onBrand() const { return current_.brand.onBrand; }
    QColor success() const { return app_theme::successColor(target_); }
    QColor warning() const { return app_theme::warningColorFor(target_.brightness()); }
    QColor goldOnSurface() const { return app_theme::goldOnSurface(target_); }
    QColor bodyText() const { return current_.bodyTextColor; }
    QColor displayText() const { return current_.displayTextColor; }
    int changeDuration() const { return changeDurationMs; }
    QColor focusRing() const { return current_.scheme.primary; }
    int focusRingWidth() const { return focusRingWidthPx; }
    int focusRingGap() const { return focusRingGapPx; }
    int dialogMinWidth() const { return current_.dialogMinWidth; }
    int dialogMaxWidth() const { return current_.dialogMaxWidth; }
    bool dark() const { return target_.brightness() == Brightness::Dark; }
    QString displayFont() const;
    QString bodyFont() const;

    int mode() const;
    QString modeIcon() const;
    QString modeTooltip() const;
    // The mode selector's segments: {label, icon, mode}.
    QVariantList modeSegments() const;

    // 0 system, 1 light, 2 dark (the order of ThemeMode).
    Q_INVOKABLE void setMode(int mode);
    // The mode button's tap: system, light, dark, system ...
    Q_INVOKABLE void cycleMode();
    // The image address of an icon name ("light_mode" ...): the SVG file
    // in the resources' icons/, drawn by the "svg" image provider.
    Q_INVOKABLE QString iconSource(const QString& name) const;

signals:
    void changed();
    void brightnessChanged();
    void modeChanged();

private:
    ThemeMode currentMode() const;
    void update();

    QPointer<ThemeModeNotifier> modes_;
    QPointer<SystemAppearance> appearance_;
    ThemeMode standaloneMode_ = ThemeMode::System;
    ThemeData target_;
    ThemeData current_;
};
