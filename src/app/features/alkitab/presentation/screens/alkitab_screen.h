#pragma once

#include "alkitab_screen_rules.h"
#include "note_editor_args.h"

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/positioned_list.h"
#include "features/alkitab/data/models/archive_models.h"
#include "features/alkitab/data/models/scripture_models.h"
#include "features/alkitab/widgets/reader_settings_dialog.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AlkitabNotifier;
class ArchiveNotifier;
class ReaderSettingsDialogState;
class ReaderSettingsNotifier;
class QQuickItem;
class RouteTable;


namespace alkitab_screen {
inline const QString title = QStringLiteral("Alkitab");
inline const QString versionHint = QStringLiteral("Versi");
inline const QString bookHint = QStringLiteral("Kitab");
inline const QString chapterHint = QStringLiteral("Pasal");
inline const QString chapterPrefix = QStringLiteral("Pasal ");
inline const QString showVersesTooltip = QStringLiteral("Tampilkan Ayat");
inline const QString loadingVersesText = QStringLiteral("Sedang memuat teks kitab suci...");
inline const QString emptyTitle = QStringLiteral("Silakan Pilih Pasal Alkitab");
inline const QString emptyHint = QStringLiteral(
    "Pilih versi, kitab, dan pasal di dropdown atas, lalu klik tombol panah kanan \u2794 untuk memuat teks.");
inline const QString menuTooltip = QStringLiteral("Menu Alkitab");
inline const QString archiveLabel = QStringLiteral("Arsip");
inline const QString searchLabel = QStringLiteral("Pencarian Ayat");
inline const QString settingsLabel = QStringLiteral("Pengaturan");
inline const QString previousChapterLabel = QStringLiteral("Pasal sebelumnya");
inline const QString nextChapterLabel = QStringLiteral("Pasal berikutnya");
inline const QString referenceTitle = QStringLiteral("Referensi Silang");
inline const QString closeLabel = QStringLiteral("Tutup");
inline const QString fontSizeLabel = QStringLiteral("Ukuran Huruf");
// The selection bar.
inline const QString copyLabel = QStringLiteral("salin");
inline const QString shareLabel = QStringLiteral("bagikan");
inline const QString noteLabel = QStringLiteral("catatan");
inline const QString copiedNotice = QStringLiteral("Ayat berhasil disalin!");
inline const QString signInFirst =
    QStringLiteral("Silakan login terlebih dahulu untuk menyimpan catatan dan stabilo.");
inline const QString removeHighlightLabel = QStringLiteral("Hapus stabilo");
inline const QString highlightLabel = QStringLiteral("Stabilo");
// The tabletop controls.
inline const QString notesTooltip = QStringLiteral("Catatan");

constexpr double titleBarHeight = 56;
constexpr double coverTitleBarHeight = 44;
constexpr int targetScrollMs = 500;
// How long a step that waits for the next frame waits at most.
constexpr int frameWaitMs = 50;

// Registers "/alkitab" (AlkitabScreen) and the pages its menu opens.
void registerRoutes(RouteTable& table);
} // namespace alkitab_screen

// One item of the reader's list: a paragraph block, or one verse in list
// mode (its heading as the title).
struct ReaderItem
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<ScriptureVerse> verses MEMBER verses)
public:
    QString key;
    QString title;
    QList<ScriptureVerse> verses;
    bool operator==(const ReaderItem&) const = default;
};

