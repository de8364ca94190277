/*
 * Backs the QML page for one group reading. The constructor takes the reading's arguments, and
 * initState() must follow it before the page has content, because that call queues the loads.
 * Loaded verses are kept flat in verses_ and cut into ReadingBlockRow values, which the view reads
 * through a list model. Taps on verses build one selection that copying, sharing, notes and
 * highlights work on. Attendance runs as coroutines that pass through dialogs, with the outcome
 * kept in fields the page reads through properties. The visible strings sit in a namespace and are
 * copied into members for QML.
 */
#pragma once

#include "attendance_flow.h"
#include "reading_detail_args.h"
#include "susulan_absen_dialog.h"

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"
#include "features/alkitab/data/models/archive_models.h"
#include "features/alkitab/data/models/scripture_models.h"
#include "features/alkitab/widgets/reader_settings_dialog.h"
#include "features/group/data/reading_detail_rules.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

// A forward declaration is enough for the pointers and references used below, but the source file
// needs the full types to create or use these objects.
class AlkitabRemoteDataSource;
class ArchiveNotifier;
class ReaderSettingsNotifier;
class RouteTable;

namespace reading_detail_screen {
// Inline makes each string one object shared by the whole program, though many source files may
// include the header.
inline const QString prologueTab = QStringLiteral("Prolog");
inline const QString attendanceTab = QStringLiteral("Absen");
// The trailing space separates the word from the number put after it, so the first of several
// cards reads "Prolog 1".
inline const QString prologueHeading = QStringLiteral("Prolog ");
inline const QString noPrologue = QStringLiteral("Tidak ada prolog untuk hari ini.");
inline const QString noVerses = QStringLiteral("Tidak ada ayat untuk bacaan ini.");
inline const QString menuLabel = QStringLiteral("Menu");
inline const QString archiveLabel = QStringLiteral("Arsip");
inline const QString settingsLabel = QStringLiteral("Pengaturan");
inline const QString copyLabel = QStringLiteral("salin");
inline const QString shareLabel = QStringLiteral("bagikan");
inline const QString noteLabel = QStringLiteral("catatan");
inline const QString copied = QStringLiteral("Ayat berhasil disalin!");
inline const QString loginFirst = QStringLiteral("Silakan login terlebih dahulu.");
// Accessible names of the bar's icon buttons.
inline const QString closeSelectionLabel = QStringLiteral("Tutup");
inline const QString removeHighlightLabel = QStringLiteral("Hapus stabilo");
inline const QString backLabel = QStringLiteral("Kembali");

// The attendance tab, its dialogs and notices.
inline const QString attendedHeading = QStringLiteral("Terima Kasih!");
// Ends in a space so that a time can follow directly; the same holds for leftAttendedPrefix.
inline const QString attendedPrefix =
    QStringLiteral("Grup Anda telah diberitahu bahwa Anda telah menyelesaikan bacaan ini pada ");
inline const QString leftAttendedHeading = QStringLiteral("Sudah Absen");
inline const QString leftAttendedPrefix = QStringLiteral("Anda telah menyelesaikan bacaan ini pada ");
// Starts with a comma and no space, so it joins straight onto the text before it.
inline const QString leftAttendedSuffix = QStringLiteral(", sebelum keluar dari grup.");
inline const QString leftHeading = QStringLiteral("Anda Sudah Keluar dari Grup");
inline const QString leftText =
    QStringLiteral("Karena Anda sudah keluar dari grup ini, Anda tidak bisa lagi memberitahu anggota grup. Bacaan "
                   "tetap bisa Anda baca sebagai renungan pribadi.");
inline const QString askHeading = QStringLiteral("Sudah Selesai Membaca?");
inline const QString askText = QStringLiteral("Beritahu anggota grup lainnya bahwa Anda telah menyelesaikan bacaan "
                                              "hari ini untuk saling menyemangati.");
inline const QString notifyLabel = QStringLiteral("Beritahu Grup");
inline const QString confirmTitle = QStringLiteral("Konfirmasi");
inline const QString confirmText = QStringLiteral(
    "Apakah Anda yakin sudah selesai membaca dan ingin memberitahu grup serta menyimpan absen?");
inline const QString confirmLabel = QStringLiteral("Ya, Beritahu Grup");
inline const QString notified = QStringLiteral("Berhasil memberitahu grup!");
inline const QString notifyFailed = QStringLiteral("Gagal memberitahu grup. Silakan coba lagi.");
inline const QString readFirstTitle = QStringLiteral("Baca berurutan");
// The limit of 3 is written into the sentence, so a change of the limit in the rules has to be
// repeated here.
inline const QString readFirstText = QStringLiteral(
    "Absen hanya bisa dilakukan untuk maksimal 3 bacaan sekaligus. Silakan baca terlebih dahulu:");
inline const QString readFirstButton = QStringLiteral("Buka Bacaan");
// Case matters in this pattern: MMM is the short month name, mm the minutes and HH the 24-hour
// clock. 5 March at seven in the evening gives "05 Mar 2024, 19:00" with English month names.
inline const QString attendedTimePattern = QStringLiteral("dd MMM yyyy, HH:mm");
// The page closes this long after a confirmation without completion.
inline constexpr std::chrono::milliseconds closeDelay{900};

inline const QString savedLine = QStringLiteral("✅ [ReadingDetail] menu_opens saved successfully: ");
inline const QString failedLine = QStringLiteral("❌ [ReadingDetail] Error marking reading as opened: ");

void registerRoutes(RouteTable& table);
} // namespace reading_detail_screen

