#pragma once

#include "features/group/data/join_code_api.h"

#include "core/navigation/screen_state.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace join_code_detail_screen {
inline const QString title = QStringLiteral("Detail Undangan");
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString inviterHeading = QStringLiteral("Undangan dari:");
inline const QString groupHeading = QStringLiteral("Untuk bergabung ke grup:");
inline const QString unusable = QStringLiteral("Kode ini tidak bisa digunakan.");
inline const QString viewGroupLabel = QStringLiteral("Lihat Grup");
inline const QString openGroupLabel = QStringLiteral("Buka Grup");
inline const QString rejectLabel = QStringLiteral("Tolak");
inline const QString acceptLabel = QStringLiteral("Terima");
inline const QString joined = QStringLiteral("Berhasil bergabung dengan grup TVL!");

// Which parts of the preview view a code's status shows.
struct Parts
{
    bool description = false;   // the description box (a description that is not blank)
    bool warning = false;       // the tinted box with the status text
    QString warningText;
    bool viewGroup = false;     // "Lihat Grup"
    bool openGroup = false;     // "Buka Grup"
    bool answer = false;        // "Tolak" / "Terima"

    bool operator==(const Parts&) const = default;
};
Parts partsOf(const JoinCodePreview& preview);
} // namespace join_code_detail_screen

// What a join code leads to, and its acceptance. The preview loads once when
// the page opens; "Terima" joins the group and replaces this page with the
// group's page.
class JoinCodeDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool accepting READ accepting NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString inviterName READ inviterName NOTIFY changed)
    Q_PROPERTY(QString groupName READ groupName NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool showDescription READ showDescription NOTIFY changed)
    Q_PROPERTY(bool showWarning READ showWarning NOTIFY changed)
    Q_PROPERTY(QString warningText READ warningText NOTIFY changed)
    Q_PROPERTY(bool showViewGroup READ showViewGroup NOTIFY changed)
    Q_PROPERTY(bool showOpenGroup READ showOpenGroup NOTIFY changed)
    Q_PROPERTY(bool showAnswer READ showAnswer NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
    Q_PROPERTY(QString inviterHeading READ inviterHeading CONSTANT)
    Q_PROPERTY(QString groupHeading READ groupHeading CONSTANT)
    Q_PROPERTY(QString viewGroupLabel READ viewGroupLabel CONSTANT)
    Q_PROPERTY(QString openGroupLabel READ openGroupLabel CONSTANT)
    Q_PROPERTY(QString rejectLabel READ rejectLabel CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
public:
    JoinCodeDetailScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString code,
                              QObject* parent = nullptr);
    ~JoinCodeDetailScreenState() override;

    // Starts the load (the route's factory calls it once).
    void initState();

    const QString& code() const { return code_; }
    const std::optional<JoinCodePreview>& preview() const { return preview_; }
    join_code_detail_screen::Parts parts() const;

    bool loading() const { return loading_; }
    bool accepting() const { return accepting_; }
    bool hasError() const { return error_.has_value(); }
    QString error() const { return error_.value_or(QString()); }
    QString inviterName() const;
    QString groupName() const { return preview_ ? preview_->groupName : QString(); }
    QString description() const { return preview_ ? preview_->description.value_or(QString()) : QString(); }
    bool showDescription() const { return parts().description; }
    bool showWarning() const { return parts().warning; }
    QString warningText() const { return parts().warningText; }
    bool showViewGroup() const { return parts().viewGroup; }
    bool showOpenGroup() const { return parts().openGroup; }
    bool showAnswer() const { return parts().answer; }

    QString title() const { return join_code_detail_screen::title; }
    QString backLabel() const { return join_code_detail_screen::backLabel; }
    QString inviterHeading() const { return join_code_detail_screen::inviterHeading; }
    QString groupHeading() const { return join_code_detail_screen::groupHeading; }
    QString viewGroupLabel() const { return join_code_detail_screen::viewGroupLabel; }
    QString openGroupLabel() const { return join_code_detail_screen::openGroupLabel; }
    QString rejectLabel() const { return join_code_detail_screen::rejectLabel; }
    QString acceptLabel() const { return join_code_detail_screen::acceptLabel; }

    // The label colour readable on a button filled with `fill`.
    Q_INVOKABLE QColor onFill(const QColor& fill) const;

    // "Terima": joins the group (ignored while a join runs).
    Q_INVOKABLE void accept();
    // "Tolak", "Kembali" and the back arrow: closes the page; the server is
    // not told.
    Q_INVOKABLE void close();
    // "Lihat Grup": the group's settings, view only, above this page.
    Q_INVOKABLE void viewGroup();
    // "Buka Grup": the group's page in place of this one.
    Q_INVOKABLE void openGroup();

    QCoro::Task<> load();
    QCoro::Task<> acceptCode();

signals:
    void changed();

private:
    JoinCodeApi& api();

    QString code_;
    std::optional<JoinCodeApi> api_;
    std::optional<JoinCodePreview> preview_;
    std::optional<QString> error_;
    bool loading_ = true;
    bool accepting_ = false;
};
