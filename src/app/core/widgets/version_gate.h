#pragma once

#include "core/navigation/route_table.h"
#include "core/navigation/screen_state.h"
#include "core/services/app_version_service.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The version gate's two views: the optional-update dialog (shown over a
// page, OptionalUpdateDialog.qml) and the blocking update page
// (UpdateRequiredScreen.qml with UpdateRequiredScreenState).
namespace version_gate {

inline const QString updateRequiredRoute = QStringLiteral("UpdateRequiredScreen");

inline const QString optionalTitle = QStringLiteral("Versi baru tersedia");
inline const QString laterLabel = QStringLiteral("Nanti");
inline const QString updateLabel = QStringLiteral("Perbarui");
inline const QString requiredTitle = QStringLiteral("Perbarui Aplikasi");
inline const QString storeName = QStringLiteral("Play Store");
inline const QString openStoreLabel = QStringLiteral("Buka Play Store");

// "Tavelin versi <latest> sudah tersedia. Perbarui untuk mendapatkan fitur
// dan perbaikan terbaru."
QString optionalText(const QString& latestVersion);
// "Versi aplikasi Anda sudah tidak didukung. Silakan perbarui ke versi
// <latest> di Play Store untuk melanjutkan."
QString requiredText(const QString& latestVersion);

// A status as route arguments and back.
QVariantMap toArguments(const AppVersionStatus& status);
AppVersionStatus fromArguments(const QVariantMap& arguments);

// Leads the user to the update: the service's web site in the browser.
void openUpdate(ProviderContainer& container);

// The blocking update page: its back action is blocked.
RouteDefinition updateRequiredDefinition();

} // namespace version_gate

// The state of the blocking update page.
class UpdateRequiredScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString latestVersion READ latestVersion CONSTANT)
    Q_PROPERTY(QString bodyText READ bodyText CONSTANT)
public:
    UpdateRequiredScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                              AppVersionStatus status, QObject* parent = nullptr);
    ~UpdateRequiredScreenState() override;

    QString latestVersion() const { return status_.latestVersion; }
    QString bodyText() const { return version_gate::requiredText(status_.latestVersion); }

    // "Buka Play Store".
    Q_INVOKABLE void openStore();

private:
    AppVersionStatus status_;
};

// What the optional-update dialog needs from C++ (`VersionGate` in QML).
class VersionGateTexts : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VersionGate)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString optionalText(const QString& latestVersion) const
    {
        return version_gate::optionalText(latestVersion);
    }
};
