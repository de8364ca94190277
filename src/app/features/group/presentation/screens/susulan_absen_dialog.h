#pragma once

#include "core/models/list_model.h"
#include "core/widgets/bottom_sheet_host.h"
#include "features/daily_reading/data/pending_reading_item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// What the late-attendance sheet gives back: confirmed ("Beritahu Grup"),
// or not confirmed with the reading whose "Buka Menu" was pressed.
struct SusulanAbsenResult
{
    bool confirmed = false;
    std::optional<PendingReadingItem> openItem;
};

// One row of the sheet: the reading, its name, the label under it (only for
// days), and its tick (offered only for an opened reading).
struct SusulanAbsenRow
{
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool opened MEMBER opened)
    Q_PROPERTY(bool checked MEMBER checked)
public:
    int index = 0;
    QString icon;
    QString name;
    QString label; // "" for an introduction
    bool opened = false;
    bool checked = false;
    bool operator==(const SusulanAbsenRow&) const = default;
};

// The state behind SusulanAbsenSheet.qml. The reading detail owns one and
// awaits susulan_absen_dialog::showSusulanAbsenDialog; every tick starts
// off, one per item, and "Beritahu Grup" is offered once all are on.
class SusulanAbsenSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the reading detail")
    Q_PROPERTY(BottomSheetHost* host READ host CONSTANT)
    Q_PROPERTY(ListModelBase* rows READ rows CONSTANT)
    Q_PROPERTY(bool allChecked READ allChecked NOTIFY checkedChanged)
    Q_PROPERTY(QString heading MEMBER heading_ CONSTANT)
    Q_PROPERTY(QString explanation MEMBER explanation_ CONSTANT)
    Q_PROPERTY(QString openLabel MEMBER openLabel_ CONSTANT)
    Q_PROPERTY(QString confirmLabel MEMBER confirmLabel_ CONSTANT)
public:
    static inline const QString sheetName = QStringLiteral("susulanAbsen");
    static inline const QString headingText = QStringLiteral("Sudah membaca semua ini?");
    static inline const QString explanationText =
        QStringLiteral("Masih ada bacaan sebelumnya yang belum diabsen. Buka bacaan yang belum dibuka, lalu tandai "
                       "semua yang sudah Anda baca.");
    static inline const QString openText = QStringLiteral("Buka Menu");
    static inline const QString confirmText = QStringLiteral("Beritahu Grup");

    explicit SusulanAbsenSheetState(QObject* parent = nullptr);
    ~SusulanAbsenSheetState() override;

    BottomSheetHost* host() { return &host_; }
    ListModelBase* rows() { return &rows_; }
    const QList<PendingReadingItem>& items() const { return items_; }
    const QList<bool>& checked() const { return checked_; }
    bool allChecked() const;

    // Opens the sheet over `items`; its result, or none when dismissed.
    QCoro::Task<std::optional<SusulanAbsenResult>> show(QList<PendingReadingItem> items);

    // A row's switch (opened readings only).
    Q_INVOKABLE void setChecked(int index, bool checked);
    // A row's "Buka Menu" (readings not opened yet).
    Q_INVOKABLE void openMenu(int index);
    // "Beritahu Grup" (only once every tick is on).
    Q_INVOKABLE void confirm();

signals:
    void checkedChanged();

private:
    SusulanAbsenRow rowOf(int index) const;

    BottomSheetHost host_;
    QList<PendingReadingItem> items_;
    QList<bool> checked_;
    ListModel<SusulanAbsenRow> rows_{[](const SusulanAbsenRow& row) { return QString::number(row.index); }};
    const QString heading_ = headingText;
    const QString explanation_ = explanationText;
    const QString openLabel_ = openText;
    const QString confirmLabel_ = confirmText;
};

namespace susulan_absen_dialog {
// Shows the late-attendance sheet for `items` (the pending readings, then
// the current one); none when it was dismissed (dragged down, a tap outside,
// Escape).
QCoro::Task<std::optional<SusulanAbsenResult>> showSusulanAbsenDialog(SusulanAbsenSheetState& sheet,
                                                                      QList<PendingReadingItem> items);
} // namespace susulan_absen_dialog
