/*
 * Holds the texts and limits of the introduction form and the state object its QML page binds to.
 * QML writes the title and days through setters that may refuse a value, and calls the invokables
 * for everything else. Those start the coroutines, whose progress comes back through isSaving, the
 * change signals and finally the page result. The optional record is fixed at construction and
 * decides between add and edit mode.
 */
#pragma once

#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/icon_picker_sheet.h"
#include "core/widgets/text_color_palette.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tambah_kata_pengantar_page {
// The labels down to backLabel reach QML through texts(), which picks the add or edit variant of
// the title and the save button.
inline const QString addTitle = QStringLiteral("Tambah Kata Pengantar");
inline const QString editTitle = QStringLiteral("Ubah Kata Pengantar");
inline const QString iconLabel = QStringLiteral("Ikon");
inline const QString iconHint = QStringLiteral("Ketuk untuk mengganti ikon");
inline const QString titleLabel = QStringLiteral("Judul Kata Pengantar");
inline const QString titleHint = QStringLiteral("Mis. Tata Tertib Komunitas TVL");
inline const QString daysLabel = QStringLiteral("Jadwal Kirim (H- Sebelum Mulai)");
inline const QString daysHint = QStringLiteral("min 1 hari, max 30 hari");
inline const QString contentLabel = QStringLiteral("Isi Kata Pengantar");
inline const QString contentHint = QStringLiteral("Ketik isi kata pengantar di sini...");
inline const QString saveLabel = QStringLiteral("Simpan");
inline const QString saveChangesLabel = QStringLiteral("Simpan Perubahan");
inline const QString deleteLabel = QStringLiteral("Hapus");
inline const QString cancelLabel = QStringLiteral("Batalkan");
inline const QString backLabel = QStringLiteral("Kembali");
// From here to deleteConfirm the texts are used by the coroutines for notices and the delete
// question, so texts() does not carry them.
inline const QString blankText = QStringLiteral("Judul, jadwal kirim, dan isi tidak boleh kosong");
inline const QString addedText = QStringLiteral("Berhasil menyimpan kata pengantar");
inline const QString updatedText = QStringLiteral("Berhasil memperbarui kata pengantar");
inline const QString deletedText = QStringLiteral("Berhasil menghapus kata pengantar");
inline const QString failurePrefix = QStringLiteral("Terjadi kesalahan ke API ");
inline const QString deleteTitle = QStringLiteral("Hapus Kata Pengantar");
inline const QString deleteQuestion = QStringLiteral("Apakah Anda yakin ingin menghapus data ini?");
inline const QString deleteConfirm = QStringLiteral("Ya, Hapus");
// Shown when no icon is set. It is not written into icon_, so a save passes the icon on as unset
// instead of sending this one.
inline const QString defaultIcon = QStringLiteral("📖");
// Counted in UTF-16 units, as QString::size() does: 75 emoji of two units each fill it.
inline constexpr int titleMaxLength = 150;

// Whether the days field may hold `text`: empty, or a whole number from 1 to
// 30 written in digits only.
bool acceptsDays(const QString& text);
} // namespace tambah_kata_pengantar_page

// The introduction form: adds one (no item) or edits or deletes the given
// one. Closes with true after a save answered 200 or 201, or a delete
// answered 200; without a result by "Batalkan", the back arrow or Escape.
class TambahKataPengantarPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isEditMode READ isEditMode CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString daysBefore READ daysBefore WRITE setDaysBefore NOTIFY daysBeforeChanged)
    Q_PROPERTY(QString shownIcon READ shownIcon NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(int titleMaxLength READ titleMaxLength CONSTANT)
    Q_PROPERTY(HtmlTextEditingController* controller READ controller CONSTANT)
    Q_PROPERTY(TextColorPickerHost* colorPicker READ colorPicker CONSTANT)
    Q_PROPERTY(IconPickerSheetState* iconPicker READ iconPicker CONSTANT)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    // The record is taken by value and kept by the page. Without one the fields start empty and
    // the default icon is shown.
    TambahKataPengantarPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                 std::optional<QVariantMap> item, QObject* parent = nullptr);
    ~TambahKataPengantarPageState() override;

    bool isEditMode() const { return item_.has_value(); }
    QString title() const { return title_; }
    // Refuses a text over 150 characters (the field keeps its text).
    void setTitle(const QString& title);
    QString daysBefore() const { return daysBefore_; }
    // Refuses what `acceptsDays` refuses (the field keeps its text).
    void setDaysBefore(const QString& days);
    // Unset means that no icon was chosen. This is the value a save sends, while shownIcon() is
    // for display.
    std::optional<QString> icon() const { return icon_; }
    QString shownIcon() const { return icon_.value_or(tambah_kata_pengantar_page::defaultIcon); }
    bool isSaving() const { return saving_; }
    // The constant needs its namespace here, since the bare name would mean this method.
    int titleMaxLength() const { return tambah_kata_pengantar_page::titleMaxLength; }
    // This and the next three accessors lend out children of the page; callers must not delete
    // them.
    HtmlTextEditingController* controller() const { return controller_; }
    TextColorPickerHost* colorPicker() const { return colorPicker_; }
    IconPickerSheetState* iconPicker() const { return iconPicker_; }
    ConfirmDialogHost* confirm() const { return confirm_; }
    QVariantMap texts() const;

    // "Simpan" / "Simpan Perubahan"; ignored while a save runs.
    Q_INVOKABLE void save();
    // "Hapus" (edit mode only).
    Q_INVOKABLE void remove();
    // The "Ikon" box.
    Q_INVOKABLE void changeIcon();
    // "Pilih Warna".
    Q_INVOKABLE void showColorPicker();
    // "Batalkan", the back arrow and Escape.
    Q_INVOKABLE void cancel();

    // save() adds the check for a running save, so awaiting this directly goes round it.
    QCoro::Task<> saveData();
    // Needs edit mode, because it reads the record's id. It asks for confirmation before it sends
    // anything.
    QCoro::Task<> deleteData();
    QCoro::Task<> pickIcon();

signals:
    // Covers the icon and the saving flag. The title and days have signals of their own, so
    // putting back a refused text does not re-evaluate the other bindings.
    void changed();
    void titleChanged();
    void daysBeforeChanged();

private:
    // Emits changed() only when the flag really flips.
    void setSaving(bool saving);
    void close(const QVariant& result);
    QString failureText(const QString& failure) const;

    // Must stay declared before title_, daysBefore_ and controller_: members are built in
    // declaration order, and those three are initialised from it.
    std::optional<QVariantMap> item_;
    QString title_;
    // Kept as text so that it can be empty while the user types; saveData() converts it to a
    // number.
    QString daysBefore_;
    std::optional<QString> icon_;
    // These four are plain pointers because the Qt parent link owns the objects, so the destructor
    // has nothing to delete.
    HtmlTextEditingController* controller_;
    TextColorPickerHost* colorPicker_;
    IconPickerSheetState* iconPicker_;
    ConfirmDialogHost* confirm_;
    // Up while a save or delete request runs, but not while the delete question is open.
    bool saving_ = false;
};
