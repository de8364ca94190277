#pragma once

#include "core/network/http_client.h"
#include "core/widgets/confirm_dialog_host.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTime>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

#include "core/navigation/navigator.h"
class NoticeArea;
class ProviderContainer;
#include "core/widgets/time_picker_state.h"

namespace notification_settings {
inline const QString savedText = QStringLiteral("Pengaturan notifikasi disimpan.");
inline const QString resetDoneText = QStringLiteral("Pengaturan dikembalikan ke default sistem.");
inline const QString saveFailedText = QStringLiteral("Gagal menyimpan pengaturan notifikasi.");
inline const QString sameTimesText = QStringLiteral("Jam mulai dan selesai tidak boleh sama.");
inline const QString readingHelp = QStringLiteral("Jam pengingat bacaan");
inline const QString quietStartHelp = QStringLiteral("Masa tenang mulai");
inline const QString quietEndHelp = QStringLiteral("Masa tenang selesai");
inline const QString resetTitle = QStringLiteral("Kembalikan ke default?");
inline const QString resetText = QStringLiteral(
    "Notifikasi mention dan masa tenang akan mengikuti pengaturan default sistem, termasuk bila default itu "
    "diubah nanti.");
inline const QString resetLabel = QStringLiteral("Reset");

// "07:30" (seconds ignored); a part that is not a number, or an hour or
// minute outside the clock, keeps the fallback's; fewer than two parts give
// the fallback.
QTime parseTime(const std::optional<QString>& text, QTime fallback);
// "09:05".
QString formatTime(QTime time);
} // namespace notification_settings

// The notification settings card of the profile. Every change is sent at
// once as one key; the values change only from the server's replies. The
// card belongs to its page: it reaches the container and notice area through
// the page's navigator and drops replies that arrive after it has gone.
class NotificationSettingsCardState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* navigator READ navigatorObject WRITE setNavigatorObject NOTIFY navigatorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString readingTime READ readingTime NOTIFY changed)
    Q_PROPERTY(bool chatEnabled READ chatEnabled NOTIFY changed)
    Q_PROPERTY(bool mentionEnabled READ mentionEnabled NOTIFY changed)
    Q_PROPERTY(bool quietEnabled READ quietEnabled NOTIFY changed)
    Q_PROPERTY(QString quietStart READ quietStart NOTIFY changed)
    Q_PROPERTY(QString quietEnd READ quietEnd NOTIFY changed)
    Q_PROPERTY(bool quietSaturday READ quietSaturday NOTIFY changed)
    Q_PROPERTY(bool quietSunday READ quietSunday NOTIFY changed)
    Q_PROPERTY(bool followsSystemDefaults READ followsSystemDefaults NOTIFY changed)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(QVariant texts READ textsValue CONSTANT)
public:
    explicit NotificationSettingsCardState(QObject* parent = nullptr);
    ~NotificationSettingsCardState() override;

    QObject* navigatorObject() const { return navigator_; }
    void setNavigatorObject(QObject* navigator);
    // By default the navigator's.
    void setContainer(ProviderContainer* container) { container_ = container; }
    void setNoticeArea(NoticeArea* notices) { notices_ = notices; }

    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    QString readingTime() const { return notification_settings::formatTime(reading_); }
    QTime readingTimeValue() const { return reading_; }
    bool chatEnabled() const { return chat_; }
    bool mentionEnabled() const { return mention_; }
    bool quietEnabled() const { return quiet_; }
    QString quietStart() const { return notification_settings::formatTime(quietStart_); }
    QString quietEnd() const { return notification_settings::formatTime(quietEnd_); }
    bool quietSaturday() const { return saturday_; }
    bool quietSunday() const { return sunday_; }
    bool followsSystemDefaults() const { return followsDefaults_; }
    ConfirmDialogHost* confirm() const { return confirm_; }
    // The card's texts by name (title, rows, lines, chips, footer).
    QVariantMap texts() const;
    QVariant textsValue() const { return texts(); }

    void classBegin() override {}
    void componentComplete() override;

    // The switches and weekend chips: the new position, sent as one key.
    Q_INVOKABLE void setChat(bool on);
    Q_INVOKABLE void setMention(bool on);
    Q_INVOKABLE void setQuiet(bool on);
    Q_INVOKABLE void setSaturday(bool on);
    Q_INVOKABLE void setSunday(bool on);
    // The reading reminder row and the two quiet-time chips.
    Q_INVOKABLE void pickReadingTime();
    Q_INVOKABLE void pickQuiet(bool isStart);
    // "Reset ke default", after confirmation.
    Q_INVOKABLE void confirmReset();

    // Starts the first load (once).
    Q_INVOKABLE void start();
    QCoro::Task<> load();
    QCoro::Task<> save(QJsonObject changes, bool reset);
    QCoro::Task<> pickReadingTimeTask();
    QCoro::Task<> pickQuietTask(bool isStart);
    QCoro::Task<> confirmResetTask();
    // Reads a reply's `data` in the order of the record; false when a value
    // has the wrong kind (what came before it stays applied).
    bool apply(const QJsonValue& data);

signals:
    void navigatorChanged();
    void changed();
    // The page opens a TimePickerDialog over `picker` (owned by the card).
    void timePickerRequested(TimePickerState* picker);

private:
    ProviderContainer* container() const;
    NoticeArea* notices() const;
    HttpClient* http();
    QCoro::Task<HttpRequestOptions> authOptions();
    QCoro::Task<std::optional<QTime>> pick(QTime initial, QString helpText);
    void run(QCoro::Task<> task);

    QPointer<Navigator> navigator_;
    ProviderContainer* container_ = nullptr;
    NoticeArea* notices_ = nullptr;
    HttpClient* http_ = nullptr;
    ConfirmDialogHost* confirm_;
    bool started_ = false;
    bool complete_ = false;

    bool loading_ = true;
    bool saving_ = false;
    QTime reading_{6, 0};
    bool chat_ = true;
    bool mention_ = true;
    bool quiet_ = true;
    QTime quietStart_{9, 0};
    QTime quietEnd_{17, 0};
    bool saturday_ = false;
    bool sunday_ = false;
    bool followsDefaults_ = true;
};