// The scripture reader: the version, book and chapter choosers, the chapter
// text as paragraphs or one verse per row, chapter moves across books, the
// verse selection and the verse kept at the top of the view across mode
// switches and resizes. The reader's position, the highlights and the
// reader settings live in their process-wide holders; this state owns only
// the view's selection and anchor.
class AlkitabScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    // The choosers.
    Q_PROPERTY(ListModelBase* types READ types CONSTANT)
    Q_PROPERTY(ListModelBase* books READ books CONSTANT)
    Q_PROPERTY(QStringList chapterLabels READ chapterLabels NOTIFY readerChanged)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY readerChanged)
    Q_PROPERTY(int bookIndex READ bookIndex NOTIFY readerChanged)
    Q_PROPERTY(int chapterIndex READ chapterIndex NOTIFY readerChanged)
    // What the content area shows.
    Q_PROPERTY(Content content READ content NOTIFY readerChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY readerChanged)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(PositionedListController* listController READ listController CONSTANT)
    Q_PROPERTY(bool listMode READ listMode NOTIFY settingsChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY settingsChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
    Q_PROPERTY(QList<UserHighlight> highlights READ highlights NOTIFY highlightsChanged)
    Q_PROPERTY(int bookId READ bookId NOTIFY readerChanged)
    Q_PROPERTY(QString chapter READ chapter NOTIFY readerChanged)
    Q_PROPERTY(QStringList selectedVerses READ selectedVerses NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged)
    // The selection bar.
    Q_PROPERTY(QString selectedReference READ selectedReference NOTIFY selectionChanged)
    Q_PROPERTY(QList<QColor> highlightColors READ highlightColors CONSTANT)
    Q_PROPERTY(QString copyLabel READ copyLabel CONSTANT)
    Q_PROPERTY(QString shareLabel READ shareLabel CONSTANT)
    Q_PROPERTY(QString noteLabel READ noteLabel CONSTANT)
    Q_PROPERTY(QString removeHighlightLabel READ removeHighlightLabel CONSTANT)
    Q_PROPERTY(QString highlightLabel READ highlightLabel CONSTANT)
    Q_PROPERTY(int anchorIndex READ anchorIndex NOTIFY anchorChanged)
    // The frame: the cover-screen layout below 400 wide.
    Q_PROPERTY(bool coverScreen READ coverScreen WRITE setCoverScreen NOTIFY layoutChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY layoutChanged)
    Q_PROPERTY(double titleBarHeight READ titleBarHeight NOTIFY layoutChanged)
    Q_PROPERTY(double titleSize READ titleSize NOTIFY layoutChanged)
    Q_PROPERTY(bool showsBottomBar READ showsBottomBar NOTIFY layoutChanged)
    Q_PROPERTY(bool showsFloatingButtons READ showsFloatingButtons NOTIFY layoutChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY readerChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY readerChanged)
    // The fold layouts: the reader, the book panel, the divider or hinge
    // gap, and the tabletop controls, in the body's coordinates.
    Q_PROPERTY(FoldLayout foldLayout READ foldLayout NOTIFY foldChanged)
    Q_PROPERTY(QRectF readerRect READ readerRect NOTIFY foldChanged)
    Q_PROPERTY(QRectF panelRect READ panelRect NOTIFY foldChanged)
    Q_PROPERTY(bool showsPanel READ showsPanel NOTIFY foldChanged)
    Q_PROPERTY(QRectF dividerRect READ dividerRect NOTIFY foldChanged)
    Q_PROPERTY(bool showsDivider READ showsDivider NOTIFY foldChanged)
    Q_PROPERTY(QRectF controlsRect READ controlsRect NOTIFY foldChanged)
    Q_PROPERTY(QStringList chapters READ chapters NOTIFY readerChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY settingsChanged)
    Q_PROPERTY(QString sliderLabel READ sliderLabel NOTIFY settingsChanged)
    Q_PROPERTY(double sliderMin READ sliderMin CONSTANT)
    Q_PROPERTY(double sliderMax READ sliderMax CONSTANT)
    Q_PROPERTY(QString notesTooltip READ notesTooltip CONSTANT)
    Q_PROPERTY(QString fontGlyph READ fontGlyph CONSTANT)
    // The cross-reference dialog.
    Q_PROPERTY(QString referenceHeading READ referenceHeading NOTIFY referenceChanged)
    Q_PROPERTY(QString referenceText READ referenceText NOTIFY referenceChanged)
    // The reader settings dialog.
    Q_PROPERTY(ReaderSettingsDialogState* settingsDialog READ settingsDialog CONSTANT)
    // Texts.
    Q_PROPERTY(QString versionHint READ versionHint CONSTANT)
    Q_PROPERTY(QString bookHint READ bookHint CONSTANT)
    Q_PROPERTY(QString chapterHint READ chapterHint CONSTANT)
    Q_PROPERTY(QString showVersesTooltip READ showVersesTooltip CONSTANT)
    Q_PROPERTY(QString loadingVersesText READ loadingVersesText CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyHint READ emptyHint CONSTANT)
    Q_PROPERTY(QString menuTooltip READ menuTooltip CONSTANT)
    Q_PROPERTY(QString archiveLabel READ archiveLabel CONSTANT)
    Q_PROPERTY(QString searchLabel READ searchLabel CONSTANT)
    Q_PROPERTY(QString settingsLabel READ settingsLabel CONSTANT)
    Q_PROPERTY(QString previousChapterLabel READ previousChapterLabel CONSTANT)
    Q_PROPERTY(QString nextChapterLabel READ nextChapterLabel CONSTANT)
    Q_PROPERTY(QString referenceTitle READ referenceTitle CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel CONSTANT)
public:
    enum class Content { Loading, LoadingVerses, Error, Empty, Text };
    Q_ENUM(Content)
    enum class FoldLayout { None, Book, Tabletop };
    Q_ENUM(FoldLayout)

    AlkitabScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                       QObject* parent = nullptr);
    ~AlkitabScreenState() override;

    ListModelBase* types() const;
    ListModelBase* books() const;
    QStringList chapterLabels() const;
    int typeIndex() const;
    int bookIndex() const;
    int chapterIndex() const;
    Content content() const;
    QString errorText() const;
    ListModelBase* items() { return &items_; }
    PositionedListController* listController() { return &list_; }
    bool listMode() const;
    QString fontFamily() const;
    double fontSize() const;
    const QList<UserHighlight>& highlights() const;
    int bookId() const;
    QString chapter() const;
    QStringList selectedVerses() const { return selected_; }
    bool hasSelection() const { return !selected_.isEmpty(); }
    QString selectionText() const;
    // The selection named as "<book> <chapter>:<runs>"; empty without one.
    QString selectedReference() const;
    // What copy and share hand out: the verse texts and a reference line.
    QString formattedTextForSharing() const;
    // The highlight palette in the bar's order.
    static QList<QColor> highlightColors();
    QString copyLabel() const { return alkitab_screen::copyLabel; }
    QString shareLabel() const { return alkitab_screen::shareLabel; }
    QString noteLabel() const { return alkitab_screen::noteLabel; }
    QString removeHighlightLabel() const { return alkitab_screen::removeHighlightLabel; }
    QString highlightLabel() const { return alkitab_screen::highlightLabel; }
    int anchorIndex() const { return anchor_; }
    // True while a jump to the anchor waits for its frames or the list
    // scrolls to the target verse.
    bool isSettling() const { return holdAnchor_ > 0; }
    bool coverScreen() const { return cover_; }
    void setCoverScreen(bool cover);
    QString titleText() const;
    double titleBarHeight() const;
    double titleSize() const;
    bool showsBottomBar() const;
    bool showsFloatingButtons() const;
    bool hasNext() const;
    bool hasPrevious() const;
    FoldLayout foldLayout() const { return foldLayout_; }
    QRectF readerRect() const { return readerRect_; }
    QRectF panelRect() const { return panelRect_.value_or(QRectF()); }
    bool showsPanel() const { return panelRect_.has_value(); }
    QRectF dividerRect() const { return dividerRect_.value_or(QRectF()); }
    bool showsDivider() const { return dividerRect_.has_value(); }
    QRectF controlsRect() const { return controlsRect_; }
    QStringList chapters() const;
    double sliderValue() const;
    QString sliderLabel() const;
    static double sliderMin();
    static double sliderMax();
    QString notesTooltip() const { return alkitab_screen::notesTooltip; }
    QString fontGlyph() const { return QStringLiteral("A"); }
    // The body's top-left corner in window coordinates once measured.
    std::optional<QPointF> bodyOrigin() const { return bodyOrigin_; }
    QString referenceHeading() const { return referenceHeading_; }
    QString referenceText() const { return referenceText_; }
    ReaderSettingsDialogState* settingsDialog() const { return settingsDialog_; }

    QString versionHint() const { return alkitab_screen::versionHint; }
    QString bookHint() const { return alkitab_screen::bookHint; }
    QString chapterHint() const { return alkitab_screen::chapterHint; }
    QString showVersesTooltip() const { return alkitab_screen::showVersesTooltip; }
    QString loadingVersesText() const { return alkitab_screen::loadingVersesText; }
    QString emptyTitle() const { return alkitab_screen::emptyTitle; }
    QString emptyHint() const { return alkitab_screen::emptyHint; }
    QString menuTooltip() const { return alkitab_screen::menuTooltip; }
    QString archiveLabel() const { return alkitab_screen::archiveLabel; }
    QString searchLabel() const { return alkitab_screen::searchLabel; }
    QString settingsLabel() const { return alkitab_screen::settingsLabel; }
    QString previousChapterLabel() const { return alkitab_screen::previousChapterLabel; }
    QString nextChapterLabel() const { return alkitab_screen::nextChapterLabel; }
    QString referenceTitle() const { return alkitab_screen::referenceTitle; }
    QString closeLabel() const { return alkitab_screen::closeLabel; }
    QString fontSizeLabel() const { return alkitab_screen::fontSizeLabel; }

    // The verse text's colour in the light or dark theme.
    Q_INVOKABLE QColor textColorFor(bool dark) const;

    // A chooser's pick (an index into its list); -1 does nothing.
    Q_INVOKABLE void chooseType(int index);
    Q_INVOKABLE void chooseBook(int index);
    Q_INVOKABLE void chooseChapter(int index);
    // Loads the selected chapter again.
    Q_INVOKABLE void showVerses();
    Q_INVOKABLE void previousChapter();
    Q_INVOKABLE void nextChapter();
    Q_INVOKABLE void toggleSelection(const QString& verse);
    Q_INVOKABLE void clearSelection();
    // The selection bar's actions. Copy and share work signed out; a note
    // and highlights need a user signed in during this run.
    Q_INVOKABLE void copySelection();
    Q_INVOKABLE void shareSelection();
    Q_INVOKABLE void writeNote();
    // `index` into the palette.
    Q_INVOKABLE void highlightSelection(int index);
    Q_INVOKABLE void removeHighlight();
    // The menu: the archive and the search as pages, the settings dialog.
    Q_INVOKABLE void openArchive();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void showReference(const ScriptureVerse& verse);
    // The fold layouts: the body that holds the reader, laid out again on
    // every resize and on every change of the display features.
    Q_INVOKABLE void layoutBody(QQuickItem* body);
    // The tabletop slider: stores every change at once.
    Q_INVOKABLE void setFontSizeFromSlider(double size);

