/*
 * Declares the note editor's texts and the state object its QML page binds to. The arguments stay
 * as given after construction, so what derives from them alone is a constant property, while the
 * typed texts, the quote and the busy state change and are announced by three signals. Input comes
 * in through the text setters. save(), remove() and openScripture() start work that may go on
 * after they return, so its outcome shows in notices, signals and navigation instead of return
 * values.
 */
#pragma once

#include "note_editor_args.h"

#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Declarations are enough, since this header only holds shared pointers or references to these
// types.
class AlkitabNotifier;
class ArchiveNotifier;
class RouteTable;

namespace note_editor_screen {
// isNew() picks between this title and editTitle, and likewise between saveLabel and
// saveChangesLabel.
inline const QString newTitle = QStringLiteral("Tambah Catatan");
inline const QString editTitle = QStringLiteral("Edit Catatan");
inline const QString titleHeading = QStringLiteral("Judul Catatan");
inline const QString titleHint = QStringLiteral("Masukkan judul catatan...");
inline const QString quoteHeading = QStringLiteral("Kutipan:");
inline const QString noteHeading = QStringLiteral("Catatan:");
inline const QString noteHint = QStringLiteral("Tulis catatan rohani atau refleksi Anda di sini...");
inline const QString saveLabel = QStringLiteral("Simpan");
inline const QString saveChangesLabel = QStringLiteral("Simpan Perubahan");
inline const QString openLabel = QStringLiteral("Buka Ayat");
inline const QString cancelLabel = QStringLiteral("Batal");
inline const QString deleteLabel = QStringLiteral("Hapus Catatan");
// Shown instead of saving when the title is empty after trimming. The title is checked before the
// content, so two empty fields give this notice alone.
inline const QString emptyTitle = QStringLiteral("Judul catatan tidak boleh kosong.");
inline const QString emptyContent = QStringLiteral("Isi catatan tidak boleh kosong.");
inline const QString saved = QStringLiteral("Catatan berhasil disimpan.");
// Used when the archive's error is missing or blank; deleteFailed serves the same way for a
// delete.
inline const QString saveFailed = QStringLiteral("Gagal menyimpan catatan.");
inline const QString deleteQuestionTitle = QStringLiteral("Hapus Catatan");
inline const QString deleteQuestion = QStringLiteral("Apakah Anda yakin ingin menghapus catatan ini secara permanen?");
inline const QString deleteConfirm = QStringLiteral("Hapus");
inline const QString deleted = QStringLiteral("Catatan berhasil dihapus.");
inline const QString deleteFailed = QStringLiteral("Gagal menghapus catatan.");
inline const QString backLabel = QStringLiteral("Kembali");

// Replaces the note editor's placeholder route with the editor.
void registerRoute(RouteTable& table);
} // namespace note_editor_screen

