#pragma once

#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"

#include <QtQml/qqmlregistration.h>

namespace invitation_detail_screen {
inline const QString title = QStringLiteral("Detail Undangan");
inline const QString inviterHeading = QStringLiteral("Undangan dari:");
inline const QString groupHeading = QStringLiteral("Untuk bergabung ke grup:");
inline const QString viewGroupLabel = QStringLiteral("Lihat Grup");
inline const QString rejectLabel = QStringLiteral("Tolak");
inline const QString acceptLabel = QStringLiteral("Terima");
inline const QString accepted = QStringLiteral("Berhasil bergabung dengan grup!");
inline const QString rejected = QStringLiteral("Undangan berhasil ditolak.");
inline const QString acceptFailed = QStringLiteral("Gagal menerima undangan.");
inline const QString rejectFailed = QStringLiteral("Gagal menolak undangan.");
inline const QString networkFailure = QStringLiteral("Terjadi kesalahan jaringan: ");
inline const QString dialogTitle = QStringLiteral("Alasan Menolak Undangan");
inline const QString reasonHint = QStringLiteral("Tuliskan alasan Anda di sini...");
inline const QString cancelLabel = QStringLiteral("Batal");
inline const QString sendRejectLabel = QStringLiteral("Kirim & Tolak");
inline const QString reasonMissing = QStringLiteral("Harap masukkan alasan penolakan.");
} // namespace invitation_detail_screen

// One personal invitation to a group, all of it from the opener: accept it,
// or reject it with a written reason. The page closes with true after either
// succeeded; its notices stay on the page below.
class InvitationDetailBlankScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString invitedByName READ invitedByName CONSTANT)
    Q_PROPERTY(QString groupName READ groupName CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(bool showDescription READ showDescription CONSTANT)
    Q_PROPERTY(bool rejectionDialogOpen READ rejectionDialogOpen NOTIFY rejectionDialogChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY reasonChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString inviterHeading READ inviterHeading CONSTANT)
    Q_PROPERTY(QString groupHeading READ groupHeading CONSTANT)
    Q_PROPERTY(QString viewGroupLabel READ viewGroupLabel CONSTANT)
    Q_PROPERTY(QString rejectLabel READ rejectLabel CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
    Q_PROPERTY(QString dialogTitle READ dialogTitle CONSTANT)
    Q_PROPERTY(QString reasonHint READ reasonHint CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString sendRejectLabel READ sendRejectLabel CONSTANT)
public:
    InvitationDetailBlankScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                     InvitationDetailBlankArgs args, QObject* parent = nullptr);
    ~InvitationDetailBlankScreenState() override;

    const InvitationDetailBlankArgs& args() const { return args_; }
    bool isLoading() const { return isLoading_; }
    QString invitedByName() const { return args_.invitedByName; }
    QString groupName() const { return args_.groupName; }
    QString description() const { return args_.description.value_or(QString()); }
    bool showDescription() const { return args_.description && !args_.description->isEmpty(); }
    bool rejectionDialogOpen() const { return dialogOpen_; }
    QString reason() const { return reason_; }
    void setReason(const QString& reason);

    QString title() const { return invitation_detail_screen::title; }
    QString inviterHeading() const { return invitation_detail_screen::inviterHeading; }
    QString groupHeading() const { return invitation_detail_screen::groupHeading; }
    QString viewGroupLabel() const { return invitation_detail_screen::viewGroupLabel; }
    QString rejectLabel() const { return invitation_detail_screen::rejectLabel; }
    QString acceptLabel() const { return invitation_detail_screen::acceptLabel; }
    QString dialogTitle() const { return invitation_detail_screen::dialogTitle; }
    QString reasonHint() const { return invitation_detail_screen::reasonHint; }
    QString cancelLabel() const { return invitation_detail_screen::cancelLabel; }
    QString sendRejectLabel() const { return invitation_detail_screen::sendRejectLabel; }

    // The label colour readable on a button filled with `fill`.
    Q_INVOKABLE QColor onFill(const QColor& fill) const;

    // "Terima".
    Q_INVOKABLE void acceptInvitation();
    // "Tolak": the reason dialog, its field empty.
    Q_INVOKABLE void showRejectionDialog();
    // The dialog's "Batal": closes it, nothing is sent.
    Q_INVOKABLE void cancelRejection();
    // The dialog's "Kirim & Tolak": a reason that is not blank closes the
    // dialog and starts the rejection without waiting for it.
    Q_INVOKABLE void submitRejection();
    // "Lihat Grup": the group's settings, view only, above this page.
    Q_INVOKABLE void viewGroup();
    // The back arrow: closes the page without a result.
    Q_INVOKABLE void close();

    QCoro::Task<> accept();
    QCoro::Task<> reject(QString reason);

signals:
    void isLoadingChanged();
    void rejectionDialogChanged();
    void reasonChanged();

protected:
    void onDispose() override;

private:
    enum class Answer { Accept, Reject };
    QCoro::Task<> answer(Answer which, QString reason);
    void setLoading(bool loading);
    void setDialogOpen(bool open);

    InvitationDetailBlankArgs args_;
    HttpClient http_;
    bool isLoading_ = false;
    bool dialogOpen_ = false;
    QString reason_;
};
