#pragma once

#include "core/navigation/screen_state.h"
#include "core/widgets/text_color_palette.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include <QJsonObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace prolog_bacaan_page {
inline const QString title = QStringLiteral("Prolog Bacaan");
inline const QString boxLabel = QStringLiteral("Menu Bacaan Harian");
inline const QString hint = QStringLiteral("Isi prolog bacaan...");
inline const QString saveLabel = QStringLiteral("Simpan");
inline const QString cancelLabel = QStringLiteral("Batalkan");
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString savedText = QStringLiteral("Prolog berhasil disimpan");
inline const QString refusedPrefix = QStringLiteral("Gagal menyimpan prolog: ");
inline const QString failurePrefix = QStringLiteral("Terjadi kesalahan saat menyimpan: ");

// The HTML the editor starts with: the record's "prologue_text" when the
// day has a prologue, else "".
QString initialHtml(const QVariantMap& reading, bool hasPrologue);
// The save body: "menu_id" and "day" as received, "prolog" as given.
QJsonObject bodyOf(const QVariantMap& reading, const QString& prolog);
} // namespace prolog_bacaan_page

// "Prolog Bacaan": the prologue of one menu day in rich text, saved as
// prologue HTML. Closes with true after a save answered 200.
class PrologBacaanPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString menuText READ menuText CONSTANT)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(HtmlTextEditingController* controller READ controller CONSTANT)
    Q_PROPERTY(TextColorPickerHost* colorPicker READ colorPicker CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    PrologBacaanPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                          QVariantMap reading, bool hasPrologue, QObject* parent = nullptr);
    ~PrologBacaanPageState() override;

    QString menuText() const;
    bool isSaving() const { return saving_; }
    HtmlTextEditingController* controller() const { return controller_; }
    TextColorPickerHost* colorPicker() const { return colorPicker_; }
    QVariantMap texts() const;

    // "Simpan"; ignored while a save runs.
    Q_INVOKABLE void save();
    // "Batalkan", the back arrow and Escape: closes without a result; during
    // a save, once the save has its answer (with true when it was taken).
    Q_INVOKABLE void cancel();
    // "Pilih Warna": the colour dialog over the field's selection.
    Q_INVOKABLE void showColorPicker();

    QCoro::Task<> savePrologue();

signals:
    void changed();

private:
    void close(const QVariant& result);

    QVariantMap reading_;
    HtmlTextEditingController* controller_;
    TextColorPickerHost* colorPicker_;
    bool saving_ = false;
    bool leaveAfterSave_ = false;
};