// One block of the passage as the page shows it: a paragraph (or, in list
// mode, one verse) with its section title and the chapter heading it opens.
struct ReadingBlockRow
{
    // A gadget has properties but no signals, so QML cannot watch a single row for changes; an
    // update has to arrive through the model that holds the row.
    Q_GADGET
    Q_PROPERTY(int key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString chapterHeading MEMBER chapterHeading)
    Q_PROPERTY(int headingSpace MEMBER headingSpace)
    Q_PROPERTY(QList<ScriptureVerse> verses MEMBER verses)
    Q_PROPERTY(int bookId MEMBER bookId)
    Q_PROPERTY(QString chapter MEMBER chapter)
public:
    // Identity of the row in the list model, where 7 becomes the key "7". Two rows with the same
    // number would share one key.
    int key = 0;
    QString title;
    QString chapterHeading; // "" when the block opens no chapter
    int headingSpace = 0;   // 12 above the first heading, 28 above later ones
    QList<ScriptureVerse> verses;
    // Book and chapter travel with the row because a verse label alone is ambiguous: toggleVerse()
    // and selectionIn() both need the pair to tell verse 3 of one chapter from verse 3 of another.
    int bookId = 0;
    QString chapter;
    // Compares member by member, the verse list included, so a change in one verse makes the row
    // unequal. A member added later joins the comparison by itself.
    bool operator==(const ReadingBlockRow&) const = default;
};

