#pragma once

#include "core/navigation/route_arguments.h"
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

// Leads the user to the update: the service's web site in the browser.
void openUpdate(ProviderContainer& container);

// The blocking update page (UpdateRequiredArgs): its back action is blocked.
void registerRoute(RouteTable& table);

} // namespace version_gate

// UpdateRequiredScreen(status): the update check's result.
struct UpdateRequiredArgs
{
    static const QString& routeName() { return version_gate::updateRequiredRoute; }
    AppVersionStatus status;

    QVariantMap toArguments() const;
    static UpdateRequiredArgs fromArguments(const QVariantMap& arguments);
};

// The state of the blocking update page.
class UpdateRequiredScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString latestVersion READ latestVersion CONSTANT)
    Q_PROPERTY(QString bodyText READ bodyText CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString openStoreLabel READ openStoreLabel CONSTANT)
public:
    UpdateRequiredScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                              AppVersionStatus status, QObject* parent = nullptr);
    ~UpdateRequiredScreenState() override;

    QString latestVersion() const { return status_.latestVersion; }
    QString bodyText() const { return version_gate::requiredText(status_.latestVersion); }
    QString title() const { return version_gate::requiredTitle; }
    QString openStoreLabel() const { return version_gate::openStoreLabel; }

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
    Q_PROPERTY(QString optionalTitle READ optionalTitle CONSTANT)
    Q_PROPERTY(QString laterLabel READ laterLabel CONSTANT)
    Q_PROPERTY(QString updateLabel READ updateLabel CONSTANT)
public:
    using QObject::QObject;
    QString optionalTitle() const { return version_gate::optionalTitle; }
    QString laterLabel() const { return version_gate::laterLabel; }
    QString updateLabel() const { return version_gate::updateLabel; }
    Q_INVOKABLE QString optionalText(const QString& latestVersion) const
    {
        return version_gate::optionalText(latestVersion);
    }
};
