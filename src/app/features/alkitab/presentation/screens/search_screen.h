#pragma once

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class AlkitabNotifier;
class RouteTable;
class SearchNotifier;

namespace search_screen {
inline const QString title = QStringLiteral("Pencarian Ayat");
inline const QString hint = QStringLiteral("Kata apa yang anda cari");
inline const QString startTyping = QStringLiteral("Mulai ketik untuk mencari ayat...");
inline const QString notFound = QStringLiteral("Ayat tidak ditemukan.");
inline const QString searchLabel = QStringLiteral("Cari");
inline const QString backLabel = QStringLiteral("Kembali");
constexpr double maxBodyWidth = 760;

// "<book name> <chapter>:<verse>": the book with the verse's book id among
// `books`, else the first of them; with no books the verse's own abbreviation.
QString rowLabel(const ScriptureVerse& verse, const QList<ScriptureBook>& books);

// Registers "SearchScreen".
void registerRoute(RouteTable& table);
} // namespace search_screen

// One found verse as the list shows it.
struct SearchResultRow
{
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString verseText MEMBER verseText)
public:
    // The row's place in its list (its key).
    int position = 0;
    QString label;
    QString verseText;
    bool operator==(const SearchResultRow&) const = default;
};

// The verse search page: the field feeds the process-wide search holder as
// typed, Enter and the button search, a tapped result moves the reader to its
// chapter and closes the page. The search, its results and its error outlive
// the page; the field starts empty on each opening.
class SearchScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY fieldTextChanged)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_PROPERTY(ListModelBase* results READ results CONSTANT)
    Q_PROPERTY(double maxBodyWidth READ maxBodyWidth CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString searchLabel READ searchLabel CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
public:
    enum class Body { Loading, Error, Empty, Results };
    Q_ENUM(Body)

    SearchScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                      QObject* parent = nullptr);
    ~SearchScreenState() override;

    QString fieldText() const { return fieldText_; }
    // The text as typed; a change empties the results and clears the error.
    void setFieldText(const QString& text);
    Body body() const;
    QString emptyText() const;
    QString errorText() const;
    ListModelBase* results() { return &rows_; }
    static double maxBodyWidth() { return search_screen::maxBodyWidth; }
    QString title() const { return search_screen::title; }
    QString hint() const { return search_screen::hint; }
    QString searchLabel() const { return search_screen::searchLabel; }
    QString backLabel() const { return search_screen::backLabel; }

    // Enter in the field and the search button: searches the holder's query.
    Q_INVOKABLE void submit();
    // A tapped row: the reader goes to the verse's book and chapter, then the
    // page closes. Nothing without loaded books.
    Q_INVOKABLE void openResult(int index);
    // The back control.
    Q_INVOKABLE void back();

signals:
    void fieldTextChanged();
    void bodyChanged();

private:
    void rebuildRows();
    QCoro::Task<> openVerse(ScriptureVerse verse);

    std::shared_ptr<SearchNotifier> search_;
    std::shared_ptr<AlkitabNotifier> alkitab_;
    QString fieldText_;
    QList<ScriptureVerse> shownResults_;
    QList<ScriptureBook> shownBooks_;
    ListModel<SearchResultRow> rows_{[](const SearchResultRow& row) { return QString::number(row.position); }};
};
