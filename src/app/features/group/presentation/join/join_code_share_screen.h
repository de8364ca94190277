#pragma once

#include "features/group/data/join_code_api.h"

#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace join_code_share_screen {
inline const QString title = QStringLiteral("QR & Kode Gabung");
inline const QString instruction = QStringLiteral("Minta calon anggota memindai QR ini atau memasukkan kode di menu Gabung.");
inline const QString copyTooltip = QStringLiteral("Salin kode");
inline const QString copied = QStringLiteral("Kode disalin");
inline const QString shareLabel = QStringLiteral("Bagikan");
inline const QString regenerateLabel = QStringLiteral("Buat kode baru");
inline const QString regenerateTitle = QStringLiteral("Buat kode baru?");
inline const QString regenerateText = QStringLiteral("Kode & QR lama langsung tidak berlaku lagi.");
inline const QString singleUseUnused = QStringLiteral("Kode ini hanya untuk 1 orang. Setelah dipakai, buat kode baru.");
inline const QString multiUseUnused = QStringLiteral("Kode bisa dipakai beberapa orang.");

// The line under the code: for a single-use code the text of its tinted box,
// for a code of many uses its plain line.
QString usageText(const JoinCodeInfo& info);
// The text the share sheet gets.
QString shareText(const QString& groupName, const JoinCodeInfo& info);
} // namespace join_code_share_screen

// A group's current join code: its QR image and text to copy and share, and
// a new code in place of it.
class JoinCodeShareScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString groupName READ groupName CONSTANT)
    Q_PROPERTY(QString qrValue READ qrValue NOTIFY changed)
    Q_PROPERTY(QString displayCode READ displayCode NOTIFY changed)
    Q_PROPERTY(bool used READ used NOTIFY changed)
    Q_PROPERTY(bool singleUse READ singleUse NOTIFY changed)
    Q_PROPERTY(QString usageText READ usageText NOTIFY changed)
    Q_PROPERTY(bool canShare READ canShare NOTIFY changed)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString instruction READ instruction CONSTANT)
    Q_PROPERTY(QString copyTooltip READ copyTooltip CONSTANT)
    Q_PROPERTY(QString shareLabel READ shareLabel CONSTANT)
    Q_PROPERTY(QString regenerateLabel READ regenerateLabel CONSTANT)
public:
    JoinCodeShareScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString groupId,
                             QString groupName, QObject* parent = nullptr);
    ~JoinCodeShareScreenState() override;

    // Loads the group's code (the route's factory calls it once).
    void initState();

    const std::optional<JoinCodeInfo>& info() const { return info_; }

    bool loading() const { return loading_; }
    bool hasError() const { return error_.has_value(); }
    QString error() const { return error_.value_or(QString()); }
    QString groupName() const { return groupName_; }
    QString qrValue() const { return info_ ? info_->qrValue : QString(); }
    QString displayCode() const { return info_ ? info_->displayCode : QString(); }
    bool used() const { return info_ && info_->status == QLatin1String("used"); }
    bool singleUse() const { return info_ && info_->singleUse; }
    QString usageText() const { return info_ ? join_code_share_screen::usageText(*info_) : QString(); }
    bool canShare() const { return info_ && !used(); }
    ConfirmDialogHost* confirm() { return &confirm_; }

    QString title() const { return join_code_share_screen::title; }
    QString instruction() const { return join_code_share_screen::instruction; }
    QString copyTooltip() const { return join_code_share_screen::copyTooltip; }
    QString shareLabel() const { return join_code_share_screen::shareLabel; }
    QString regenerateLabel() const { return join_code_share_screen::regenerateLabel; }

    // The copy button: the display code to the clipboard, and "Kode disalin".
    Q_INVOKABLE void copyCode();
    // "Bagikan": the system share sheet with the invitation text.
    Q_INVOKABLE void share();
    // "Buat kode baru": asks first; only a yes makes a new code.
    Q_INVOKABLE void regenerate();
    Q_INVOKABLE void close();

    // Loads with `fetch` (the code or a new one) in place of what is shown.
    QCoro::Task<> load(std::function<QCoro::Task<JoinCodeInfo>(JoinCodeApi&)> fetch);
    QCoro::Task<> askAndRegenerate();

signals:
    void changed();

private:
    JoinCodeApi& api();

    QString groupId_;
    QString groupName_;
    std::optional<JoinCodeApi> api_;
    std::optional<JoinCodeInfo> info_;
    std::optional<QString> error_;
    bool loading_ = true;
    ConfirmDialogHost confirm_;
};