// The page on which a member reads one reading of a group: its prologues,
// the passage loaded by verse-id ranges with selection, copy, share, note and
// highlight, and the attendance tab. Opening the page reports the opening to
// the server and marks the list's own item opened.
class ReadingDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emoji READ emoji CONSTANT)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(QVariantList tabKinds READ tabKinds CONSTANT)
    Q_PROPERTY(int initialTab READ initialTab CONSTANT)
    Q_PROPERTY(QString menuText READ menuText CONSTANT)
    Q_PROPERTY(int prologueCount READ prologueCount CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool hasVerses READ hasVerses NOTIFY changed)
    Q_PROPERTY(ListModelBase* blocks READ blocks CONSTANT)
    Q_PROPERTY(bool listMode READ listMode NOTIFY settingsChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY settingsChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
    Q_PROPERTY(QList<UserHighlight> highlights READ highlights NOTIFY highlightsChanged)
    Q_PROPERTY(QStringList selectedVerses READ selectedVerses NOTIFY selectionChanged)
    Q_PROPERTY(int selectedBookId READ selectedBookId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedChapter READ selectedChapter NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString referenceText READ referenceText NOTIFY selectionChanged)
    Q_PROPERTY(QList<QColor> palette READ palette CONSTANT)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(bool isAttended READ isAttended NOTIFY changed)
    Q_PROPERTY(bool hasLeftGroup READ hasLeftGroup CONSTANT)
    Q_PROPERTY(AttendanceView attendanceView READ attendanceView NOTIFY changed)
    Q_PROPERTY(QString attendanceHeading READ attendanceHeading NOTIFY changed)
    Q_PROPERTY(QString attendanceText READ attendanceText NOTIFY changed)
    Q_PROPERTY(QString notifyLabel MEMBER notifyLabel_ CONSTANT)
    Q_PROPERTY(ConfirmDialogHost* confirmDialog READ confirmDialog CONSTANT)
    Q_PROPERTY(SusulanAbsenSheetState* susulanSheet READ susulanSheet CONSTANT)
    Q_PROPERTY(bool readFirstOpen READ readFirstOpen NOTIFY readFirstChanged)
    Q_PROPERTY(QString readFirstIcon READ readFirstIcon NOTIFY readFirstChanged)
    Q_PROPERTY(QString readFirstName READ readFirstName NOTIFY readFirstChanged)
    Q_PROPERTY(QString readFirstTitle MEMBER readFirstTitle_ CONSTANT)
    Q_PROPERTY(QString readFirstText MEMBER readFirstText_ CONSTANT)
    Q_PROPERTY(QString readFirstButton MEMBER readFirstButton_ CONSTANT)
    Q_PROPERTY(QString prologueTabLabel MEMBER prologueTab_ CONSTANT)
    Q_PROPERTY(QString attendanceTabLabel MEMBER attendanceTab_ CONSTANT)
    Q_PROPERTY(QString noPrologueText MEMBER noPrologue_ CONSTANT)
    Q_PROPERTY(QString noVersesText MEMBER noVerses_ CONSTANT)
    Q_PROPERTY(QString menuLabel MEMBER menuLabel_ CONSTANT)
    Q_PROPERTY(QString archiveLabel MEMBER archiveLabel_ CONSTANT)
    Q_PROPERTY(QString settingsLabel MEMBER settingsLabel_ CONSTANT)
    Q_PROPERTY(ReaderSettingsDialogState* settingsDialog READ settingsDialog CONSTANT)
    Q_PROPERTY(QString copyLabel MEMBER copyLabel_ CONSTANT)
    Q_PROPERTY(QString shareLabel MEMBER shareLabel_ CONSTANT)
    Q_PROPERTY(QString noteLabel MEMBER noteLabel_ CONSTANT)
    Q_PROPERTY(QString closeSelectionLabel MEMBER closeSelectionLabel_ CONSTANT)
    Q_PROPERTY(QString removeHighlightLabel MEMBER removeHighlightLabel_ CONSTANT)
    Q_PROPERTY(QString backLabel MEMBER backLabel_ CONSTANT)
public:
    using Tab = reading_detail_screen::Tab;

    // What the attendance tab shows.
    enum class AttendanceView {
        Ask,          // "Sudah Selesai Membaca?" with "Beritahu Grup"
        Thanked,      // attended: "Terima Kasih!"
        LeftAttended, // left the group after attending: "Sudah Absen"
        Left,         // left the group without attending
    };
    Q_ENUM(AttendanceView)

    ReadingDetailScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                             ReadingDetailArgs args, QObject* parent = nullptr);
    // Has to be defined in the source file: scripture_ is a unique_ptr to a type that is
    // incomplete here, and deleting it needs the full type.
    ~ReadingDetailScreenState() override;

    // Sets the attendance state from the item and queues the archive load,
    // the verse load and the opening report; the route's factory calls it.
    void initState();

    const ReadingDetailArgs& args() const { return args_; }
    // Joined without a separator, so any gap must be part of dateLabel: "Yohanes 3" with ", 5 Mei"
    // gives "Yohanes 3, 5 Mei".
    QString title() const { return args_.title + args_.dateLabel; }
    const QString& emoji() const { return args_.emoji; }
    const QList<Tab>& tabs() const { return tabs_.tabs; }
    QStringList tabLabels() const;
    QVariantList tabKinds() const;
    int initialTab() const { return tabs_.initial; }
    QString menuText() const;
    // The cast narrows Qt's 64-bit list size to the int that the property declares.
    int prologueCount() const { return int(prologues_.size()); }
    const QStringList& prologues() const { return prologues_; }
    // "Prolog " + number from 1 when there is more than one card, else "".
    Q_INVOKABLE QString prologueHeading(int index) const;
    // The theme comes in as an argument, so a QML binding that passes it is evaluated again when
    // the theme changes.
    Q_INVOKABLE QString prologueHtml(int index, bool dark) const;

    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& error() const { return error_; }
    // Gives "" both for no error and for an error with an empty message; hasError() tells the two
    // apart.
    QString errorText() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    const QList<ScriptureVerse>& verses() const { return verses_; }
    bool hasVerses() const { return !verses_.isEmpty(); }
    const QHash<int, QString>& bookNames() const { return bookNames_; }
    // The pointer stays the same for the life of the state, which is why the property is CONSTANT.
    // New rows reach the view through the model's own signals.
    ListModelBase* blocks() { return &blocks_; }
    const QList<ReadingBlockRow>& blockRows() const { return blocks_.rows(); }

    bool listMode() const;
    QString fontFamily() const;
    double fontSize() const;
    // No field of this class holds the highlights, so the reference points to data kept elsewhere.
    // Copy the list if it is needed after a co_await.
    const QList<UserHighlight>& highlights() const;
    Q_INVOKABLE QColor textColorFor(bool dark) const;

    QStringList selectedVerses() const;
    // Returns 0 when no book is selected, as selectedChapter() returns ""; ask hasSelection()
    // first.
    int selectedBookId() const { return selectedBookId_.value_or(0); }
    QString selectedChapter() const { return selectedChapter_.value_or(QString()); }
    // Looks at the verse labels alone, so the book and chapter fields must be set and cleared
    // together with them.
    bool hasSelection() const { return !selectedVerses_.isEmpty(); }
    // The selected labels when the block's book and chapter are the
    // selection's, else none.
    Q_INVOKABLE QStringList selectionIn(int bookId, const QString& chapter) const;
    QString referenceText() const;
    QString sharedText() const;
    QList<QColor> palette() const;

    bool isSubmitting() const { return isSubmitting_; }
    bool isAttended() const { return isAttended_; }
    // Kept apart from isAttended(), so the time can be empty even when attendance is set; check it
    // before use.
    const std::optional<QDateTime>& attendedAt() const { return attendedAt_; }
    bool hasLeftGroup() const { return args_.hasLeftGroup; }
    // Two flags choose the view. Not attended and still in the group gives Ask, attended gives
    // Thanked, attended and left gives LeftAttended, left without attending gives Left. The group
    // flag is fixed by the arguments, so a change of view comes from isAttended_.
    AttendanceView attendanceView() const;
    QString attendanceHeading() const;
    QString attendanceText() const;
    ConfirmDialogHost* confirmDialog() { return &confirm_; }
    SusulanAbsenSheetState* susulanSheet() { return &susulan_; }
    bool readFirstOpen() const { return readFirstOpen_; }
    const QString& readFirstIcon() const { return readFirstIcon_; }
    const QString& readFirstName() const { return readFirstName_; }

    // A tap on a verse of a block.
    Q_INVOKABLE void toggleVerse(int bookId, const QString& chapter, const QString& verse);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void copySelection();
    Q_INVOKABLE void shareSelection();
    Q_INVOKABLE void openNote();
    // Takes a position, while saveColor() takes the colour as text, so the position has to be
    // resolved before that coroutine starts.
    Q_INVOKABLE void applyColor(int index);
    Q_INVOKABLE void removeHighlight();
    Q_INVOKABLE void openArchive();
    ReaderSettingsDialogState* settingsDialog() const { return settingsDialog_; }
    // The reading tab's menu: the reader settings dialog.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void goBack();
    // "Beritahu Grup": the confirmation dialog (only without earlier
    // readings outstanding), then the attendance flow.
    Q_INVOKABLE void notifyGroup();
    // The read-first dialog closed, by its button or a tap outside.
    Q_INVOKABLE void readFirstClosed();

    // The steps of the start, awaitable by tests.
    QCoro::Task<> loadVerses();
    QCoro::Task<> markOpened();

