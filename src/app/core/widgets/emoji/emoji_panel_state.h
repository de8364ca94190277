#pragma once

#include "core/models/list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class EmojiCatalogue;
class PreferenceStore;

// One emoji as the panel shows it: the text a pick gives and its English
// name (the cell's accessible name). Also a category tab (its symbol and
// name) and a skin-tone choice (its sample and name).
struct EmojiCell
{
    Q_GADGET
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString label MEMBER label)
public:
    QString emoji;
    QString label;
    bool operator==(const EmojiCell&) const = default;
};

// What a screen chooses about its emoji panel beyond the layout (columns,
// emoji size, height and the backspace button are the view's properties).
struct EmojiPanelOptions
{
    int recentLimit = 28;                    // recent emojis remembered
    QString noRecentsText = QStringLiteral("No Recents");
    QString searchHint = QStringLiteral("Search");
    bool skinTones = true;                   // offer the skin-tone choice
};

namespace emoji_panel {
// The preference that keeps the recent emojis, newest first.
inline constexpr auto recentsKey = "emoji_panel.recents";
QStringList recents(const PreferenceStore& preferences);
} // namespace emoji_panel

// The state behind EmojiPanel.qml: which emojis the grid shows (a category,
// the recent ones or the results of a search), the skin tone, the recent
// emojis kept in the PreferenceStore, and the pick. The owning screen state
// makes it and hands it to the view; a pick is the signal `picked(emoji)`.
//
//   emojiPanel_ = new EmojiPanelState(container.services().find<PreferenceStore>(), {}, this);
//   connect(emojiPanel_, &EmojiPanelState::picked, this, &MyScreen::react);
class EmojiPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen state that shows the panel")
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(ListModelBase* categories READ categories CONSTANT)
    Q_PROPERTY(ListModelBase* skinToneChoices READ skinToneChoices CONSTANT)
    Q_PROPERTY(int currentCategory READ currentCategory NOTIFY viewChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY viewChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY viewChanged)
    Q_PROPERTY(int skinTone READ skinTone WRITE setSkinTone NOTIFY viewChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY viewChanged)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(bool skinTonesEnabled READ skinTonesEnabled CONSTANT)
    Q_PROPERTY(QString searchLabel READ searchLabel CONSTANT)
    Q_PROPERTY(QString closeSearchLabel READ closeSearchLabel CONSTANT)
    Q_PROPERTY(QString backspaceLabel READ backspaceLabel CONSTANT)
    Q_PROPERTY(QString categoriesLabel READ categoriesLabel CONSTANT)
    Q_PROPERTY(QString gridLabel READ gridLabel CONSTANT)
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)
public:
    // Recents are kept in `preferences` (none: for this panel only).
    EmojiPanelState(PreferenceStore* preferences, EmojiPanelOptions options = {}, QObject* parent = nullptr);
    // Over another catalogue than the bundled one (tests); it must outlive the state.
    EmojiPanelState(const EmojiCatalogue& catalogue, PreferenceStore* preferences, EmojiPanelOptions options,
                    QObject* parent = nullptr);
    ~EmojiPanelState() override;

    ListModelBase* items() { return &items_; }
    ListModelBase* categories() { return &categories_; }
    ListModelBase* skinToneChoices() { return &skinToneChoices_; }
    const ListModel<EmojiCell>& cells() const { return items_; }

    // Tab 0 is the recent emojis (where the panel opens), then one tab per
    // category of the catalogue.
    int currentCategory() const { return currentCategory_; }
    bool searching() const { return searching_; }
    QString query() const { return query_; }
    // 0: no skin tone; 1..5: light to dark.
    int skinTone() const { return skinTone_; }
    // What the empty grid says ("No Recents" on an empty recents tab).
    QString emptyText() const;
    QString searchHint() const { return options_.searchHint; }
    bool skinTonesEnabled() const { return options_.skinTones; }
    QString searchLabel() const;
    QString closeSearchLabel() const;
    QString backspaceLabel() const;
    QString categoriesLabel() const;
    QString gridLabel() const;
    // The colour-emoji font the catalogue was checked against; emojis are
    // drawn in it alone, so a sequence never falls apart over text fonts.
    QString emojiFont() const;
    QStringList recents() const { return recents_; }

    Q_INVOKABLE void selectCategory(int tab);
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void closeSearch();
    void setQuery(const QString& query);
    void setSkinTone(int tone);
    // Typing on the grid starts a search with the typed text. False for
    // keys that type nothing (arrows, Enter...), which the grid keeps.
    Q_INVOKABLE bool typeToSearch(const QString& text);
    // Picks the shown emoji at `row`: remembered first among the recent ones
    // and reported by `picked`. Nothing outside the rows.
    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void backspace();
    // Escape: leaves the search view when it is open, else asks to close.
    Q_INVOKABLE void escape();

signals:
    void picked(const QString& emoji);
    void backspaceRequested();
    void closeRequested();
    void viewChanged();

private:
    // Shows what the panel is on: a new list (a reset), or with `refilter`
    // the same search for another query, where the cells that still match
    // stay (a view keeps their delegates and their drawn emojis).
    void show(bool refilter = false);
    EmojiCell cellOf(int entry) const;

    const EmojiCatalogue& catalogue_;
    PreferenceStore* preferences_;
    EmojiPanelOptions options_;
    ListModel<EmojiCell> items_;
    ListModel<EmojiCell> categories_;
    ListModel<EmojiCell> skinToneChoices_;
    QList<int> tabCategories_; // the catalogue category of each tab; -1 for the recents
    QStringList recents_;
    int currentCategory_ = 0;
    bool searching_ = false;
    QString query_;
    int skinTone_ = 0;
};
