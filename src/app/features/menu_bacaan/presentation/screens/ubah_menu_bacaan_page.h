#pragma once

#include "core/navigation/screen_state.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AlkitabRemoteDataSource;

namespace ubah_menu_bacaan_page {
inline const QString title = QStringLiteral("Ubah Menu Bacaan Harian");
inline const QString iconBoxLabel = QStringLiteral("Ikon");
inline const QString iconHint = QStringLiteral("Ketuk untuk mengganti ikon");
inline const QString menuTextLabel = QStringLiteral("Menu Bacaan Harian");
inline const QString startCaption = QStringLiteral("Bacaan mulai dari");
inline const QString endCaption = QStringLiteral("Bacaan selesai hingga");
inline const QString bookHint = QStringLiteral("Kitab");
inline const QString chapterHint = QStringLiteral("Pasal");
inline const QString verseHint = QStringLiteral("Ayat");
inline const QString openReadingLabel = QStringLiteral("Buka Bacaan");
inline const QString saveLabel = QStringLiteral("Simpan");
inline const QString cancelLabel = QStringLiteral("Batalkan");
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString loadFailurePrefix = QStringLiteral("Gagal memuat data Kitab Suci: ");
inline const QString chaptersFailurePrefix = QStringLiteral("Gagal memuat pasal: ");
inline const QString versesFailurePrefix = QStringLiteral("Gagal memuat ayat: ");
inline const QString savedText = QStringLiteral("Ikon bacaan berhasil disimpan");
inline const QString saveFailurePrefix = QStringLiteral("Gagal menyimpan ikon: ");
inline const QString openingPrefix = QStringLiteral("Membuka bacaan: ");
// The failure of a first load when the server has no books of the version.
inline const QString noBooksText = QStringLiteral("Tidak ada kitab.");
// The scripture version whose books the selectors offer.
inline constexpr int scriptureTypeId = 1;

// The menu text of a range; books compared by name, chapters and verses as
// texts.
QString composeMenuText(const QString& startBook, const QString& startChapter, const QString& startVerse,
                        const QString& endBook, const QString& endChapter, const QString& endVerse);
} // namespace ubah_menu_bacaan_page

// One side of the range (start or end) as its three dropdowns show it: the
// index of the chosen entry (-1: none among the entries) and the text shown
// (the chosen value, or the hint when none is chosen).
struct ScriptureSelection
{
    Q_GADGET
    QML_VALUE_TYPE(scriptureSelection)
    Q_PROPERTY(int bookIndex MEMBER bookIndex)
    Q_PROPERTY(QString bookText MEMBER bookText)
    Q_PROPERTY(QStringList chapters MEMBER chapters)
    Q_PROPERTY(int chapterIndex MEMBER chapterIndex)
    Q_PROPERTY(QString chapterText MEMBER chapterText)
    Q_PROPERTY(QStringList verses MEMBER verses)
    Q_PROPERTY(int verseIndex MEMBER verseIndex)
    Q_PROPERTY(QString verseText MEMBER verseText)
public:
    int bookIndex = -1;
    QString bookText;
    QStringList chapters;
    int chapterIndex = -1;
    QString chapterText;
    QStringList verses;
    int verseIndex = -1;
    QString verseText;
};

// "Ubah Menu Bacaan Harian": one menu day's icon, its menu text and the two
// scripture selectors that compose the menu text. Only the icon is saved.
class UbahMenuBacaanPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool showsSpinnerOnly READ showsSpinnerOnly NOTIFY changed)
    Q_PROPERTY(bool showsScrim READ showsScrim NOTIFY changed)
    Q_PROPERTY(QStringList bookNames READ bookNames NOTIFY changed)
    Q_PROPERTY(ScriptureSelection start READ startSelection NOTIFY changed)
    Q_PROPERTY(ScriptureSelection end READ endSelection NOTIFY changed)
    Q_PROPERTY(QString menuText READ menuText WRITE setMenuText NOTIFY menuTextChanged)
    Q_PROPERTY(QString shownIcon READ shownIcon NOTIFY changed)
    Q_PROPERTY(IconPickerSheetState* iconPicker READ iconPicker CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    // The menu reading record as the reading-menu page holds it.
    UbahMenuBacaanPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                            QVariantMap reading, QObject* parent = nullptr);
    ~UbahMenuBacaanPageState() override;

    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    QString error() const { return error_.value_or(QString()); }
    bool showsSpinnerOnly() const { return loading_ && books_.isEmpty(); }
    bool showsScrim() const { return loading_ && !books_.isEmpty(); }
    QStringList bookNames() const;
    ScriptureSelection startSelection() const { return selectionOf(start_); }
    ScriptureSelection endSelection() const { return selectionOf(end_); }
    QString menuText() const { return menuText_; }
    void setMenuText(const QString& text);
    // The chosen icon, else the day's default.
    QString shownIcon() const;
    std::optional<QString> chosenIcon() const { return icon_; }
    QString defaultIcon() const;
    IconPickerSheetState* iconPicker() { return iconPicker_; }
    QVariantMap texts() const;
    const QList<ScriptureBook>& books() const { return books_; }

    // The dropdowns: the entry at `index` of the start (`end` false) or end side.
    Q_INVOKABLE void chooseBook(bool end, int index);
    Q_INVOKABLE void chooseChapter(bool end, int index);
    Q_INVOKABLE void chooseVerse(bool end, int index);
    // The "Ikon" box.
    Q_INVOKABLE void changeIcon();
    // "Simpan"; ignored while a save runs.
    Q_INVOKABLE void save();
    // "Buka Bacaan".
    Q_INVOKABLE void openReading();
    // "Batalkan" and the back button: closes without a result.
    Q_INVOKABLE void cancel();

    QCoro::Task<> loadInitialData();
    QCoro::Task<> onStartBookChanged(std::optional<ScriptureBook> book);
    QCoro::Task<> onEndBookChanged(std::optional<ScriptureBook> book);
    QCoro::Task<> onStartChapterChanged(QString chapter);
    QCoro::Task<> onEndChapterChanged(QString chapter);
    void onStartVerseChanged(const QString& verse);
    void onEndVerseChanged(const QString& verse);
    void updateMenuText();
    QCoro::Task<> pickIcon();
    QCoro::Task<> saveIcon();

signals:
    void changed();
    void menuTextChanged();

private:
    struct Side
    {
        std::optional<ScriptureBook> book;
        QStringList chapters;
        QString chapter;
        QStringList verses;
        QString verse;
    };

    QCoro::Task<> bookChanged(bool end, std::optional<ScriptureBook> book);
    QCoro::Task<> chapterChanged(bool end, QString chapter);
    QCoro::Task<QStringList> versesOf(int bookId, QString chapter);
    Side& side(bool end) { return end ? end_ : start_; }
    ScriptureSelection selectionOf(const Side& side) const;
    void setLoading(bool loading);
    void fail(const QString& text);
    void close(const QVariant& result);

    QVariantMap reading_;
    AlkitabRemoteDataSource* scripture_;
    IconPickerSheetState* iconPicker_;
    QList<ScriptureBook> books_;
    Side start_;
    Side end_;
    QString menuText_;
    std::optional<QString> icon_;
    bool loading_ = true;
    bool saving_ = false;
    std::optional<QString> error_;
};
