/*
 * Holds what the emoji panel shows and turns user actions into a new grid, a stored recents list
 * or a signal. Actions that change the tab, search or skin tone update their fields first and then
 * call show(), which rebuilds the cells from those fields and announces the change. Searching
 * overrides the current tab without changing it. Picks update the recents and are reported by
 * signal, leaving the grid as it is.
 */
#include "emoji_panel_state.h"

#include "core/platform/preference_store.h"
#include "emoji_catalogue.h"

namespace {

// The emoji text is the row key handed to all three list models.
QString keyOf(const EmojiCell& cell)
{
    return cell.emoji;
}

// The sample hand of the skin-tone choice and the names of the tones.
const QString toneSample = QStringLiteral("\u270B");
const QString recentsSymbol = QStringLiteral("\U0001F558");


QList<EmojiCell> toneChoicesOf(const EmojiCatalogue& catalogue)
{
    static const QStringList names{QStringLiteral("Default skin tone"), QStringLiteral("Light skin tone"),
                                   QStringLiteral("Medium-light skin tone"), QStringLiteral("Medium skin tone"),
                                   QStringLiteral("Medium-dark skin tone"), QStringLiteral("Dark skin tone")};
    const int hand = catalogue.find(toneSample);
    // Without a hand that has skin tones there is nothing to sample, so the choice list stays
    // empty.
    if (hand < 0 || catalogue.entries().at(hand).skins.isEmpty())
        return {};
    const EmojiEntry& entry = catalogue.entries().at(hand);
    QList<EmojiCell> choices{{entry.emoji, names.first()}};
    // Names are shifted by one because the first belongs to the untoned hand. Parsed entries have
    // five skins at most, so t + 1 ends at 5, the last of the six names.
    for (qsizetype t = 0; t < entry.skins.size(); ++t)
        choices.append({entry.skins.at(t), names.at(t + 1)});
    return choices;
}

} // namespace

QStringList emoji_panel::recents(const PreferenceStore& preferences)
{
    return preferences.value(QString::fromLatin1(recentsKey)).toStringList();
}

EmojiPanelState::EmojiPanelState(PreferenceStore* preferences, EmojiPanelOptions options, QObject* parent)
    : EmojiPanelState(EmojiCatalogue::bundled(), preferences, std::move(options), parent)
{
}

EmojiPanelState::EmojiPanelState(const EmojiCatalogue& catalogue, PreferenceStore* preferences,
                                 EmojiPanelOptions options, QObject* parent)
    : QObject(parent),
      catalogue_(catalogue),
      preferences_(preferences),
      options_(std::move(options)),
      items_(keyOf),
      categories_(keyOf),
      skinToneChoices_(keyOf)
{
    // At least one recent is kept. A negative limit would otherwise make mid() return the whole
    // list.
    options_.recentLimit = std::max(1, options_.recentLimit);
    if (preferences_)
        recents_ = emoji_panel::recents(*preferences_).mid(0, options_.recentLimit);
    // A tab per category that has emojis, shown by its first one.
    QList<EmojiCell> tabs{{recentsSymbol, QStringLiteral("Recents")}};
    // Grows in step with `tabs`, as empty categories get no tab and tab numbers then differ from
    // category indexes. If category 1 of three is empty, tabs 0, 1 and 2 map to -1, 0 and 2.
    tabCategories_.append(-1);
    for (qsizetype c = 0; c < catalogue_.categories().size(); ++c) {
        const QList<int> entries = catalogue_.inCategory(int(c));
        if (entries.isEmpty())
            continue;
        QString name = catalogue_.categories().at(c).name;
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        tabs.append({catalogue_.entries().at(entries.first()).emoji, name});
        tabCategories_.append(int(c));
    }
    categories_.reset(std::move(tabs));
    if (options_.skinTones)
        skinToneChoices_.reset(toneChoicesOf(catalogue_));
    // Fills the grid for the starting tab, the recents, and so needs the recents and tab mapping
    // set up above.
    show();
}

EmojiPanelState::~EmojiPanelState() = default;

QString EmojiPanelState::emptyText() const
{
    if (!items_.rows().isEmpty())
        return {};
    // A blank query has no results either, but it says nothing, because the user hasn't searched
    // for anything yet.
    if (searching_)
        return query_.trimmed().isEmpty() ? QString() : QStringLiteral("No Emoji Found");
    return currentCategory_ == 0 ? options_.noRecentsText : QString();
}

QString EmojiPanelState::searchLabel() const
{
    return QStringLiteral("Search emoji");
}

QString EmojiPanelState::closeSearchLabel() const
{
    return QStringLiteral("Close search");
}

QString EmojiPanelState::backspaceLabel() const
{
    return QStringLiteral("Backspace");
}

