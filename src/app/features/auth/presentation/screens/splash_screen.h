#pragma once

#include "core/navigation/screen_state.h"
#include "core/services/app_version_service.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

struct ThemeData;

namespace splash_screen {

// The credit line's colour: gold on a dark theme; on a light one gold mixed
// 55 % of the way toward black (each channel keeps 45 % of its value).
QColor splashNameColor(const ThemeData& theme);
QColor splashNameColor(bool dark, const QColor& gold);

inline const QString sessionExpiredText = QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali.");
inline const QString brandInitials = QStringLiteral("TVL");
inline const QString appName = QStringLiteral("Tavelin");
inline const QString pioneeredByText = QStringLiteral("dipelopori oleh");
inline const QColor sessionExpiredColor = QColor::fromRgba(0xFFBF360CU);

} // namespace splash_screen

// The state of the first page: shows the installed version, waits at least
// three seconds while the update check runs, then decides the first real
// page (the update page, the password page, the dashboard or the login).
// What it asks outside the session store goes through the one AuthBackend
// seam (auth_backend::authBackendProvider).
class SplashScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(QString founderName READ founderName CONSTANT)
    Q_PROPERTY(QString brandInitials READ brandInitials CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString pioneeredByText READ pioneeredByText CONSTANT)
    Q_PROPERTY(int fadeDurationMs READ fadeDurationMs CONSTANT)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY optionalUpdateRequested)
public:
    static constexpr std::chrono::milliseconds minimumDuration{3000};
    // The brand's fade-in.
    static constexpr int fadeDuration = 1500;

    SplashScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                      QObject* parent = nullptr);
    ~SplashScreenState() override;

    // The page opened: read the version and start the routing.
    void initState();

    QString versionText() const { return versionText_; }
    QString founderName() const;
    int fadeDurationMs() const { return fadeDuration; }
    QString brandInitials() const { return splash_screen::brandInitials; }
    QString appName() const { return splash_screen::appName; }
    QString pioneeredByText() const { return splash_screen::pioneeredByText; }
    // The version the optional-update dialog offers.
    QString latestVersion() const { return latestVersion_; }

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
    QCoro::Task<> optionalDialog();

    QString versionText_;
    QString latestVersion_;
    bool dialogOpen_ = false;
};