// Writes a new note on verses of one chapter, or edits, deletes or opens the
// passage of a stored one. The typed title and note live here, so they
// survive the spinner that stands in for the form while the archive works.
// A page opened without its quote loads it; a quote that cannot be loaded is
// not shown, and saving still works.
class NoteEditorScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY textsChanged)
    Q_PROPERTY(QString contentText READ contentText WRITE setContentText NOTIFY textsChanged)
    Q_PROPERTY(QString quoteText READ quoteText NOTIFY quoteChanged)
    Q_PROPERTY(bool showsQuote READ showsQuote NOTIFY quoteChanged)
    Q_PROPERTY(bool loadingQuote READ loadingQuote NOTIFY quoteChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
    Q_PROPERTY(QString referenceLine READ referenceLine CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(QString titleHeading READ titleHeading CONSTANT)
    Q_PROPERTY(QString titleHint READ titleHint CONSTANT)
    Q_PROPERTY(QString quoteHeading READ quoteHeading CONSTANT)
    Q_PROPERTY(QString noteHeading READ noteHeading CONSTANT)
    Q_PROPERTY(QString noteHint READ noteHint CONSTANT)
    Q_PROPERTY(QString openLabel READ openLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString deleteLabel READ deleteLabel CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
public:
    // Takes both notifiers from the container, fills the texts from `args`, and starts loading the
    // quote when `quoteText` is empty and there are verses to quote.
    NoteEditorScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                          NoteEditorArgs args, QObject* parent = nullptr);
    ~NoteEditorScreenState() override;

    QString titleText() const { return title_; }
    // Keeps the text untrimmed; saving trims copies.
    void setTitleText(const QString& text);
    QString contentText() const { return content_; }
    void setContentText(const QString& text);
    QString quoteText() const { return quote_; }
    // Not true together with loadingQuote() when quoteChanged is emitted: loading starts only with
    // an empty quote, and its flag is cleared before the signal.
    bool showsQuote() const { return !quote_.isEmpty(); }
    bool loadingQuote() const { return loadingQuote_; }
    bool isBusy() const;
    // Decided by whether a note was passed in, not by its id: a note with an empty id still counts
    // as stored, though remove() then does nothing.
    bool isNew() const { return !args_.note.has_value(); }
    bool embedded() const { return args_.embedded; }
    // A reference of "Yohanes 3:16" gives "(Yohanes 3:16)"; an empty one gives "()".
    QString referenceLine() const { return QLatin1Char('(') + args_.reference + QLatin1Char(')'); }
    QString pageTitle() const { return isNew() ? note_editor_screen::newTitle : note_editor_screen::editTitle; }
    // The namespace is spelled out because a bare saveLabel would name this method.
    QString saveLabel() const { return isNew() ? note_editor_screen::saveLabel : note_editor_screen::saveChangesLabel; }
    ConfirmDialogHost* confirm() { return &confirm_; }
    QString titleHeading() const { return note_editor_screen::titleHeading; }
    QString titleHint() const { return note_editor_screen::titleHint; }
    QString quoteHeading() const { return note_editor_screen::quoteHeading; }
    QString noteHeading() const { return note_editor_screen::noteHeading; }
    QString noteHint() const { return note_editor_screen::noteHint; }
    QString openLabel() const { return note_editor_screen::openLabel; }
    QString cancelLabel() const { return note_editor_screen::cancelLabel; }
    QString deleteLabel() const { return note_editor_screen::deleteLabel; }
    QString backLabel() const { return note_editor_screen::backLabel; }

    // The readable text colour on a filled button.
    Q_INVOKABLE QColor textOn(const QColor& fill) const;

    // Does nothing while isBusy(). A successful save closes a pushed page; a refused or failed one
    // leaves it open with its texts.
    Q_INVOKABLE void save();
    // Asks before deleting. Does nothing while busy, for a new note or for a note without an id.
    Q_INVOKABLE void remove();
    // Closes the page without a result.
    Q_INVOKABLE void cancel();
    // Does nothing for a new note. A running save or a loading archive does not hold it back.
    Q_INVOKABLE void openScripture();

signals:
    // One signal for both texts, so a change to either has both read again.
    void textsChanged();
    void quoteChanged();
    void busyChanged();

private:
    QCoro::Task<> loadQuoteText();
    QCoro::Task<> saveNote();
    QCoro::Task<> deleteNote();
    QCoro::Task<> openPassage();
    // Closes a pushed editor with true; an embedded one stays.
    void finish();
    void setWorking(bool working);
    QString failureText(const QString& fixed) const;

    NoteEditorArgs args_;
    // Handed as a shared pointer to reader_passage::open(), which keeps the notifier alive until
    // the move is done.
    std::shared_ptr<AlkitabNotifier> alkitab_;
    std::shared_ptr<ArchiveNotifier> archive_;
    ConfirmDialogHost confirm_;
    QString title_;
    QString content_;
    QString quote_;
    // Not part of isBusy(), so a note can be saved while its quote is still loading.
    bool loadingQuote_ = false;
    // True only around the archive call of this page's own save or delete, not while the delete
    // question is open.
    bool working_ = false;
};