QString EmojiPanelState::categoriesLabel() const
{
    return QStringLiteral("Emoji categories");
}

QString EmojiPanelState::gridLabel() const
{
    return QStringLiteral("Emojis");
}

QString EmojiPanelState::emojiFont() const
{
    return QStringLiteral("Noto Color Emoji");
}

EmojiCell EmojiPanelState::cellOf(int entry) const
{
    const EmojiEntry& e = catalogue_.entries().at(entry);
    // Tone 0 means none, so tones 1 to 5 map to skins 0 to 4. Emojis without skin forms keep their
    // base form.
    if (skinTone_ > 0 && !e.skins.isEmpty())
        return {e.skins.at(skinTone_ - 1), e.label};
    return {e.emoji, e.label};
}

void EmojiPanelState::show(bool refilter)
{
    QList<EmojiCell> cells;
    if (searching_) {
        const QList<int> found = catalogue_.search(query_);
        cells.reserve(found.size());
        for (int entry : found)
            cells.append(cellOf(entry));
    } else if (currentCategory_ == 0) {
        // Recent emojis as picked (with their skin tone), while the
        // catalogue still knows them.
        for (const QString& emoji : std::as_const(recents_)) {
            // A stored emoji the catalogue lacks is skipped here but stays in `recents_` and in
            // the preference.
            if (const int entry = catalogue_.find(emoji); entry >= 0)
                cells.append({emoji, catalogue_.entries().at(entry).label});
        }
    } else {
        for (int entry : catalogue_.inCategory(tabCategories_.at(currentCategory_)))
            cells.append(cellOf(entry));
    }
    if (refilter)
        items_.assign(std::move(cells));
    else
        items_.reset(std::move(cells));
    // Sent after the rows are replaced, so a listener reading emptyText() sees the new grid's
    // state.
    emit viewChanged();
}

void EmojiPanelState::selectCategory(int tab)
{
    if (tab < 0 || tab >= categories_.count())
        return;
    // Choosing the tab already open still rebuilds the grid, which is how the recents tab takes in
    // new picks. It also ends a running search.
    currentCategory_ = tab;
    searching_ = false;
    query_.clear();
    show();
}

void EmojiPanelState::openSearch()
{
    if (searching_)
        return;
    searching_ = true;
    query_.clear();
    show();
}

void EmojiPanelState::closeSearch()
{
    if (!searching_)
        return;
    // `currentCategory_` was left alone during the search, so the grid returns to the tab it was
    // opened from.
    searching_ = false;
    query_.clear();
    show();
}

void EmojiPanelState::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    // Outside a search the query doesn't affect the grid, so just the property change is
    // announced. openSearch() clears such a query.
    if (searching_)
        show(true);
    else
        emit viewChanged();
}

void EmojiPanelState::setSkinTone(int tone)
{
    // Out-of-range tones are refused because cellOf() uses the tone as an index. The offered list,
    // whose positions match the tones, isn't consulted.
    if (!options_.skinTones || tone < 0 || tone > 5 || tone == skinTone_)
        return;
    skinTone_ = tone;
    show();
}

bool EmojiPanelState::typeToSearch(const QString& text)
{
    // Control characters and text of nothing but spaces are turned down, even while a search is
    // open. Otherwise the first character decides.
    if (text.isEmpty() || !text.at(0).isPrint() || text.trimmed().isEmpty())
        return false;
    // Read before `searching_` is set: the first key replaces the tab's cells with a reset, and
    // later keys refilter the results.
    const bool refilter = searching_;
    if (!searching_)
        query_.clear();
    searching_ = true;
    query_ += text;
    show(refilter);
    return true;
}

void EmojiPanelState::pick(int row)
{
    if (row < 0 || row >= items_.count())
        return;
    // Copied before the list changes. Removing it first keeps entries unique: with a limit of 3,
    // picking B from A, B, C gives B, A, C, and then picking D gives D, B, A. A toned form is a
    // different text from its base, so both can be listed.
    const QString emoji = items_.at(row).emoji;
    recents_.removeAll(emoji);
    recents_.prepend(emoji);
    recents_ = recents_.mid(0, options_.recentLimit);
    // The recents are stored before the signal goes out, so a receiver that reads the preference
    // finds this pick first.
    if (preferences_)
        preferences_->setValue(QString::fromLatin1(emoji_panel::recentsKey), recents_);
    emit picked(emoji);
}

void EmojiPanelState::backspace()
{
    emit backspaceRequested();
}

void EmojiPanelState::escape()
{
    // The first Escape ends a search and a second one asks to close. The panel doesn't close
    // itself; that is left to whoever receives the signal.
    if (searching_)
        closeSearch();
    else
        emit closeRequested();
}
