#pragma once

#include "core/navigation/screen_state.h"
#include "core/services/app_version_service.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

struct ThemeData;

namespace splash_screen {

// The credit line's colour: gold on a dark theme; on a light one gold mixed
// 55 % of the way toward black (each channel keeps 45 % of its value).
QColor splashNameColor(const ThemeData& theme);
QColor splashNameColor(bool dark, const QColor& gold);

inline const QString sessionExpiredText = QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali.");
inline const QColor sessionExpiredColor = QColor::fromRgba(0xFFBF360CU);

} // namespace splash_screen

// The state of the first page: shows the installed version, waits at least
// three seconds while the update check runs, then decides the first real
// page (the update page, the password page, the dashboard or the login).
class SplashScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(QString founderName READ founderName CONSTANT)
    Q_PROPERTY(int fadeDurationMs READ fadeDurationMs CONSTANT)
public:
    static constexpr std::chrono::milliseconds minimumDuration{3000};
    static constexpr int fadeDuration = 1500;

    // What the routing asks outside the session store; tests replace them.
    struct Checks
    {
        std::function<QCoro::Task<std::optional<AppVersionStatus>>()> versionCheck;
        // The server's session check (GET "/auth/validate"): whether the
        // token is valid; it also records whether a new password is due.
        std::function<QCoro::Task<bool>(QString token)> validateSession;
        // Whether the last session check demanded a new password.
        std::function<bool()> mustChangePassword;
    };
    static Checks defaultChecks(ProviderContainer& container);

    SplashScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                      QObject* parent = nullptr);
    ~SplashScreenState() override;

    void setChecks(Checks checks) { checks_ = std::move(checks); }

    // The page opened: read the version and start the routing.
    void initState();

    QString versionText() const { return versionText_; }
    QString founderName() const;
    int fadeDurationMs() const { return fadeDuration; }

    // The optional-update dialog was closed ("Nanti" or "Perbarui").
    Q_INVOKABLE void optionalDialogClosed();
    // The credit line's colour for a theme of this brightness and gold.
    Q_INVOKABLE QColor nameColor(bool dark, const QColor& gold) const;
    // "Perbarui" in the optional-update dialog.
    Q_INVOKABLE void openUpdate();

    // The routing; returns when it has replaced the page or stopped.
    QCoro::Task<> navigateToLogin();

signals:
    void versionTextChanged();
    // Show the optional-update dialog; answer with optionalDialogClosed().
    void optionalUpdateRequested(const QString& latestVersion);
    void optionalDialogFinished();

protected:
    void onDispose() override;

private:
    QCoro::Task<> readVersion();

    Checks checks_;
    QString versionText_;
    bool dialogOpen_ = false;
};
