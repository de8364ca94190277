#pragma once

// The colour lookups the group pages share. Each picks one value for a dark
// theme and one for a light theme (a theme counts as dark when its scheme
// has dark brightness), so text and marks stay readable in both.

#include "core/theme/app_theme.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppThemeObject;
class QJSEngine;
class QQmlEngine;

namespace group_colors {
bool isDark(const ThemeData& theme);
// app_theme::warningColorFor the theme's brightness: dark 0xFFFFB74D, light 0xFFBF360C.
QColor warningColor(const ThemeData& theme);
// The accent of chat reply quotes: dark the on-brand colour, light the brand gold.
QColor replyAccentColor(const ThemeData& theme);
// The accents of the member statistics.
QColor statAccentBlue(const ThemeData& theme);
QColor statAccentTeal(const ThemeData& theme);
QColor statAccentPurple(const ThemeData& theme);
} // namespace group_colors

// The colour scheme of a theme, in short.
namespace GroupColorsX {
inline const ColorScheme& cs(const ThemeData& theme) { return theme.scheme; }
} // namespace GroupColorsX

// The same colours for QML (`GroupColors.warning`), following the theme shown.
class GroupColorsObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GroupColors)
    QML_SINGLETON
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor replyAccent READ replyAccent NOTIFY changed)
    Q_PROPERTY(QColor statAccentBlue READ statAccentBlue NOTIFY changed)
    Q_PROPERTY(QColor statAccentTeal READ statAccentTeal NOTIFY changed)
    Q_PROPERTY(QColor statAccentPurple READ statAccentPurple NOTIFY changed)
public:
    // No default constructor: Qt 6.4 builds a default-constructible singleton
    // with that constructor and never calls create(), which hands it the theme.
    explicit GroupColorsObject(AppThemeObject* theme, QObject* parent = nullptr);
    ~GroupColorsObject() override;

    static GroupColorsObject* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QColor warning() const { return group_colors::warningColor(theme()); }
    QColor replyAccent() const { return group_colors::replyAccentColor(theme()); }
    QColor statAccentBlue() const { return group_colors::statAccentBlue(theme()); }
    QColor statAccentTeal() const { return group_colors::statAccentTeal(theme()); }
    QColor statAccentPurple() const { return group_colors::statAccentPurple(theme()); }

signals:
    void changed();

private:
    const ThemeData& theme() const;

    QPointer<AppThemeObject> theme_;
};
