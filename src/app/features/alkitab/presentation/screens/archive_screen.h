#pragma once

#include "core/layout/master_detail_layout.h"
#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/confirm_dialog_host.h"
#include "features/alkitab/data/models/archive_models.h"

#include <QColor>
#include <QRgb>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AlkitabNotifier;
class ArchiveNotifier;
class RouteTable;

namespace archive_screen {
inline const QString title = QStringLiteral("Arsip Pribadi");
inline const QString highlightsTab = QStringLiteral("Stabilo");
inline const QString notesTab = QStringLiteral("Catatan");
inline const QString historyTab = QStringLiteral("Sejarah");
inline const QString noHighlights = QStringLiteral("Belum ada ayat yang di-stabilo.");
inline const QString noNotes = QStringLiteral("Belum ada catatan yang disimpan.");
inline const QString noHistory = QStringLiteral("Belum ada riwayat membaca.");
inline const QString highlightSubtitle = QStringLiteral("Di-stabilo");
inline const QString historySubtitle = QStringLiteral("Dibuka baru-baru ini");
inline const QString unnamedBook = QStringLiteral("Kitab");
inline const QString chapterInfix = QStringLiteral(" Pasal ");
inline const QString openVerse = QStringLiteral("Buka Ayat");
inline const QString deleteHighlight = QStringLiteral("Hapus Stabilo");
inline const QString deleteQuestion = QStringLiteral("Apakah Anda yakin ingin menghapus stabilo ini?");
inline const QString deleteConfirm = QStringLiteral("Hapus");
inline const QString deleted = QStringLiteral("Stabilo berhasil dihapus.");
inline const QString deleteFailed = QStringLiteral("Gagal menghapus stabilo.");
inline const QString pickNote = QStringLiteral("Pilih catatan");
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString highlightSheet = QStringLiteral("highlight");
constexpr double maxBodyWidth = 760;
// The circle of a highlight whose colour text cannot be read.
constexpr QRgb fallbackHighlightColor = 0xFFFFEB3B;

// A highlight's colour: its text read as a decimal whole number, taken as
// a 32-bit ARGB value; any other text gives the yellow fallback.
QRgb highlightColor(const QString& text);
// "<book name or "Kitab"> Pasal <chapter>".
QString historyTitle(const UserReadingHistory& record);

// Registers "ArchiveScreen".
void registerRoute(RouteTable& table);
} // namespace archive_screen

// One highlight as its tab lists it.
struct ArchiveHighlightRow
{
    Q_GADGET
    Q_PROPERTY(QString reference MEMBER reference)
    Q_PROPERTY(QColor swatch MEMBER swatch)
public:
    // The row's place in its list (its key).
    int position = 0;
    QString reference;
    QColor swatch;
    bool operator==(const ArchiveHighlightRow&) const = default;
};

// One note as its tab lists it.
struct ArchiveNoteRow
{
    Q_GADGET
    Q_PROPERTY(QString noteId MEMBER noteId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString reference MEMBER reference)
    Q_PROPERTY(QString content MEMBER content)
public:
    QString noteId;
    QString title;
    QString reference;
    QString content;
    bool operator==(const ArchiveNoteRow&) const = default;
};

// One reading-history entry as its tab lists it.
struct ArchiveHistoryRow
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
public:
    // The row's place in its list (its key).
    int position = 0;
    QString title;
    bool operator==(const ArchiveHistoryRow&) const = default;
};

