#pragma once

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/menu_bacaan/data/ukuran_tampilan.h"

#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UkuranTampilanNotifier;

namespace menu_bacaan_page {
inline const QString title = QStringLiteral("Menu Bacaan & Prolog");
inline const QString emptyText = QStringLiteral("Belum ada data bacaan harian.");
inline const QString dayPrefix = QStringLiteral("Hari ke-");
inline const QString kataPengantarLabel = QStringLiteral("Kata Pengantar");
inline const QString pengaturanTampilanLabel = QStringLiteral("Pengaturan Tampilan");
inline const QString kataPengantarValue = QStringLiteral("kata_pengantar");
inline const QString pengaturanTampilanValue = QStringLiteral("pengaturan_tampilan");
inline const QString editReadingLabel = QStringLiteral("Ubah Menu Bacaan");
inline const QString editReadingValue = QStringLiteral("edit_reading");
inline const QString editPrologueLabel = QStringLiteral("Ubah Prolog");
inline const QString addPrologueLabel = QStringLiteral("Tambah Prolog");
inline const QString editPrologueValue = QStringLiteral("edit_prologue");
inline const QString loadStatusPrefix = QStringLiteral("Gagal memuat data: ");
inline const QString loadFailurePrefix = QStringLiteral("Terjadi kesalahan: ");
inline const QString moveTitle = QStringLiteral("Konfirmasi Pindah");
inline const QString moveConfirmLabel = QStringLiteral("Ya, Pindahkan");
inline const QString savedOrderText = QStringLiteral("Berhasil menyimpan perubahan urutan ke database");
inline const QString saveStatusPrefix = QStringLiteral("Gagal menyimpan perubahan: ");
inline const QString saveFailurePrefix = QStringLiteral("Terjadi kesalahan saat menyimpan: ");
inline const QString iconFailurePrefix = QStringLiteral("Gagal menyimpan ikon: ");
inline const QString moreLabel = QStringLiteral("Menu lainnya");
inline const QString dragLabel = QStringLiteral("Seret untuk memindahkan");
inline const QString iconLabel = QStringLiteral("Ganti ikon");

// "Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-<a> ke Hari ke-<b>?"
QString moveQuestion(const QString& sourceDay, const QString& targetDay);
} // namespace menu_bacaan_page

// One card of the reading menu as the list shows it.
struct MenuCardRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString dayLabel MEMBER dayLabel)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString menuText MEMBER menuText)
    Q_PROPERTY(bool hasPrologue MEMBER hasPrologue)
    Q_PROPERTY(QString prologueLabel MEMBER prologueLabel)
public:
    QString key;
    QString dayLabel;
    QString emoji;
    QString menuText;
    bool hasPrologue = false;
    QString prologueLabel;
    bool operator==(const MenuCardRow&) const = default;
};

// "Menu Bacaan & Prolog": the days of the reading menu as cards, reordered
// by dragging (with a confirmation, saved at once, rolled back on a no or a
// failure), each day's icon changed through the icon sheet, and the pages of
// one day (edit, prologue) and of the whole menu (introductions, card size).
class MenuBacaanPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY itemsChanged)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(int ukuran READ ukuran NOTIFY ukuranChanged)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(IconPickerSheetState* iconPicker READ iconPicker CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    MenuBacaanPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                        QObject* parent = nullptr);
    ~MenuBacaanPageState() override;

    bool isLoading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    ListModelBase* items() { return &items_; }
    const ListModel<MenuCardRow>& cards() const { return items_; }
    int ukuran() const;
    ConfirmDialogHost* confirm() { return &confirm_; }
    IconPickerSheetState* iconPicker() { return iconPicker_; }
    QVariantMap texts() const;
    // The records in the order shown.
    QList<QVariantMap> readings() const;

    // The card measures for the size `ukuran` in a window `width` wide.
    Q_INVOKABLE CardMetrics metricsFor(int ukuran, qreal width) const;

    // The list reports a drag: the card at `from` dropped at `to`, counted
    // before the card is taken out.
    Q_INVOKABLE void moveCard(int from, int to);
    // The view's drop: the card at `from` let go over the card at `over`.
    Q_INVOKABLE void dropCard(int from, int over);
    // Ctrl+Up (-1) or Ctrl+Down (+1) on the focused card at `index`.
    Q_INVOKABLE void stepCard(int index, int step);
    // The card's emoji button.
    Q_INVOKABLE void pickIcon(int index);
    // An entry of the card menu ("edit_reading", "edit_prologue") for the
    // card at `index`.
    Q_INVOKABLE void cardMenuChosen(int index, const QString& value);
    // An entry of the title-bar menu ("kata_pengantar", "pengaturan_tampilan").
    Q_INVOKABLE void titleMenuChosen(const QString& value);

    QCoro::Task<> fetchMenuReadings();
    QCoro::Task<> reorder(int from, int reportedTo);
    QCoro::Task<> pickIconOf(quint64 key);
    QCoro::Task<> openFromCardMenu(quint64 key, QString value);

signals:
    void isLoadingChanged();
    void errorChanged();
    void itemsChanged();
    void ukuranChanged();

private:
    struct Entry
    {
        quint64 key = 0;
        QVariantMap record;
    };

    QCoro::Task<> saveReorderedReadings(QList<Entry> snapshot);
    QCoro::Task<> openPage(Route route);
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    void showEntries(QList<Entry> entries);
    void refreshRow(int index);
    void rollBack(const QList<Entry>& snapshot);
    int indexOfKey(quint64 key) const;
    MenuCardRow rowOf(const Entry& entry) const;

    UkuranTampilanNotifier& size_;
    ListModel<MenuCardRow> items_{[](const MenuCardRow& row) { return row.key; }};
    ConfirmDialogHost confirm_;
    IconPickerSheetState* iconPicker_;
    QList<Entry> entries_;
    quint64 nextKey_ = 1;
    bool loading_ = true;
    std::optional<QString> error_;
};