signals:
    // Shared by the loading, error, verse and attendance properties. Emit it after all related
    // fields are set, or a binding could see isLoading already false beside an outdated error.
    void changed();
    void settingsChanged();
    void highlightsChanged();
    // Covers verses, book, chapter and reference at once. Emitted halfway through an update, it
    // would let the page pair new verse labels with the previous chapter.
    void selectionChanged();
    // readFirstOpen changed: the page shows or hides the read-first dialog.
    void readFirstChanged();
    // The read-first dialog was answered (the flow waiting for it goes on).
    void readFirstFinished();

protected:
    void onDispose() override;

private:
    // A recorded attendance whose announcement has not reached the chat yet.
    struct Recorded
    {
        QString announcement;
        // Empty when the attendance completed nothing, the case in which the page closes after
        // closeDelay.
        std::optional<attendance_flow::Completion> completion;
    };

    // These coroutines do not keep the page alive while suspended. After a co_await, members may
    // be touched only if the object is known to still exist.
    QCoro::Task<> askAndSubmit();
    QCoro::Task<> submitAbsen();
    // The item is taken by value because a coroutine copies its parameters into its frame; a
    // reference could dangle after the first suspension. The same goes for the colour in
    // saveColor().
    QCoro::Task<> showReadFirstDialog(PendingReadingItem item);
    // Waits for readFirstFinished(). A signal is not stored, so the wait has to be in place before
    // the dialog can be answered.
    QCoro::Task<> readFirstDialogClosed();
    // A reference is fine here, since this is a plain function that returns before the caller's
    // string goes away.
    void failSubmit(const QString& text);
    QString attendedTime() const;
    QCoro::Task<> loadBookNames();
    QCoro::Task<> openNoteEditor();
    QCoro::Task<> openArchivePage();
    QCoro::Task<> saveColor(QString color);
    QCoro::Task<> deleteSelection();
    bool signedIn() const;
    // Rows hold their own verse lists, so they go stale when verses_ or the list mode changes and
    // must be built anew. In a passage of two chapters, the block opening the first chapter has
    // headingSpace 12, the one opening the second has 28, and blocks that open none keep an empty
    // chapterHeading.
    void rebuildBlocks();

    // Title, emoji and hasLeftGroup are CONSTANT properties read from here, so the arguments must
    // not change once the page is bound. The same applies to tabs_ and prologues_.
    ReadingDetailArgs args_;
    reading_detail_screen::Tabs tabs_;
    QStringList prologues_;
    // Shared ownership keeps both notifiers alive while the page holds them, yet they may outlive
    // it. Connections to them need this object as context so that they end with it.
    std::shared_ptr<ArchiveNotifier> archive_;
    std::shared_ptr<ReaderSettingsNotifier> settings_;
    // Read through a CONSTANT property, so it must be set before the page binds to it; a binding
    // that saw null would not be refreshed.
    ReaderSettingsDialogState* settingsDialog_ = nullptr;
    std::unique_ptr<AlkitabRemoteDataSource> scripture_;

    // These three fields form one selection: the labels all belong to a single book and chapter.
    QStringList selectedVerses_;
    std::optional<int> selectedBookId_;
    std::optional<QString> selectedChapter_;
    // Starts true so that the page shows loading, not the noVerses text, until the queued load has
    // run.
    bool isLoading_ = true;
    QList<ScriptureVerse> verses_;
    QHash<int, QString> bookNames_;
    std::optional<QString> error_;
    bool isSubmitting_ = false;
    bool isAttended_ = false;
    std::optional<QDateTime> attendedAt_;
    // Filled between recording the attendance and delivering its announcement, so a further
    // attempt can tell that the recording is already done. Empty means no announcement is
    // outstanding.
    std::optional<Recorded> recorded_;
    // Both dialog states are held by value and die with the page. The pointers handed to QML are
    // borrowed and must not be deleted.
    ConfirmDialogHost confirm_;
    SusulanAbsenSheetState susulan_;
    bool readFirstOpen_ = false;
    // Icon, name and open flag share readFirstChanged(), so set the texts before announcing the
    // dialog as open; otherwise it could appear with those of an earlier reading.
    QString readFirstIcon_;
    QString readFirstName_;
    ListModel<ReadingBlockRow> blocks_{[](const ReadingBlockRow& row) { return QString::number(row.key); }};

    // MEMBER in Q_PROPERTY can name only a field of the class, hence these copies of the namespace
    // strings. They are cheap, as QString shares its data. CONSTANT also keeps moc from generating
    // a setter, which could not assign to a const field.
    const QString prologueTab_ = reading_detail_screen::prologueTab;
    const QString attendanceTab_ = reading_detail_screen::attendanceTab;
    const QString noPrologue_ = reading_detail_screen::noPrologue;
    const QString noVerses_ = reading_detail_screen::noVerses;
    const QString menuLabel_ = reading_detail_screen::menuLabel;
    const QString archiveLabel_ = reading_detail_screen::archiveLabel;
    const QString settingsLabel_ = reading_detail_screen::settingsLabel;
    const QString copyLabel_ = reading_detail_screen::copyLabel;
    const QString shareLabel_ = reading_detail_screen::shareLabel;
    const QString noteLabel_ = reading_detail_screen::noteLabel;
    const QString closeSelectionLabel_ = reading_detail_screen::closeSelectionLabel;
    const QString removeHighlightLabel_ = reading_detail_screen::removeHighlightLabel;
    const QString backLabel_ = reading_detail_screen::backLabel;
    const QString notifyLabel_ = reading_detail_screen::notifyLabel;
    // The dialog's fixed texts; what differs from one reading to the next is in readFirstIcon_ and
    // readFirstName_.
    const QString readFirstTitle_ = reading_detail_screen::readFirstTitle;
    const QString readFirstText_ = reading_detail_screen::readFirstText;
    const QString readFirstButton_ = reading_detail_screen::readFirstButton;
};
