#pragma once

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace never_logged_in_screen {
inline const QString title = QStringLiteral("Belum Pernah Login");
inline const QString loadFailedText = QStringLiteral("Gagal memuat data.");
inline const QString emptyText = QStringLiteral("Tidak ada akun yang belum pernah login.");
inline const QString headerSuffix = QStringLiteral(" akun. Akun tanpa grup & undangan dihapus otomatis setelah 7 hari.");
inline const QString deleteTitle = QStringLiteral("Hapus permanen?");
inline const QString deleteLabel = QStringLiteral("Hapus");
inline const QString deletedText = QStringLiteral("Akun dihapus.");
inline const QString deleteFailedText = QStringLiteral("Gagal menghapus.");

// `meta.message` when the body is an object whose `meta` is an object with
// a non-null message; none otherwise.
std::optional<QString> message(const QJsonValue& body);
// "<name> (<phone>) akan dihapus permanen ...".
QString deleteQuestion(const QJsonObject& account);
// "<phone>\nDibuat <date> · Grup <n> · Undangan <n>".
QString subtitleOf(const QJsonObject& account);
} // namespace never_logged_in_screen

// One account that never signed in, as its row shows it.
struct NeverLoggedInRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
public:
    QString id;
    QString name;
    QString subtitle;
};

// "Belum Pernah Login": the accounts that never signed in, through the
// shared client (which adds the token and ends the session on a 401), and
// their permanent deletion after a confirmation.
class NeverLoggedInScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(QString headerText READ headerText NOTIFY headerTextChanged)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString deleteLabel READ deleteLabel CONSTANT)
public:
    NeverLoggedInScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                             QObject* parent = nullptr);
    ~NeverLoggedInScreenState() override;

    bool isLoading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    ListModelBase* items() { return &items_; }
    QString headerText() const;
    ConfirmDialogHost* confirm() { return &confirm_; }
    PullToRefreshController* refresher() { return &refresher_; }
    QString title() const { return never_logged_in_screen::title; }
    QString emptyText() const { return never_logged_in_screen::emptyText; }
    QString deleteLabel() const { return never_logged_in_screen::deleteLabel; }
    const QList<QJsonObject>& accounts() const { return accounts_; }

    // The delete button of the row at `index`.
    Q_INVOKABLE void remove(int index);

    QCoro::Task<> load();
    QCoro::Task<> deleteAccount(QJsonObject account);

signals:
    void isLoadingChanged();
    void errorChanged();
    void headerTextChanged();

private:
    void setLoading(bool loading);
    void show(QList<QJsonObject> accounts);

    ListModel<NeverLoggedInRow> items_{[](const NeverLoggedInRow& row) { return row.id; }};
    ConfirmDialogHost confirm_;
    PullToRefreshController refresher_;
    QList<QJsonObject> accounts_;
    bool loading_ = true;
    std::optional<QString> error_;
};