signals:
    void readerChanged();
    void settingsChanged();
    void highlightsChanged();
    void selectionChanged();
    void anchorChanged();
    void layoutChanged();
    void referenceChanged();
    void foldChanged();
    void referenceDialogRequested();

protected:
    void onDispose() override;

private:
    QCoro::Task<> openArchivePage();
    void relayoutBody();
    // After a frame of a fold layout: the body's origin in the window; a
    // changed one lays the body out again.
    void measureBodyOrigin();
    // False (with the notice and the sign-in page) without a sign-in in
    // this run.
    bool signedInThisRun();
    QCoro::Task<> writeNoteOn(NoteEditorArgs args);
    QCoro::Task<> saveHighlightOn(int bookId, QString chapter, QString color, QString reference,
                                  QStringList verses);
    QCoro::Task<> deleteHighlightOn(int bookId, QString chapter, QStringList verses);
    // Brings the view state in line with the holders: a new chapter clears
    // the selection and opens at its top, a new reading mode converts the
    // anchor, new verses or a new mode rebuild the list.
    void sync();
    void rebuildItems();
    void onPositionsChanged();
    void onViewChanged();
    void onViewportResized();
    // Scrolls to the reader's target verse once the list shows and has laid
    // out the chapter that holds it and no jump is settling, then clears
    // the target.
    void followTarget();
    // The list item of the target verse; -1 without a target or while the
    // list does not hold the chapter's verses.
    int targetIndex() const;
    // The list is attached, shown, has a height and no jump is settling.
    bool listLaidOut() const;
    // The scroll to the target has ended (only that one scrolls the list).
    void onScrollEnded();
    // Shows `index` at the top; with `settle`, once more after the next frame.
    void jumpToAnchor(int index, bool settle);
    void afterFrame(std::function<void()> action);
    void setAnchor(int index);
    QString readingMode() const;
    alkitab_screen::ChapterPosition chapterPosition() const;

    std::shared_ptr<AlkitabNotifier> alkitab_;
    std::shared_ptr<ArchiveNotifier> archive_;
    std::shared_ptr<ReaderSettingsNotifier> settings_;
    ListModel<ReaderItem> items_{[](const ReaderItem& item) { return item.key; }};
    PositionedListController list_;
    QStringList selected_;
    std::optional<int> lastBookId_;
    std::optional<QString> lastChapter_;
    std::optional<QString> lastReadingMode_;
    QList<ScriptureVerse> shownVerses_;
    QString shownMode_;
    int anchor_ = 0;
    // While the list is rebuilt, settles after a resize or scrolls to the
    // target verse, position reports do not move the anchor.
    int holdAnchor_ = 0;
    // A scroll to the target waits for its frame.
    bool targetQueued_ = false;
    QSizeF lastViewport_;
    QList<QMetaObject::Connection> viewConnections_;
    bool cover_ = false;
    QPointer<QQuickItem> body_;
    QMetaObject::Connection featuresConnection_;
    FoldLayout foldLayout_ = FoldLayout::None;
    QRectF readerRect_;
    std::optional<QRectF> panelRect_;
    std::optional<QRectF> dividerRect_;
    QRectF controlsRect_;
    std::optional<QPointF> bodyOrigin_;
    bool measuring_ = false;
    QString referenceHeading_;
    QString referenceText_;
    ReaderSettingsDialogState* settingsDialog_ = nullptr;
};
