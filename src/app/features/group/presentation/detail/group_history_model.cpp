/*
 * Serves a group's chat history to QML as a flat list of JSON objects, working out each role from
 * the stored object when a view asks for it. Two structures have to stay in step: the rows in
 * items_ and the set of id keys in idKeys_, which lets appendNew and containsId test for an id
 * without walking the list. Reset, prepend and appendNew are the places that change both. The
 * remaining setters change one piece of display state and emit dataChanged for the rows that
 * depend on it, after storing the new value, because views read data() again as soon as they hear
 * the signal.
 */
#include "group_history_model.h"

#include "features/group/data/group_history.h"
#include "features/group/presentation/chat/chat_reactions.h"
#include "features/group/presentation/chat/chat_row_rules.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

GroupHistoryModel::GroupHistoryModel(QObject* parent) : QAbstractListModel(parent) {}

GroupHistoryModel::~GroupHistoryModel() = default;

int GroupHistoryModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant GroupHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const QJsonObject& item = items_.at(index.row());
    switch (role) {
    case HistoryIdRole:
        return group_history::idOf(item);
    case TypeRole:
        return group_history::textOf(item.value(u"type"_s)).value_or(QString());
    case UserNameRole:
        return group_history::textOf(item.value(u"user_name"_s)).value_or(QString());
    case ContentRole:
        return group_history::textOf(item.value(u"content"_s)).value_or(QString());
    case CreatedAtRole:
        return group_history::textOf(item.value(u"created_at"_s)).value_or(QString());
    case IsMineRole:
        return isMine(item);
    case ShowsDividerRole:
        return index.row() == dividerIndex_;
    case KindRole:
        return int(chat_rows::kindOf(item));
    case DayHeaderRole: {
        if (!chat_rows::showsDayHeader(items_, index.row()))
            return QString();
        // The dereference relies on showsDayHeader being true only for rows whose created_at gives
        // a local time.
        return chat_rows::dayHeaderText(*chat_rows::localTime(item.value(u"created_at"_s)));
    }
    case DividerTextRole:
        return index.row() == dividerIndex_ ? chat_rows::dividerText(dividerCount_) : QString();
    case ClockTextRole:
        return chat_rows::clockText(item.value(u"created_at"_s));
    case AvatarUrlRole:
        // The setter of apiBaseUrl_ emits no dataChanged, so the address has to be set before
        // views read this role.
        return chat_rows::avatarUrl(item.value(u"user_profile_picture"_s), apiBaseUrl_);
    case AvatarInitialRole: {
        // A member-joined notice names an unnamed member "Seseorang", and its
        // avatar shows that name's initial; a bubble without a name shows "?".
        const QString fallback = chat_rows::kindOf(item) == chat_rows::Kind::MemberJoined ? chat_rows::someone : QString();
        return chat_rows::avatarInitial(group_history::textOf(item.value(u"user_name"_s)).value_or(fallback));
    }
    case AuthorRole:
        return isMine(item) ? QString() : group_history::textOf(item.value(u"user_name"_s)).value_or(QString());
    case JoinedTextRole:
        return group_history::textOf(item.value(u"user_name"_s)).value_or(chat_rows::someone) + chat_rows::joinedSuffix;
    case HasReplyRole:
        return item.value(u"reply_to"_s).isObject();
    case ReplyAuthorRole:
        return group_history::textOf(item.value(u"reply_to"_s).toObject().value(u"user_name"_s))
            .value_or(chat_rows::someone);
    case ReplyContentRole:
        return group_history::textOf(item.value(u"reply_to"_s).toObject().value(u"content"_s)).value_or(QString());
    case ReplyIdRole: {
        const QJsonValue id = item.value(u"reply_to"_s).toObject().value(u"id"_s);
        // A row without a quote also ends up here: toObject() then gives an empty object, whose id
        // is undefined, so the result is -1. An id that parsedId can't read gives -1 as well.
        return id.isNull() || id.isUndefined() ? qint64(-1) : group_history::parsedId(id).value_or(-1);
    }
    case MentionNamesRole:
        return chat_rows::mentionedNames(item);
    case HighlightedRole:
        return highlightedId_ && group_history::idOf(item) == *highlightedId_;
    case SearchHighlightRole:
        return searchHighlight_;
    case ReactionEmojisRole:
        return chat_reactions::distinctEmojis(chat_reactions::entriesOf(item));
    case ReactionCountRole:
        return int(chat_reactions::entriesOf(item).size());
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupHistoryModel::roleNames() const
{
    // QML delegates bind to these names. A new role needs an entry here as well as a case in
    // data().
    return {{HistoryIdRole, "historyId"},
            {TypeRole, "type"},
            {UserNameRole, "userName"},
            {ContentRole, "content"},
            {CreatedAtRole, "createdAt"},
            {IsMineRole, "isMine"},
            {ShowsDividerRole, "showsDivider"},
            {KindRole, "kind"},
            {DayHeaderRole, "dayHeader"},
            {DividerTextRole, "dividerText"},
            {ClockTextRole, "clockText"},
            {AvatarUrlRole, "avatarUrl"},
            {AvatarInitialRole, "avatarInitial"},
            {AuthorRole, "author"},
            {JoinedTextRole, "joinedText"},
            {HasReplyRole, "hasReply"},
            {ReplyAuthorRole, "replyAuthor"},
            {ReplyContentRole, "replyContent"},
            {ReplyIdRole, "replyId"},
            {MentionNamesRole, "mentionNames"},
            {HighlightedRole, "highlighted"},
            {SearchHighlightRole, "searchHighlight"},
            {ReactionEmojisRole, "reactionEmojis"},
            {ReactionCountRole, "reactionCount"}};
}

bool GroupHistoryModel::isMine(const QJsonObject& item) const
{
    // The first test matters: with no current user and an entry without a user_id, both optionals
    // would be empty and compare equal, and the entry would count as one's own.
    return currentUserId_ && group_history::textOf(item.value(u"user_id"_s)) == currentUserId_;
}

// Divider, highlight and search state survive a reset. countChanged is emitted only when the size
// differs, so replacing 20 rows with 20 others is announced by the model reset alone.
void GroupHistoryModel::reset(QList<QJsonObject> items)
{
    const int before = count();
    beginResetModel();
    items_ = std::move(items);
    // Done before endResetModel so that a slot reacting to the reset already gets correct answers
    // from containsId.
    rebuildIdKeys();
    endResetModel();
    if (before != count())
        emit countChanged();
}

// Doesn't check for duplicates; containsId answers that beforehand. The divider is stored as a row
// number and isn't shifted here: with the divider at row 2, its entry moves to row 3 while the
// divider stays at 2 until setDividerIndex is called.
void GroupHistoryModel::prepend(QJsonObject item)
{
    beginInsertRows({}, 0, 0);
    // The key has to be read before the item is moved into the list.
    idKeys_.insert(idKey(item.value(u"id"_s)));
    items_.prepend(std::move(item));
    endInsertRows();
    emit countChanged();
}

int GroupHistoryModel::appendNew(const QList<QJsonObject>& page)
{
    QList<QJsonObject> fresh;
    // Keys are held back until the whole page is checked, so entries are compared only with rows
    // loaded earlier. With 5 and 4 loaded, a page of 4, 3, 3 adds both 3s and returns 2.
    QList<QString> freshKeys;
    for (const QJsonObject& item : page) {
        QString key = idKey(item.value(u"id"_s));
        if (idKeys_.contains(key))
            continue;
        freshKeys << std::move(key);
        fresh << item;
    }
    for (QString& key : freshKeys)
        idKeys_.insert(std::move(key));
    if (fresh.isEmpty())
        return 0;
    const int first = count();
    // The last row is inclusive: 3 fresh entries after 20 loaded ones take rows 20 to 22. An empty
    // range is not allowed, hence the early return above.
    beginInsertRows({}, first, first + int(fresh.size()) - 1);
    items_.append(fresh);
    endInsertRows();
    // The day header of the formerly oldest entry may move to an older one.
    emitRow(first - 1, {DayHeaderRole});
    emit countChanged();
    return int(fresh.size());
}

bool GroupHistoryModel::containsId(const QJsonValue& id) const
{
    return idKeys_.contains(idKey(id));
}

QString GroupHistoryModel::idKey(const QJsonValue& id)
{
    // The leading letter keeps the JSON types apart: the number 7 becomes "n7" and the string "7"
    // becomes "s7". Seventeen significant digits are enough to tell any two doubles apart.
    switch (id.type()) {
    case QJsonValue::Double:
        return u"n"_s + QString::number(id.toDouble(), 'g', 17);
    case QJsonValue::String:
        return u"s"_s + id.toString();
    case QJsonValue::Bool:
        return id.toBool() ? u"b1"_s : u"b0"_s;
    case QJsonValue::Null:
        return u"z"_s;
    case QJsonValue::Undefined:
        return u"u"_s;
    case QJsonValue::Array:
        return u"a"_s + QString::fromUtf8(QJsonDocument(id.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return u"o"_s + QString::fromUtf8(QJsonDocument(id.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

void GroupHistoryModel::rebuildIdKeys()
{
    idKeys_.clear();
    idKeys_.reserve(items_.size());
    for (const QJsonObject& item : std::as_const(items_))
        idKeys_.insert(idKey(item.value(u"id"_s)));
}

bool GroupHistoryModel::setReactions(const QJsonValue& id, const QJsonValue& reactions)
{
    for (qsizetype row = 0; row < items_.size(); ++row) {
        if (items_.at(row).value(u"id"_s) != id)
            continue;
        // The id is untouched, so idKeys_ stays valid. The signal below names no roles, which
        // tells views to read all of them again.
        items_[row].insert(u"reactions"_s, reactions);
        emit dataChanged(index(int(row)), index(int(row)));
        return true;
    }
    return false;
}

void GroupHistoryModel::setCurrentUserId(std::optional<QString> id)
{
    if (currentUserId_ == id)
        return;
    currentUserId_ = std::move(id);
    if (!items_.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {IsMineRole, AuthorRole});
}

void GroupHistoryModel::setDividerIndex(int index)
{
    if (dividerIndex_ == index)
        return;
    const int before = dividerIndex_;
    dividerIndex_ = index;
    // Moving the divider from row 3 to row 5 refreshes both rows. A -1 on either side, meaning no
    // divider, is dropped by emitRow.
    for (const int row : {before, index})
        emitRow(row, {ShowsDividerRole, DividerTextRole});
    emit dividerIndexChanged();
}

void GroupHistoryModel::setDividerCount(int count)
{
    if (dividerCount_ == count)
        return;
    dividerCount_ = count;
    emitRow(dividerIndex_, {DividerTextRole});
}

void GroupHistoryModel::setHighlightedId(std::optional<qint64> id)
{
    if (highlightedId_ == id)
        return;
    const std::optional<qint64> before = highlightedId_;
    highlightedId_ = id;
    // Both the row losing the highlight and the one gaining it are refreshed. An id that isn't
    // loaded gives row -1 and emits nothing, yet it stays stored, so its entry shows highlighted
    // if a later page brings it in.
    for (const auto& changed : {before, id}) {
        if (changed)
            emitRow(rowOfId(*changed), {HighlightedRole});
    }
}

void GroupHistoryModel::setSearchHighlight(const QString& query)
{
    if (searchHighlight_ == query)
        return;
    searchHighlight_ = query;
    if (!items_.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {SearchHighlightRole});
}

// Walks from the newest entry and compares the number from idOf, unlike setReactions, which
// compares the raw JSON value.
int GroupHistoryModel::rowOfId(qint64 id) const
{
    for (qsizetype row = 0; row < items_.size(); ++row) {
        if (group_history::idOf(items_.at(row)) == id)
            return int(row);
    }
    return -1;
}

// Ignores rows outside the list, so callers can pass -1 or a row not loaded yet without checking
// first.
void GroupHistoryModel::emitRow(int row, const QList<int>& roles)
{
    if (row >= 0 && row < count())
        emit dataChanged(index(row), index(row), roles);
}
