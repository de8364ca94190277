#pragma once

#include "device_activity_view.h"

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "pull_to_refresh_controller.h"
class RouteTable;

namespace device_activity {
inline const QString loadingText = QStringLiteral("Memuat perangkat...");
inline const QString cardFailedText = QStringLiteral("Data perangkat gagal dimuat");
inline const QString cardHeading = QStringLiteral("Perangkat & Aktivitas");
inline const QString lastActivePrefix = QStringLiteral("Terakhir aktif ");
inline const QString devicesHeading = QStringLiteral("Perangkat");
inline const QString devicesLine =
    QStringLiteral("HP tempat aplikasi pernah dipasang. Instal ulang tercatat sebagai perangkat baru.");
inline const QString noDevicesText = QStringLiteral("Belum ada perangkat tercatat.");
inline const QString sessionsHeading = QStringLiteral("Riwayat Sesi");
inline const QString sessionsLine =
    QStringLiteral("Setiap kali aplikasi dibuka. Jeda lebih dari 30 menit dihitung sesi baru.");
inline const QString noSessionsText = QStringLiteral("Belum ada riwayat.");
inline const QString showMoreText = QStringLiteral("Tampilkan lebih banyak");
inline constexpr int pageSize = 20;

// Registers the route "DeviceActivityScreen".
void registerRoute(RouteTable& table);
} // namespace device_activity

// The one-line summary card of a user's devices (DeviceActivityCard.qml).
// It belongs to the page it stands on: it reaches the container through the
// page's navigator, fetches once when it is complete, and again after the
// activity page it opened has closed. A reply that arrives after the card
// is gone is dropped.
class DeviceActivityCardState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* navigator READ navigatorObject WRITE setNavigatorObject NOTIFY navigatorChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    Q_PROPERTY(QString platformIcon READ platformIcon NOTIFY changed)
    Q_PROPERTY(int tone READ tone NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString modelLine READ modelLine NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
public:
    enum Phase { Loading, Failed, Loaded };
    Q_ENUM(Phase)

    explicit DeviceActivityCardState(QObject* parent = nullptr);
    ~DeviceActivityCardState() override;

    QObject* navigatorObject() const { return navigator_; }
    void setNavigatorObject(QObject* navigator);
    // The container and notice area; by default the navigator's.
    void setContainer(ProviderContainer* container) { container_ = container; }
    QString path() const { return path_; }
    void setPath(const QString& path);
    QString title() const { return title_; }
    void setTitle(const QString& title);

    int phase() const { return phase_; }
    QString platformIcon() const;
    int tone() const;
    // "Memuat perangkat..." or "Data perangkat gagal dimuat"; empty when loaded.
    QString message() const;
    // "🟢 Aktif · 5 menit lalu".
    QString statusLine() const;
    // "Pixel 7 · Android"; empty without a model.
    QString modelLine() const;
    QString heading() const { return device_activity::cardHeading; }
    Q_INVOKABLE QColor toneColor(bool dark) const;

    void classBegin() override {}
    void componentComplete() override;

    // Starts the first fetch (once).
    Q_INVOKABLE void start();
    // The tap: opens the activity page; fetches again once it has closed.
    Q_INVOKABLE void open();

    // The fetch under way or last finished.
    QCoro::Task<> fetch();
    QCoro::Task<> openAndRefresh();

signals:
    void navigatorChanged();
    void pathChanged();
    void titleChanged();
    void changed();

private:
    ProviderContainer* container() const;
    void setPhase(Phase phase);

    QPointer<Navigator> navigator_;
    ProviderContainer* container_ = nullptr;
    QString path_;
    QString title_;
    bool complete_ = false;
    bool started_ = false;
    int generation_ = 0;
    Phase phase_ = Loading;
    QJsonObject record_;
};

// The full page of a user's device activity: status banner, devices and
// sessions, pulled down to reload.
class DeviceActivityScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY changed)
    // What the body shows: the progress indicator, the error text or the list.
    Q_PROPERTY(int view READ view NOTIFY changed)
    Q_PROPERTY(QString statusEmoji READ statusEmoji NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString statusDescription READ statusDescription NOTIFY changed)
    Q_PROPERTY(QString lastActiveText READ lastActiveText NOTIFY changed)
    Q_PROPERTY(int statusTone READ statusTone NOTIFY changed)
    Q_PROPERTY(ListModelBase* devices READ devices CONSTANT)
    Q_PROPERTY(ListModelBase* sessions READ sessions CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString devicesHeading READ devicesHeading CONSTANT)
    Q_PROPERTY(QString devicesLine READ devicesLine CONSTANT)
    Q_PROPERTY(QString noDevicesText READ noDevicesText CONSTANT)
    Q_PROPERTY(QString sessionsHeading READ sessionsHeading CONSTANT)
    Q_PROPERTY(QString sessionsLine READ sessionsLine CONSTANT)
    Q_PROPERTY(QString noSessionsText READ noSessionsText CONSTANT)
    Q_PROPERTY(QString showMoreText READ showMoreText CONSTANT)
public:
    enum View { Loading, Error, Content };
    Q_ENUM(View)

    DeviceActivityScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                              QString title, QString path, QObject* parent = nullptr);
    ~DeviceActivityScreenState() override;

    QString title() const { return title_; }
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool hasRecord() const { return record_.has_value(); }
    int view() const;
    QString statusEmoji() const { return meta().emoji; }
    QString statusLabel() const { return meta().label; }
    QString statusDescription() const { return meta().description; }
    // "Terakhir aktif 5 menit lalu"; empty when the time cannot be read.
    QString lastActiveText() const;
    int statusTone() const { return int(meta().tone); }
    ListModelBase* devices() const { return devices_; }
    ListModelBase* sessions() const { return sessions_; }
    ListModel<DeviceCardRow>& deviceRows() const { return *devices_; }
    ListModel<DeviceSessionRow>& sessionRows() const { return *sessions_; }
    int shownCount() const { return shown_; }
    bool hasMore() const;
    PullToRefreshController* refresher() const { return refresher_; }
    QString devicesHeading() const { return device_activity::devicesHeading; }
    QString devicesLine() const { return device_activity::devicesLine; }
    QString noDevicesText() const { return device_activity::noDevicesText; }
    QString sessionsHeading() const { return device_activity::sessionsHeading; }
    QString sessionsLine() const { return device_activity::sessionsLine; }
    QString noSessionsText() const { return device_activity::noSessionsText; }
    QString showMoreText() const { return device_activity::showMoreText; }

    // A tone (DeviceTone) in the light or dark theme.
    Q_INVOKABLE QColor toneColor(int tone, bool dark) const;
    // "Tampilkan lebih banyak": 20 more sessions.
    Q_INVOKABLE void showMore();
    // Loads the record (on opening and on each pull).
    QCoro::Task<> load();
    void launchLoad();

signals:
    void changed();

private:
    const DeviceStatusMeta& meta() const;
    QDateTime now() const;
    void rebuild();
    static QCoro::Task<std::pair<std::optional<QJsonObject>, QString>> fetchOutcome(ProviderContainer& container,
                                                                                   QString path);

    QString title_;
    QString path_;
    bool loading_ = true;
    std::optional<QString> errorText_;
    std::optional<QJsonObject> record_;
    int shown_ = device_activity::pageSize;
    ListModel<DeviceCardRow>* devices_;
    ListModel<DeviceSessionRow>* sessions_;
    PullToRefreshController* refresher_;
};