// "Arsip Pribadi": the signed-in user's highlights, notes and reading
// history in three tabs. A highlight opens its passage in the reader or is
// deleted after a question; a note opens in the note editor beside the list
// or pushed; a history entry opens its chapter. Everything comes from the
// process-wide archive holder, fetched once as the page opens.
class ArchiveScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY archiveChanged)
    Q_PROPERTY(bool showsProgressBar READ showsProgressBar NOTIFY archiveChanged)
    Q_PROPERTY(bool hasHighlights READ hasHighlights NOTIFY archiveChanged)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY archiveChanged)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY archiveChanged)
    Q_PROPERTY(QString highlightsEmptyText READ highlightsEmptyText NOTIFY archiveChanged)
    Q_PROPERTY(QString notesEmptyText READ notesEmptyText NOTIFY archiveChanged)
    Q_PROPERTY(QString historyEmptyText READ historyEmptyText NOTIFY archiveChanged)
    Q_PROPERTY(ListModelBase* highlights READ highlights CONSTANT)
    Q_PROPERTY(ListModelBase* notes READ notes CONSTANT)
    Q_PROPERTY(ListModelBase* history READ history CONSTANT)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(MasterDetailController* selection READ selection CONSTANT)
    Q_PROPERTY(double maxBodyWidth READ maxBodyWidth CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(QStringList tabIcons READ tabIcons CONSTANT)
    Q_PROPERTY(QString highlightSubtitle READ highlightSubtitle CONSTANT)
    Q_PROPERTY(QString historySubtitle READ historySubtitle CONSTANT)
    Q_PROPERTY(QString openVerseLabel READ openVerseLabel CONSTANT)
    Q_PROPERTY(QString deleteHighlightLabel READ deleteHighlightLabel CONSTANT)
    Q_PROPERTY(QString pickNote READ pickNote CONSTANT)
public:
    ArchiveScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                       QObject* parent = nullptr);
    ~ArchiveScreenState() override;

    int currentTab() const { return currentTab_; }
    void setCurrentTab(int tab);
    // The full-page spinner: loading with nothing to show yet.
    bool showsSpinner() const;
    // The thin bar above the tabs: loading with entries shown.
    bool showsProgressBar() const;
    bool hasHighlights() const;
    bool hasNotes() const;
    bool hasHistory() const;
    // A tab's empty text; the failure of the archive's last load while it
    // left the tab empty.
    QString highlightsEmptyText() const;
    QString notesEmptyText() const;
    QString historyEmptyText() const;
    ListModelBase* highlights() { return &highlightRows_; }
    ListModelBase* notes() { return &noteRows_; }
    ListModelBase* history() { return &historyRows_; }
    BottomSheetHost* sheets() { return &sheets_; }
    ConfirmDialogHost* confirm() { return &confirm_; }
    MasterDetailController* selection() { return &selection_; }
    static double maxBodyWidth() { return archive_screen::maxBodyWidth; }
    QString title() const { return archive_screen::title; }
    QString backLabel() const { return archive_screen::backLabel; }
    QStringList tabLabels() const;
    QStringList tabIcons() const;
    QString highlightSubtitle() const { return archive_screen::highlightSubtitle; }
    QString historySubtitle() const { return archive_screen::historySubtitle; }
    QString openVerseLabel() const { return archive_screen::openVerse; }
    QString deleteHighlightLabel() const { return archive_screen::deleteHighlight; }
    QString pickNote() const { return archive_screen::pickNote; }

    Q_INVOKABLE void back();
    // A tapped highlight: the sheet with "Buka Ayat" and "Hapus Stabilo".
    Q_INVOKABLE void chooseHighlight(int index);
    // A tapped history entry: its chapter in the reader, then the page closes.
    Q_INVOKABLE void openHistory(int index);
    // The note editor for the selected note id (embedded in two panes);
    // none when no note has that id.
    Q_INVOKABLE QVariant detailRoute(const QVariant& noteId, bool twoPane) const;
    Q_INVOKABLE bool isMarked(const QString& noteId, const QVariant& selected, bool twoPane) const;
    // A note editor pushed on a narrow window closed with `result`.
    Q_INVOKABLE void pushedDetailClosed(const QVariant& result);

signals:
    void currentTabChanged();
    void archiveChanged();

private:
    void sync();
    QCoro::Task<> highlightActions(UserHighlight highlight);
    QCoro::Task<> openPassage(int bookId, QString chapter, QString targetVerse);
    QCoro::Task<> deleteHighlightOf(UserHighlight highlight);
    QString emptyOr(const QString& empty) const;

    std::shared_ptr<ArchiveNotifier> archive_;
    std::shared_ptr<AlkitabNotifier> alkitab_;
    int currentTab_ = 0;
    BottomSheetHost sheets_;
    ConfirmDialogHost confirm_;
    MasterDetailController selection_;
    ListModel<ArchiveHighlightRow> highlightRows_{
        [](const ArchiveHighlightRow& row) { return QString::number(row.position); }};
    ListModel<ArchiveNoteRow> noteRows_{[](const ArchiveNoteRow& row) { return row.noteId; }};
    ListModel<ArchiveHistoryRow> historyRows_{[](const ArchiveHistoryRow& row) { return QString::number(row.position); }};
};
